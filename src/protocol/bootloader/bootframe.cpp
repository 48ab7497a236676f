/*
 * Builds the boot loader's request texts. Each builder lays out its body bytes and hands them to
 * BootFrame, which frames them with the letter, the hex of the body and the hex of the body's CRC.
 * AppendHexDigits writes the hex for both the body and the CRC.
 */
#include "protocol/bootloader/bootframe.h"
#include "common/checksum.h"

namespace koriva::boot {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
} // namespace

void AppendHexDigits(QByteArray& out, ByteView bytes)
{
    // Written in place: one size check for all the digits, not one a digit.
    const qsizetype at = out.size();
    // The resize must come before p is taken, because resizing may move the buffer.
    out.resize(at + qsizetype(2 * bytes.size()));
    char* p = out.data() + at;
    for (uint8_t b : bytes) {
        *p++ = kDigits[b >> 4];
        *p++ = kDigits[b & 0x0F];
    }
}

QByteArray BootFrame(char letter, ByteView body)
{
    QByteArray out;
    // Each body byte takes two digits, and the frame adds ':', the letter, four CRC digits and
    // ';', giving 2N + 7. The appends below therefore stay within the reserved room.
    out.reserve(qsizetype(2 * body.size() + 7));
    out.append(':');
    out.append(letter);
    AppendHexDigits(out, body);
    const Crc16 crc = CalcCrc16(body);
    const uint8_t check[2] = {crc.CrcLo, crc.CrcHi};
    AppendHexDigits(out, check);
    out.append(';');
    return out;
}

QByteArray EraseFlashFrame()
{
    static const uint8_t body[] = {0x00, 0x00, 0x01, 0x02};
    return BootFrame('K', body);
}

QByteArray EraseDataFrame()
{
    static const uint8_t body[] = {0x00, 0x00, 0x01, 0x01};
    return BootFrame('K', body);
}

QByteArray AnnounceFrame(char letter, int lineCount)
{
    // The masks keep only the low 16 bits, so a lineCount outside 0..65535 is announced modulo
    // 65536.
    const uint8_t body[] = {0x00, 0x00, 0x02, uint8_t((lineCount >> 8) & 0xFF), uint8_t(lineCount & 0xFF)};
    return BootFrame(letter, body);
}

QString BlockLine(char letter, int blockNumber, ByteView data)
{
    Bytes body;
    body.reserve(data.size() + 3);
    body.push_back(uint8_t((blockNumber >> 8) & 0xFF));
    body.push_back(uint8_t(blockNumber & 0xFF));
    // The length byte holds data.size() modulo 256, so it matches the data only up to 255 bytes. A
    // block of 128 bytes gives a 131-byte body and 2 * 131 + 7 = 269 characters.
    body.push_back(uint8_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    // Every character of a frame is ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(BootFrame(letter, body));
}

} // namespace koriva::boot
