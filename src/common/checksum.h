#pragma once
// Frame checksums of the drive protocol.
#include "common/bytes.h"
#include <QString>

namespace koriva {

// CRC-16/MODBUS (init FFFF, reflected polynomial A001, no final XOR).
// An RTU frame appends CrcLo first, then CrcHi.
struct Crc16 {
    uint8_t CrcLo = 0;
    uint8_t CrcHi = 0;
    // Four upper-case hex digits, low byte first: "840A".
    QString text() const;
};

Crc16 CalcCrc16(ByteView data);

// Modbus ASCII LRC: two's complement of the low byte of the byte sum.
uint8_t CalcLrc(ByteView data);

} // namespace koriva
