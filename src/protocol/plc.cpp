#include "protocol/plc.h"
#include "common/checksum.h"
#include "common/typednumber.h"
#include "protocol/replydecoder.h"
#include <cmath>

namespace koriva {

bool PlcReadsTwoRegisters(uint8_t code)
{
    switch (code) {
    case 0x23: case 0x26: case 0x28: case 0x2A: case 0x2C: case 0x2E: case 0x30:
    case 0x36: case 0x37: case 0x39: case 0x3B: case 0x42: case 0x43:
        return true;
    default:
        return false;
    }
}

PlcRendering PlcRender(const Bytes& frame, PlcDirection direction, const QString& baseText)
{
    PlcRendering out;
    // The request's address, code and data bytes.
    Bytes head;     // address, code
    Bytes data;
    const bool looksAscii = frame.size() >= 2 && frame.front() == ':'
        && frame[frame.size() - 2] == 0x0D && frame.back() == 0x0A;
    // An RTU request to address 3A hex whose CRC happens to be 0D 0A looks
    // like an ASCII frame too; its CRC tells it apart.
    const bool rtuCrcHolds = [&] {
        if (frame.size() < 5)
            return false;
        const Crc16 crc = CalcCrc16(ByteView(frame).first(frame.size() - 2));
        return crc.CrcLo == frame[frame.size() - 2] && crc.CrcHi == frame.back();
    }();
    const Bytes decodedAscii = looksAscii ? DecodeAsciiFrame(frame) : Bytes();
    if (looksAscii && (decodedAscii.size() >= 4 || !rtuCrcHolds)) {
        const Bytes& decoded = decodedAscii;   // address .. LRC
        if (decoded.size() < 4) {
            out.refusal = PlcRefusal::BadAsciiFrame;
            return out;
        }
        head.assign(decoded.begin(), decoded.begin() + 2);
        data.assign(decoded.begin() + 3, decoded.end() - 1);
    } else {
        // Address, code and length byte are needed; the data are the bytes
        // from byte 3 up to the third from last (none in a frame of 5 or fewer).
        if (frame.size() < 3) {
            out.refusal = PlcRefusal::FrameTooShort;
            return out;
        }
        head.assign(frame.begin(), frame.begin() + 2);
        if (frame.size() > 5)
            data.assign(frame.begin() + 3, frame.end() - 2);
    }

    const double base = ReadTypedNumber(baseText);
    const double reg = std::isfinite(base) ? RoundHalfEven(base + head[1]) : base;
    if (!std::isfinite(reg) || reg < 0 || reg > 65535) {
        out.refusal = PlcRefusal::RegisterOutOfRange;
        return out;
    }
    const auto regNo = uint16_t(reg);

    Bytes r;
    r.push_back(head[0]);
    if (direction == PlcDirection::Read) {
        r.push_back(0x03);
        r.push_back(uint8_t(regNo >> 8));
        r.push_back(uint8_t(regNo & 0xFF));
        r.push_back(0x00);
        r.push_back(PlcReadsTwoRegisters(head[1]) ? 0x02 : 0x00);
    } else {
        if (data.size() > 20) {
            out.refusal = PlcRefusal::TooMuchData;
            return out;
        }
        const size_t k = (data.size() + 3) / 4;
        r.push_back(0x10);
        r.push_back(uint8_t(regNo >> 8));
        r.push_back(uint8_t(regNo & 0xFF));
        r.push_back(0x00);
        r.push_back(uint8_t(2 * k));
        r.push_back(uint8_t(4 * k));
        r.insert(r.end(), data.begin(), data.end());
        r.resize(7 + 4 * k, 0x00);
    }
    const Crc16 crc = CalcCrc16(r);
    r.push_back(crc.CrcLo);
    r.push_back(crc.CrcHi);
    out.frame = std::move(r);
    return out;
}

} // namespace koriva
