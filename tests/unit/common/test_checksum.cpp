/*
 * Checks the CRC-16 and LRC helpers in several ways: against frames whose check bytes are known,
 * against a plain bitwise reference over random data, and through the four-digit text form of a
 * CRC. The CRC is held as separate low and high bytes, and its text lists the low byte first, as
 * "840A" for low 84 and high 0A shows.
 */
#include "common/checksum.h"
#include <gtest/gtest.h>
#include <random>

using namespace koriva;

namespace {

// The nine ASCII digits are the usual check input of CRC definitions; CRC-16/MODBUS of them is
// 4B37, which appears below as low 37 and high 4B.
Bytes Digits1To9()
{
    const char* s = "123456789";
    return Bytes(s, s + 9);
}

// The textbook 16-bit form of CRC-16/MODBUS, to check the two-byte register
// against.
uint16_t ReferenceCrc(const Bytes& data)
{
    // Starts at FFFF and XORs each byte into the low end. It then shifts right eight times, XORing
    // A001 (the reflected polynomial 8005) each time a 1 bit drops out.
    uint16_t crc = 0xFFFF;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

} // namespace

// Each case gives the data, the expected low and high bytes and the expected text; the text also
// labels a failure.
TEST(ChecksumTest, Crc16KnownFrames)
{
    struct Case {
        Bytes data;
        uint8_t lo;
        uint8_t hi;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x84, 0x0A, "840A"},
        {Digits1To9(), 0x37, 0x4B, "374B"},
        {{0x00, 0x21, 0x00}, 0x69, 0x90, "6990"},
        {{0x01, 0x20, 0x00}, 0x39, 0xC0, "39C0"},
        // Requests whose RTU frames are known: set start speed 100 and -1,
        // a 24-bit move of 1000 pulses.
        {{0x01, 0x25, 0x04, 0x00, 0x00, 0x00, 0x64}, 0xFC, 0xDE, "FCDE"},
        {{0x01, 0x25, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFC, 0xA1, "FCA1"},
        {{0x01, 0x32, 0x04, 0x01, 0x00, 0x03, 0xE8}, 0xFF, 0x50, "FF50"},
    };
    for (const auto& c : cases) {
        const Crc16 crc = CalcCrc16(c.data);
        EXPECT_EQ(crc.CrcLo, c.lo) << c.text;
        EXPECT_EQ(crc.CrcHi, c.hi) << c.text;
        EXPECT_EQ(crc.text(), QString::fromLatin1(c.text));
    }
}

// text() pads each byte to two uppercase digits, so zero bytes still give four characters.
TEST(ChecksumTest, Crc16TextKeepsLeadingZeros)
{
    EXPECT_EQ((Crc16{0x0A, 0x05}).text(), QStringLiteral("0A05"));
    EXPECT_EQ((Crc16{0x00, 0x00}).text(), QStringLiteral("0000"));
    EXPECT_EQ((Crc16{0xFF, 0x0F}).text(), QStringLiteral("FF0F"));
}

TEST(ChecksumTest, Crc16MatchesSixteenBitRegister)
{
    // The fixed seed gives the same data on every run; lengths run 1, 8, 15 and on up to 295.
    std::mt19937 rng(12345);
    for (int n = 1; n < 300; n += 7) {
        Bytes data(static_cast<size_t>(n), 0);
        for (auto& b : data)
            b = uint8_t(rng());
        const uint16_t expected = ReferenceCrc(data);
        const Crc16 crc = CalcCrc16(data);
        EXPECT_EQ(crc.CrcLo, expected & 0xFF) << "length " << n;
        EXPECT_EQ(crc.CrcHi, expected >> 8) << "length " << n;
    }
}

// The LRC is 100 hex minus the byte sum, kept to 8 bits. For 01 20 00 the sum is 21, giving DF;
// for 200 bytes of FF the sum C738 keeps 38, giving C8. A sum that is a multiple of 100 hex gives
// 0.
TEST(ChecksumTest, LrcIsTwosComplementOfByteSum)
{
    struct Case {
        Bytes data;
        uint8_t lrc;
    };
    const std::vector<Case> cases = {
        {{0x01, 0x20, 0x00}, 0xDF},
        {{0x00, 0x21, 0x00}, 0xDF},
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0xFB},
        {{0x80, 0x80}, 0x00},                              // sum 100 hex
        {{0x00}, 0x00},
        {Bytes(200, 0xFF), 0xC8},                          // sum C738 hex
        {{0x01, 0x25, 0x04, 0x00, 0x00, 0x00, 0x64}, 0x72}, // ":0125040000006472"
        {{0x01}, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcLrc(c.data), c.lrc) << "size " << c.data.size();
}
