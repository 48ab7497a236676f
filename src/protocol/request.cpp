/*
 * Turns one request row into request bytes and frames them for the line. BuildRequest sizes the
 * buffer from each field's width, then fills in the address, the code, the length byte and the
 * fields, in that order, reading each box through textOf. The choice functions turn a list box's
 * text into its code; nullopt makes BuildRequest refuse the box. FrameRequest then appends the RTU
 * CRC or builds the ASCII text frame, chosen by the text of Combo7.
 */
#include "protocol/request.h"
#include "common/checksum.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"

namespace koriva {

namespace {

// Upper-case digits, high nibble first: 0x3A gives '3' then 'A'.
void AppendHexChars(Bytes& out, uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    out.push_back(uint8_t(digits[b >> 4]));
    out.push_back(uint8_t(digits[b & 0x0F]));
}

// Dir24 is four bytes: a direction byte plus a three-byte count. BuildRequest uses this width both
// to size the request and to step through it, so the two always agree.
int FieldWidth(const Field& f)
{
    switch (f.kind) {
    case FieldKind::I32:
    case FieldKind::Dir24:
        return 4;
    default:
        return 1;
    }
}

} // namespace

BuiltRequest BuildRequest(const RequestRow& row, const TextOf& textOf, const IsTicked& isTicked)
{
    // The length byte counts data bytes only. For example, fields U8 and I32 give n = 5 and an
    // 8-byte request.
    int n = 0;
    for (const Field& f : row.fields)
        n += FieldWidth(f);

    BuiltRequest out;
    // The request starts zero-filled, so an AddrFrom::Zero row sends address 00.
    Bytes req(size_t(3 + n), 0);
    // Leaves the request empty and names the failing box; ok() then reports false.
    auto fail = [&](const char* control) {
        out.failedControl = QString::fromLatin1(control);
        out.request.clear();
        return out;
    };

    if (row.addr == AddrFrom::Text23) {
        auto a = ToByte(ReadTypedNumber(textOf("Text23")));
        if (!a)
            return fail("Text23");
        req[0] = *a;
    }
    req[1] = row.code;
    req[2] = uint8_t(n);

    size_t at = 3;
    for (const Field& f : row.fields) {
        switch (f.kind) {
        case FieldKind::U8: {
            auto v = ToByte(ReadTypedNumber(textOf(f.source)));
            if (!v)
                return fail(f.source);
            req[at] = *v;
            break;
        }
        case FieldKind::U8Hex: {
            // The box holds bare hex digits, so "1F" is read as &H1F, which is 31.
            auto v = ToByte(ReadTypedNumber(QStringLiteral("&H") + textOf(f.source)));
            if (!v)
                return fail(f.source);
            req[at] = *v;
            break;
        }
        case FieldKind::I32: {
            auto v = ToInt32(ReadTypedNumber(textOf(f.source)));
            if (!v)
                return fail(f.source);
            PutInt32BE(req, at, *v);
            break;
        }
        case FieldKind::Dir24: {
            // Three bytes carry the count: a value outside them would go out
            // cut to its low bytes, another count than the one typed.
            auto v = ToCount24(ReadTypedNumber(textOf(f.source)));
            if (!v)
                return fail(f.source);
            auto d = ToByte(ReadTypedNumber(textOf(f.source2)));
            if (!d)
                return fail(f.source2);
            req[at] = *d;
            PutInt24BE(req, at + 1, *v);
            break;
        }
        case FieldKind::Const:
            req[at] = f.value;
            break;
        case FieldKind::Coded: {
            // A Coded field without a codeOf function counts as a value that does not fit.
            const auto code = f.codeOf ? f.codeOf(textOf(f.source)) : std::nullopt;
            if (!code)
                return fail(f.source);
            req[at] = *code;
            break;
        }
        case FieldKind::Pattern:
            req[at] = InputPattern(textOf(f.source));
            break;
        case FieldKind::Ticked:
            // With no isTicked given, a Ticked field sends 00.
            req[at] = isTicked && isTicked(f.source) ? 0x01 : 0x00;
            break;
        }
        // Each case writes only its own bytes, so the position moves by the field's width here.
        at += size_t(FieldWidth(f));
    }
    out.request = std::move(req);
    return out;
}

std::optional<uint8_t> SetBaudRateChoice(const QString& text)
{
    const uint8_t code = SetBaudRateCode(text);
    // SetBaudRateCode's 0 means the text is none of the rates.
    return code ? std::optional<uint8_t>(code) : std::nullopt;
}

std::optional<uint8_t> CanBaudRateChoice(const QString& text)
{
    const uint8_t code = CanBaudRateCode(text);
    return code ? std::optional<uint8_t>(code) : std::nullopt;
}

namespace {

// PowerLossModeBytes gives the pair as (save byte, run byte).
std::optional<uint8_t> PowerLossByte(const QString& text, Language language, bool save)
{
    const auto bytes = PowerLossModeBytes(text, language);
    if (!bytes)
        return std::nullopt;
    return save ? bytes->first : bytes->second;
}

} // namespace

std::optional<uint8_t> PowerLossSaveChoice(const QString& text)
{
    return PowerLossByte(text, Language::Chinese, true);
}

std::optional<uint8_t> PowerLossRunChoice(const QString& text)
{
    return PowerLossByte(text, Language::Chinese, false);
}

std::optional<uint8_t> PowerLossSaveChoiceEnglish(const QString& text)
{
    return PowerLossByte(text, Language::English, true);
}

std::optional<uint8_t> PowerLossRunChoiceEnglish(const QString& text)
{
    return PowerLossByte(text, Language::English, false);
}

bool IsRtuFramingText(const QString& combo7Text)
{
    return combo7Text == QLatin1String("Modbus RTU");
}

Bytes RtuFrame(ByteView request)
{
    Bytes frame(request.begin(), request.end());
    const Crc16 crc = CalcCrc16(request);
    frame.push_back(crc.CrcLo);
    frame.push_back(crc.CrcHi);
    return frame;
}

Bytes AsciiFrame(ByteView request)
{
    Bytes frame;
    // One ':', two characters per byte, the LRC pair and CR LF: 2n + 5.
    frame.reserve(request.size() * 2 + 5);
    frame.push_back(':');
    for (uint8_t b : request)
        AppendHexChars(frame, b);
    // The LRC is taken over the raw request bytes, not over their hex characters.
    AppendHexChars(frame, CalcLrc(request));
    frame.push_back(0x0D);
    frame.push_back(0x0A);
    return frame;
}

Bytes FrameRequest(ByteView request, const QString& combo7Text)
{
    // Any text other than exactly "Modbus RTU", even an empty one, selects ASCII.
    return IsRtuFramingText(combo7Text) ? RtuFrame(request) : AsciiFrame(request);
}

} // namespace koriva
