#include "common/checksum.h"

namespace koriva {

QString Crc16::text() const
{
    static const char digits[] = "0123456789ABCDEF";
    const char out[4] = {digits[CrcLo >> 4], digits[CrcLo & 0x0F], digits[CrcHi >> 4], digits[CrcHi & 0x0F]};
    return QString::fromLatin1(out, 4);
}

Crc16 CalcCrc16(ByteView data)
{
    // The register kept as two bytes, shifted right through both with the
    // reflected polynomial A001.
    uint8_t lo = 0xFF;
    uint8_t hi = 0xFF;
    for (uint8_t byte : data) {
        lo ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t oldLo = lo;
            const uint8_t oldHi = hi;
            hi = uint8_t(oldHi >> 1);
            lo = uint8_t((oldLo >> 1) | ((oldHi & 0x01) << 7));
            if (oldLo & 0x01) {
                hi ^= 0xA0;
                lo ^= 0x01;
            }
        }
    }
    return Crc16{lo, hi};
}

uint8_t CalcLrc(ByteView data)
{
    uint8_t sum = 0;
    for (uint8_t byte : data)
        sum = uint8_t(sum + byte);
    return uint8_t(0x100 - sum); // 0 stays 0 in eight bits
}

} // namespace koriva
