/*
 * Reads the scrambler's four settings from text or from the environment, and runs the scrambler
 * over data records. ParseScramblerSettings splits the text, reads each field with ReadWhole and
 * checks its range; ScramblerSettingsFromEnvironment passes it the variable's value.
 * PayloadScrambler::apply must be called once per data record, in order, because each call depends
 * on the record count and the sum carried over from the call before.
 */
#include "protocol/bootloader/scrambler.h"

#include <QStringList>

namespace koriva::boot {

namespace {

// A whole number in decimal or with a 0x prefix; nullopt otherwise.
std::optional<long> ReadWhole(const QString& typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    long value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLong(&ok, 16);
    else
        value = t.toLong(&ok, 10);
    // toLong accepts a leading sign, so signs are refused here. "-0", "+5" and "0x-5" all give
    // nullopt.
    if (!ok || t.contains(QLatin1Char('+')) || t.contains(QLatin1Char('-')))
        return std::nullopt;
    return value;
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<ScramblerSettings> ParseScramblerSettings(const QString& text, QString* error)
{
    // Blanks around each number are trimmed later by ReadWhole. An empty field fails its read, so
    // "1,,0,2" is refused at the second field.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        SetError(error, QStringLiteral("%1 must hold four numbers: window,reset,lower,upper").arg(QLatin1String(kScramblerVariable)));
        return std::nullopt;
    }
    struct Field {
        const char* name;
        long min, max;
    };
    const Field fields[4] = {{"window length", 1, 32767}, {"reset value", 0, 255}, {"lower bound", 0, 255}, {"upper bound", 1, 256}};
    long values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<long> v = ReadWhole(parts.at(i));
        if (!v || *v < fields[i].min || *v > fields[i].max) {
            SetError(error, QStringLiteral("%1: the %2 must be a whole number %3..%4")
                                .arg(QLatin1String(kScramblerVariable), QLatin1String(fields[i].name))
                                .arg(fields[i].min)
                                .arg(fields[i].max));
            return std::nullopt;
        }
        values[i] = *v;
    }
    // Equal bounds are refused too: with lower 16 and upper 16, no carried value could lie in the
    // active range.
    if (values[2] >= values[3]) {
        SetError(error, QStringLiteral("%1: the lower bound must lie below the upper bound").arg(QLatin1String(kScramblerVariable)));
        return std::nullopt;
    }
    // On success the error is cleared, so a caller can reuse one QString across calls.
    SetError(error, QString());
    return ScramblerSettings{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

std::optional<ScramblerSettings> ScramblerSettingsFromEnvironment(QString* error)
{
    const QString text = qEnvironmentVariable(kScramblerVariable);
    // Unset and blank both give nullopt with an empty error, which the caller can tell apart from
    // an unreadable value (nullopt with a reason).
    if (text.trimmed().isEmpty()) {
        SetError(error, QString());
        return std::nullopt;
    }
    return ParseScramblerSettings(text, error);
}

void PayloadScrambler::apply(std::span<uint8_t> data)
{
    // With windowLength 8, records 0, 8, 16 and so on start from resetValue; every other record
    // uses the sum of the record before it.
    if (r_ % s_.windowLength == 0)
        v_ = uint8_t(s_.resetValue);
    ++r_;
    // The sum is taken before any byte is changed, so the next record depends on this record's
    // unscrambled data.
    uint8_t sum = 0;
    for (uint8_t b : data)
        sum = uint8_t(sum + b);
    if (v_ >= s_.lowerBound && v_ < s_.upperBound) {
        // Example: V 0x23 inside the bounds gives h 2 and l 3. Byte 2 (index 1) becomes 255 minus
        // itself, and byte 3 has its nibbles swapped, 0x4B to 0xB4. A nibble of 0 changes nothing.
        const size_t h = v_ >> 4;
        const size_t l = v_ & 0x0F;
        // A byte number beyond the record's data changes nothing.
        if (h != 0 && h <= data.size())
            data[h - 1] = uint8_t(255 - data[h - 1]);
        if (l != 0 && l <= data.size())
            data[l - 1] = uint8_t(data[l - 1] << 4 | data[l - 1] >> 4);
    }
    v_ = sum;
}

} // namespace koriva::boot
