/*
 * Converts between bytes and the hex text the console shows and reads. FormatHexLine writes two
 * digits and a blank per byte. ParseHexText strips blanks, pads to an even count and reads pairs
 * through ReadHexPair. StrToHexText joins each character's code page 936 bytes into one number,
 * which AppendHex prints without leading zeros.
 */
#include "common/hextext.h"
#include "common/codepage.h"

namespace koriva {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";


// One pair of typed characters as a byte: tab and LF are passed over, the
// first other character that is not a hex digit ends the reading.
uint8_t ReadHexPair(QChar first, QChar second)
{
    // A skipped tab or LF leaves value as it is, so "\t5" reads as 05, the same as "05".
    unsigned value = 0;
    for (QChar c : {first, second}) {
        if (c == u'\t' || c == u'\n')
            continue;
        const int d = HexDigitValue(c.unicode());
        // Stopping ends the whole pair, so "G1" gives 00 and the 1 is never read.
        if (d < 0)
            break;
        value = value * 16 + unsigned(d);
    }
    return uint8_t(value);
}

void AppendHex(QString& out, unsigned value)
{
    char buf[8];
    int n = 0;
    // Digits come out lowest first and are emitted in reverse. The do-while makes 0 print "0"
    // rather than nothing. Example 0xD6D0: buf fills with "0D6D", which prints as "D6D0".
    do {
        buf[n++] = kHexDigits[value & 0x0F];
        value >>= 4;
    } while (value != 0 && n < 8);
    while (n > 0)
        out.append(QLatin1Char(buf[--n]));
}

} // namespace


QString FormatHexLine(ByteView bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size() * 3));
    for (uint8_t b : bytes) {
        out.append(QLatin1Char(kHexDigits[b >> 4]));
        out.append(QLatin1Char(kHexDigits[b & 0x0F]));
        out.append(QLatin1Char(' '));
    }
    return out;
}

Bytes ParseHexText(const QString& text)
{
    QString packed;
    packed.reserve(text.size() + 1);
    for (QChar c : text) {
        if (c != u' ')
            packed.append(c);
    }
    // The pad goes before the last digit, so "ABC" becomes "AB0C" and the lone digit is the low
    // half of the last byte (0C).
    if (packed.size() % 2 != 0)
        packed.insert(packed.size() - 1, QLatin1Char('0'));

    Bytes out;
    out.reserve(size_t(packed.size() / 2));
    for (qsizetype i = 0; i + 1 < packed.size(); i += 2)
        out.push_back(ReadHexPair(packed.at(i), packed.at(i + 1)));
    return out;
}

QString StrToHexText(const QString& text)
{
    QString out;
    for (const QByteArray& code : CodePage936Chars(text)) {
        unsigned value = 0;
        // Lead byte times 256 plus trail byte: D6 D0 becomes 0xD6D0, one hex number per character.
        for (char c : code)
            value = value * 256 + uint8_t(c);
        AppendHex(out, value);
        out.append(QLatin1Char(' '));
    }
    return out;
}

} // namespace koriva
