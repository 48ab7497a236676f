/*
 * Checks the hex text helpers. FormatHexLine writes each byte as two uppercase digits and a blank,
 * ParseHexText reads digits back in pairs, and StrToHexText shows the code page 936 bytes of each
 * character. The parse cases fix how odd digit counts, non-hex characters, tab, LF and CR are
 * treated. A round trip over all 256 byte values ties the formatter and the parser together.
 */
#include "common/hextext.h"
#include <gtest/gtest.h>

using namespace koriva;

// A blank follows every byte, the last one too; no bytes give an empty string.
TEST(HexTextTest, FormatHexLine)
{
    EXPECT_EQ(FormatHexLine(Bytes{0x00, 0x0F, 0x10, 0xFF}), QStringLiteral("00 0F 10 FF "));
    EXPECT_EQ(FormatHexLine(Bytes{0x01, 0x2A, 0xFF}), QStringLiteral("01 2A FF "));
    EXPECT_EQ(FormatHexLine(Bytes{}), QString());
}

// Blanks are removed first, and the rest is cut into pairs, an odd last character forming its own
// pair. Each pair yields the value of its leading hex digits and stops at the first character that
// is neither a hex digit nor tab or LF. So "z1" gives 0, "1G" gives 1, "G1" gives 0, and "\r5"
// gives 0.
TEST(HexTextTest, ParseHexText)
{
    struct Case {
        QString text;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("01 2a ff"), {0x01, 0x2A, 0xFF}},
        {QStringLiteral(" 01   2A  fF  "), {0x01, 0x2A, 0xFF}},
        {QStringLiteral("012aff"), {0x01, 0x2A, 0xFF}},
        {QStringLiteral("1 2 3"), {0x12, 0x03}},          // odd count: "0" before the last
        {QStringLiteral("123"), {0x12, 0x03}},
        {QStringLiteral("ABC"), {0xAB, 0x0C}},
        {QStringLiteral("5"), {0x05}},
        {QStringLiteral("0 12 00"), {0x01, 0x20, 0x00}},
        {QStringLiteral("01200"), {0x01, 0x20, 0x00}},
        {QStringLiteral("xyz1"), {0x00, 0x00}},
        {QStringLiteral("1G"), {0x01}},
        {QStringLiteral("G1"), {0x00}},
        {QStringLiteral("   "), {}},
        {QString(), {}},
        // Tab and LF stay in the text (they count for the pairing) but are
        // passed over inside a pair; CR is not.
        {QStringLiteral("\t5"), {0x05}},
        {QStringLiteral("5\t"), {0x05}},
        {QStringLiteral("\n\n"), {0x00}},
        {QStringLiteral("1\t2"), {0x01, 0x02}},           // "1\t" "02"
        {QStringLiteral("\r5"), {0x00}},
        {QStringLiteral("01 02\r\n"), {0x01, 0x02, 0x00}},
        {QStringLiteral("中1"), {0x00}},
        {QStringLiteral("1中"), {0x01}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexText(c.text), c.bytes) << c.text.toStdString();
}

// All 256 values are formatted and then parsed back, in uppercase and in lowercase, and must give
// the same bytes.
TEST(HexTextTest, ParseReadsEveryFormattedByte)
{
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[size_t(i)] = uint8_t(i);
    const QString line = FormatHexLine(all);
    EXPECT_EQ(ParseHexText(line), all);
    EXPECT_EQ(ParseHexText(line.toLower()), all);
}

// Each character's code page bytes form one hex group without a leading zero, followed by a blank.
// Tab gives "9", and a double-byte character gives one four-digit group.
TEST(HexTextTest, StrToHexText)
{
    struct Case {
        QString text;
        QString hex;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("AB"), QStringLiteral("41 42 ")},
        {QString(), QString()},
        {QStringLiteral("\tA"), QStringLiteral("9 41 ")},
        {QString(QChar(0)), QStringLiteral("0 ")},
        {QStringLiteral("中"), QStringLiteral("D6D0 ")},
        {QStringLiteral("A中B"), QStringLiteral("41 D6D0 42 ")},
        {QStringLiteral("€"), QStringLiteral("80 ")},             // code page 936, not GB18030
        {QStringLiteral("😀"), QStringLiteral("3F ")},            // one character, not in the code page
        {QString(QChar(0xD800)) + QLatin1Char('A'), QStringLiteral("3F 41 ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToHexText(c.text), c.hex) << c.text.toStdString();
}
