#include "common/checksum.h"

namespace koriva {

QString Crc16::text() const
{
    static const char digits[] = "0123456789ABCDEF";
    const char out[4] = {digits[CrcLo >> 4], digits[CrcLo & 0x0F], digits[CrcHi >> 4], digits[CrcHi & 0x0F]};
    return QString::fromLatin1(out, 4);
}

namespace {

// The register after eight shifts of each possible low byte: the bitwise
// rule (shift right, XOR A001 whenever a 1 falls out) applied once per
// byte value.
struct Crc16Table {
    uint16_t entry[256];
    constexpr Crc16Table() : entry()
    {
        for (int v = 0; v < 256; ++v) {
            uint16_t r = uint16_t(v);
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 1) ? uint16_t((r >> 1) ^ 0xA001) : uint16_t(r >> 1);
            entry[v] = r;
        }
    }
};
constexpr Crc16Table kCrc16Table;

} // namespace

Crc16 CalcCrc16(ByteView data)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : data)
        crc = uint16_t((crc >> 8) ^ kCrc16Table.entry[(crc ^ byte) & 0xFF]);
    return Crc16{uint8_t(crc & 0xFF), uint8_t(crc >> 8)};
}

uint8_t CalcLrc(ByteView data)
{
    uint8_t sum = 0;
    for (uint8_t byte : data)
        sum = uint8_t(sum + byte);
    return uint8_t(0x100 - sum); // 0 stays 0 in eight bits
}

} // namespace koriva
