// The typed-number rule on any text, and every conversion of its result.
#include "common/typednumber.h"
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const double value = koriva::ReadTypedNumber(text);
    if (std::isnan(value))
        std::abort();

    const auto byte = koriva::ToByte(value);
    const auto int16 = koriva::ToInt16(value);
    const auto int32 = koriva::ToInt32(value);
    const double rounded = koriva::RoundHalfEven(value);

    // A value that fits a narrower field fits the wider ones with the same number.
    if (byte && (!int16 || *int16 != *byte))
        std::abort();
    if (int16 && (!int32 || *int32 != *int16))
        std::abort();
    if (int32 && double(*int32) != rounded)
        std::abort();
    if (byte.has_value() != (std::isfinite(value) && rounded >= 0 && rounded <= 255))
        std::abort();
    if (std::isfinite(value) && std::fabs(rounded - value) > 0.5)
        std::abort();

    // The 32-bit value written and read back.
    if (int32) {
        koriva::Bytes b(7, 0);
        koriva::PutInt32BE(b, 3, *int32);
        if (koriva::GetInt32BE(b, 3) != *int32)
            std::abort();
        koriva::PutInt24BE(b, 4, *int32);
        if ((koriva::GetUInt32BE(b, 3).value_or(0) & 0xFFFFFFu) != (uint32_t(*int32) & 0xFFFFFFu))
            std::abort();
        const QString shown = koriva::NumberText(*int32);
        if (shown.isEmpty() || (*int32 >= 0) != shown.startsWith(QLatin1Char(' ')))
            std::abort();
    }
    return 0;
}
