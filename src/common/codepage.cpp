#include "common/codepage.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace koriva {

namespace {

// Qt reaches code page 936 through ICU under this name; its table is the
// Windows one (80 hex is the euro sign), not GB18030.
constexpr const char kCodePageName[] = "GBK";

// Calls f(view) for each character of the text: a surrogate pair is one
// character; an unpaired surrogate is handed over as an empty view.
template <class F>
void ForEachChar(const QString& text, F&& f)
{
    const QStringView all(text);
    for (qsizetype i = 0; i < all.size();) {
        const QChar c = all.at(i);
        if (c.isHighSurrogate() && i + 1 < all.size() && all.at(i + 1).isLowSurrogate()) {
            f(all.mid(i, 2));
            i += 2;
        } else if (c.isSurrogate()) {
            f(QStringView());
            ++i;
        } else {
            f(all.mid(i, 1));
            ++i;
        }
    }
}

bool IsLeadByte(uint8_t b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool IsTrailByte(uint8_t b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// True when the bytes end in a lead byte that has no trail byte left.
bool EndsInLoneLeadByte(const QByteArray& bytes)
{
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const uint8_t b = uint8_t(bytes.at(i));
        if (!IsLeadByte(b)) {
            ++i;
        } else if (i + 1 == n) {
            return true;
        } else {
            i += IsTrailByte(uint8_t(bytes.at(i + 1))) ? 2 : 1;
        }
    }
    return false;
}

// Code page 936 keeps ASCII (00 to 7F hex) as single bytes of the same value:
// such text needs no table.
bool IsAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool IsAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Each character of the text with its bytes in the code page ("?" for one
// the code page lacks).
template <class F>
void ForEachCharCode(const QString& text, F&& f)
{
    QStringEncoder encoder(kCodePageName, QStringEncoder::Flag::Stateless);
    ForEachChar(text, [&](QStringView ch) {
        QByteArray code;
        if (!ch.isEmpty() && encoder.isValid()) {
            code = encoder.encode(ch);
            encoder.resetState();
        }
        if (code.isEmpty() || code.size() > 2)
            code = QByteArrayLiteral("?");
        f(ch, code);
    });
}

} // namespace

std::vector<QByteArray> CodePage936Chars(const QString& text)
{
    std::vector<QByteArray> out;
    out.reserve(size_t(text.size()));
    ForEachCharCode(text, [&](QStringView, const QByteArray& code) { out.push_back(code); });
    return out;
}

std::optional<CodePageChar> FirstDoubleByteChar(const QString& text)
{
    std::optional<CodePageChar> first;
    ForEachCharCode(text, [&](QStringView ch, const QByteArray& code) {
        if (!first && code.size() != 1)
            first = CodePageChar{ch.toString(), code};
    });
    return first;
}

QByteArray ToCodePage936(const QString& text)
{
    if (IsAscii(text))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (const QByteArray& code : CodePage936Chars(text))
        out.append(code);
    return out;
}

QString FromCodePage936(const QByteArray& bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(kCodePageName, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString(bytes.size(), QChar::ReplacementCharacter);
    QString text = decoder.decode(bytes);
    // The decoder drops a lead byte that ends the input; keep its place.
    if (EndsInLoneLeadByte(bytes))
        text.append(QChar::ReplacementCharacter);
    return text;
}

QString BytesAsAnsiChars(ByteView bytes)
{
    // One character per byte: ASCII below 80 hex, the Latin-1 character of
    // the code above, which is exactly what Latin-1 decoding gives.
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::optional<Bytes> SingleByteChars(const QString& text)
{
    Bytes out;
    out.reserve(size_t(text.size()));
    for (const QByteArray& code : CodePage936Chars(text)) {
        if (code.size() != 1)
            return std::nullopt;
        out.push_back(uint8_t(code.at(0)));
    }
    return out;
}

} // namespace koriva
