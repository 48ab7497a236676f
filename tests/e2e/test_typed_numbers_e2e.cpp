// Hexadecimal and octal numbers typed into a 32-bit box, as the drive gets
// them: the closed-loop move (Command4, Text35) against the simulated drive
// on 127.0.0.1. The number of digits decides between a 16-bit and a 32-bit
// value, leading zeros counted.
#include "common/hextext.h"
#include "console_fixture.h"
#include "protocol/request.h"
#include "simdrive.h"
#include <QLabel>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

TEST(TypedNumbersE2E, HexAndOctalDigitsDecideTheWidth)
{
    ConsoleFixture t;
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));
    const struct {
        const char* text;
        Bytes value;   // the four data bytes of 01 55 04
    } cases[] = {
        // Four hex digits or fewer: a signed 16-bit value.
        {"&HFFFF", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"&H8000", {0xFF, 0xFF, 0x80, 0x00}},
        {"&H0FFF", {0x00, 0x00, 0x0F, 0xFF}},
        // Five to eight: a signed 32-bit value, zero padding included.
        {"&H0FFFF", {0x00, 0x00, 0xFF, 0xFF}},
        {"&H00FFFF", {0x00, 0x00, 0xFF, 0xFF}},
        {"&H000FFFF", {0x00, 0x00, 0xFF, 0xFF}},
        {"&H0000FFFF", {0x00, 0x00, 0xFF, 0xFF}},
        {"&h08000", {0x00, 0x00, 0x80, 0x00}},
        {"&H00010", {0x00, 0x00, 0x00, 0x10}},
        {"&HFFFFF", {0x00, 0x0F, 0xFF, 0xFF}},
        {"&H10000", {0x00, 0x01, 0x00, 0x00}},
        {"&HFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"&H80000000", {0x80, 0x00, 0x00, 0x00}},
        // Octal: six digits whose value fits 16 bits are 16-bit; more digits
        // or a larger value 32-bit.
        {"&O177777", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"&O100000", {0xFF, 0xFF, 0x80, 0x00}},
        {"&O0177777", {0x00, 0x00, 0xFF, 0xFF}},
        {"&O00177777", {0x00, 0x00, 0xFF, 0xFF}},
        {"&O0100000", {0x00, 0x00, 0x80, 0x00}},
        {"&O777777", {0x00, 0x03, 0xFF, 0xFF}},
        {"&O37777777777", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t.type(QStringLiteral("Text35"), QLatin1String(c.text));
        const int before = drive.requestCount();
        t.click(QStringLiteral("Command4"));
        ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() == before + 1; }));
        Bytes request{0x01, 0x55, 0x04};
        request.insert(request.end(), c.value.begin(), c.value.end());
        EXPECT_EQ(FormatHexLine(drive.requests().back()).toStdString(), FormatHexLine(RtuFrame(request)).toStdString());
    }
}
