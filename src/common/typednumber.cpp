#include "common/typednumber.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace koriva {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int DigitValue(char16_t c, int base)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    return d < base ? d : -1;
}

// "&H..." or "&O..." after the prefix. The number of digits decides, leading
// zeros counted: up to four hex digits, or up to six octal digits whose value
// fits 16 bits, form a signed 16-bit value; more digits (or a larger octal
// value) a signed 32-bit value; beyond 32 bits the number is unreadable.
double ReadRadixNumber(const std::u16string& s, size_t pos, int base)
{
    const size_t shortDigits = base == 16 ? 4 : 6;
    uint64_t value = 0;
    size_t digits = 0;
    bool tooLarge = false;
    for (; pos < s.size(); ++pos) {
        const int d = DigitValue(s[pos], base);
        if (d < 0)
            break;
        ++digits;
        value = value * uint64_t(base) + uint64_t(d);
        if (value > 0xFFFFFFFFull) {
            tooLarge = true;
            value = 0xFFFFFFFFull + 1; // keep it from wrapping; the result is infinity anyway
        }
    }
    if (tooLarge)
        return kInfinity;
    if (digits <= shortDigits && value <= 0xFFFF)
        return double(int16_t(uint16_t(value)));
    return double(int32_t(uint32_t(value)));
}

double ReadDecimalNumber(const std::u16string& s)
{
    size_t pos = 0;
    std::string text; // the accepted part, in the form from_chars reads
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }

    // Decimal order of magnitude of the leading significant digit, for
    // telling an overflow from an underflow below.
    long long magnitude = 0;
    bool seenSignificant = false;
    size_t digitCount = 0;

    while (pos < s.size() && IsDigit(s[pos])) {
        const char c = char(s[pos]);
        if (c != '0' || seenSignificant) {
            if (seenSignificant)
                ++magnitude;
            seenSignificant = true;
        }
        text.push_back(c);
        ++digitCount;
        ++pos;
    }
    if (pos < s.size() && s[pos] == u'.') {
        text.push_back('.');
        ++pos;
        long long fractionPlace = 0;
        while (pos < s.size() && IsDigit(s[pos])) {
            const char c = char(s[pos]);
            --fractionPlace;
            if (c != '0' && !seenSignificant) {
                seenSignificant = true;
                magnitude = fractionPlace;
            }
            text.push_back(c);
            ++digitCount;
            ++pos;
        }
    }
    if (digitCount == 0)
        return 0.0;
    if (!seenSignificant)
        return negative ? -0.0 : 0.0;

    // An exponent counts only with at least one digit: "1e" and "1e+" read as 1.
    if (pos < s.size() && (s[pos] == u'E' || s[pos] == u'e')) {
        size_t p = pos + 1;
        bool expNegative = false;
        if (p < s.size() && (s[p] == u'+' || s[p] == u'-')) {
            expNegative = s[p] == u'-';
            ++p;
        }
        if (p < s.size() && IsDigit(s[p])) {
            // A huge exponent is held at a still huge one; the result is the
            // same infinity or zero.
            long long exponent = 0;
            for (; p < s.size() && IsDigit(s[p]); ++p) {
                if (exponent < 1000000000LL)
                    exponent = exponent * 10 + (s[p] - u'0');
            }
            text.push_back('e');
            if (expNegative)
                text.push_back('-');
            text += std::to_string(exponent);
            magnitude += expNegative ? -exponent : exponent;
        }
    }

    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? kInfinity : 0.0;
    else if (ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

} // namespace

double ReadTypedNumber(const QString& text)
{
    std::u16string s;
    s.reserve(size_t(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u != u' ' && u != u'\t' && u != u'\n')
            s.push_back(u);
    }
    if (!s.empty() && s[0] == u'&') {
        if (s.size() >= 2 && (s[1] == u'H' || s[1] == u'h'))
            return ReadRadixNumber(s, 2, 16);
        if (s.size() >= 2 && (s[1] == u'O' || s[1] == u'o'))
            return ReadRadixNumber(s, 2, 8);
        return 0.0;
    }
    return ReadDecimalNumber(s);
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // Independent of the floating-point rounding mode; value - lower is exact.
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

namespace {

template <class T>
std::optional<T> ToWhole(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = RoundHalfEven(value);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}

} // namespace

std::optional<uint8_t> ToByte(double value)
{
    return ToWhole<uint8_t>(value);
}

std::optional<int16_t> ToInt16(double value)
{
    return ToWhole<int16_t>(value);
}

std::optional<int32_t> ToInt32(double value)
{
    return ToWhole<int32_t>(value);
}

std::optional<int32_t> ToCount24(double value)
{
    const auto v = ToInt32(value);
    if (!v || *v < 0 || *v > 0xFFFFFF)
        return std::nullopt;
    return v;
}

void PutInt32BE(Bytes& bytes, size_t at, int32_t value)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        return;
    const uint32_t u = uint32_t(value);
    bytes[at] = uint8_t(u >> 24);
    bytes[at + 1] = uint8_t(u >> 16);
    bytes[at + 2] = uint8_t(u >> 8);
    bytes[at + 3] = uint8_t(u);
}

void PutInt24BE(Bytes& bytes, size_t at, int32_t value)
{
    if (at > bytes.size() || bytes.size() - at < 3)
        return;
    const uint32_t u = uint32_t(value);
    bytes[at] = uint8_t(u >> 16);
    bytes[at + 1] = uint8_t(u >> 8);
    bytes[at + 2] = uint8_t(u);
}

std::optional<uint32_t> GetUInt32BE(ByteView bytes, size_t k)
{
    if (k > bytes.size() || bytes.size() - k < 4)
        return std::nullopt;
    return (uint32_t(bytes[k]) << 24) | (uint32_t(bytes[k + 1]) << 16) | (uint32_t(bytes[k + 2]) << 8)
        | uint32_t(bytes[k + 3]);
}

std::optional<int32_t> GetInt32BE(ByteView bytes, size_t k)
{
    const auto u = GetUInt32BE(bytes, k);
    if (!u)
        return std::nullopt;
    return int32_t(*u); // two's complement (defined since C++20)
}

QString NumberText(long long value)
{
    const QString digits = QString::number(value);
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}

} // namespace koriva
