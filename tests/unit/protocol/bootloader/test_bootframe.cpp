// The request texts the boot loader reads, character for character.
#include "common/checksum.h"
#include "protocol/bootloader/bootframe.h"
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::boot;

TEST(BootFrame, Crc16BOfTheBodyBytes)
{
    // No bytes leave the start value; the nine ASCII digits give 4B37 hex.
    const Crc16 none = CalcCrc16({});
    EXPECT_EQ(none.CrcLo, 0xFF);
    EXPECT_EQ(none.CrcHi, 0xFF);
    const QByteArray digits("123456789");
    const Crc16 c = CalcCrc16(ToBytes(digits));
    EXPECT_EQ(c.CrcLo, 0x37);
    EXPECT_EQ(c.CrcHi, 0x4B);
}

TEST(BootFrame, FixedRequests)
{
    EXPECT_EQ(QByteArray(kLinkTestFrame), QByteArray(":U;"));
    EXPECT_EQ(EraseFlashFrame(), QByteArray(":K000001028075;"));
    EXPECT_EQ(EraseDataFrame(), QByteArray(":K00000101C074;"));
}

TEST(BootFrame, Announcements)
{
    struct Case {
        char letter;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {'W', 300, ":W000002012C858D;"},
        {'O', 300, ":O000002012C858D;"},
        {'W', 1, nullptr},
        {'W', 0, nullptr},
        {'W', 65535, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each announcement is 17 characters: ':' and the letter, 000002, the count as four
        // upper-case hex digits, four CRC characters and ';'. For 300 the count reads 012C.
        const QByteArray frame = AnnounceFrame(c.letter, c.count);
        ASSERT_EQ(frame.size(), 17);
        EXPECT_TRUE(frame.startsWith(QByteArray(":") + c.letter + "000002"));
        EXPECT_EQ(frame.mid(8, 4), QByteArray::number(c.count, 16).rightJustified(4, '0').toUpper());
        // The CRC is taken over five body bytes, 00 00 02 and the count's high and low byte, not
        // over the text.
        const uint8_t body[] = {0, 0, 2, uint8_t(c.count >> 8), uint8_t(c.count)};
        EXPECT_EQ(frame.mid(12, 4), CalcCrc16(body).text().toLatin1());
        EXPECT_TRUE(frame.endsWith(';'));
        if (c.text) {
            EXPECT_EQ(frame, QByteArray(c.text));
        }
    }
}

TEST(BootFrame, BlockLines)
{
    Bytes sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(uint8_t(i));
    // A block line is ':' and the letter, the block number in four hex digits, the data length in
    // two, the data, four CRC characters and ';'. Here those are 0001, 10 and 16 bytes.
    EXPECT_EQ(BlockLine('W', 1, sixteen), QStringLiteral(":W000110000102030405060708090A0B0C0D0E0F720A;"));
    EXPECT_EQ(BlockLine('O', 1, sixteen), QStringLiteral(":O000110000102030405060708090A0B0C0D0E0F720A;"));

    // A full block: 128 bytes, 269 characters.
    Bytes full(128);
    for (int i = 0; i < 128; ++i)
        full[size_t(i)] = uint8_t(255 - i);
    const QString line = BlockLine('W', 0x0102, full);
    // For 128 bytes: 1 + 1 + 4 + 2 + 256 data digits + 4 + 1 = 269, with the CRC starting at index
    // 264.
    ASSERT_EQ(line.size(), 269);
    EXPECT_TRUE(line.startsWith(QStringLiteral(":W010280FFFEFD")));
    // The CRC body is the block number 0102 and the length 80 hex, then the data.
    Bytes body{0x01, 0x02, 0x80};
    body.insert(body.end(), full.begin(), full.end());
    EXPECT_EQ(line.mid(264, 4), CalcCrc16(body).text());
    EXPECT_TRUE(line.endsWith(QLatin1Char(';')));
}
