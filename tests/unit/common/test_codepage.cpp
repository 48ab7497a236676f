/*
 * Checks conversion between Unicode text and code page 936 bytes in both directions, together with
 * splitting per character, a one-character-per-byte view and a conversion that accepts single-byte
 * characters only. A character the code page lacks (a lone surrogate, or a character outside the
 * BMP) becomes one 3F byte. Bytes that do not decode become U+FFFD, and empty input gives empty
 * output. The last test runs all 128 ASCII values both alone and next to a Chinese character, so
 * that the ASCII-only route and the general route must agree.
 */
#include "common/codepage.h"
#include <gtest/gtest.h>

using namespace koriva;

namespace {
// Builds a QByteArray from numeric byte values, so bytes above 7F can be written as plain numbers.
QByteArray Raw(std::initializer_list<uint8_t> bytes)
{
    QByteArray out;
    for (uint8_t b : bytes)
        out.append(char(b));
    return out;
}
} // namespace

// A lone low surrogate before 'A', or a lone high surrogate at the end, each become one 3F. U+0000
// becomes a 00 byte and does not end the text.
TEST(CodePageTest, ToCodePage936)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("中"), Raw({0xD6, 0xD0})},
        {QStringLiteral("AB\t"), Raw({0x41, 0x42, 0x09})},
        {QStringLiteral("€"), Raw({0x80})},                      // GB18030 would give A2 E3
        {QStringLiteral("é"), Raw({0xA8, 0xA6})},
        {QStringLiteral("读写"), Raw({0xB6, 0xC1, 0xD0, 0xB4})},
        {QStringLiteral("A😀B"), Raw({0x41, 0x3F, 0x42})},      // not in the code page
        {QString(QChar(0xDC00)) + QLatin1Char('A'), Raw({0x3F, 0x41})},
        {QLatin1Char('A') + QString(QChar(0xD800)), Raw({0x41, 0x3F})},
        {QString(QChar(0)), Raw({0x00})},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToCodePage936(c.text), c.bytes) << c.text.toStdString();
}

// A trailing 81 does not decode on its own and gives U+FFFD. The mixed line of Chinese, full-width
// colon, tab and ASCII must come back unchanged after a round trip.
TEST(CodePageTest, FromCodePage936)
{
    EXPECT_EQ(FromCodePage936(Raw({0xD6, 0xD0})), QStringLiteral("中"));
    EXPECT_EQ(FromCodePage936(Raw({0x80})), QStringLiteral("€"));
    EXPECT_EQ(FromCodePage936(Raw({0x41, 0x81})), QStringLiteral("A\uFFFD"));
    EXPECT_EQ(FromCodePage936(QByteArray()), QString());
    const QString text = QStringLiteral("设备操作地址(Hex)：10\tDelay 100");
    EXPECT_EQ(FromCodePage936(ToCodePage936(text)), text);
}

// There is one entry per character, not per UTF-16 unit: the emoji's surrogate pair yields a
// single "?".
TEST(CodePageTest, CodePage936CharsOneEntryPerCharacter)
{
    const auto chars = CodePage936Chars(QStringLiteral("A中😀"));
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0], QByteArray("A"));
    EXPECT_EQ(chars[1], Raw({0xD6, 0xD0}));
    EXPECT_EQ(chars[2], QByteArray("?"));
}

// Each byte, 00 and bytes above 7F included, becomes the QChar of the same value. The string
// length therefore equals the byte count.
TEST(CodePageTest, BytesAsAnsiCharsKeepsOneCharacterPerByte)
{
    const Bytes bytes{0x00, 0x41, 0x0D, 0x0A, 0x7F, 0x80, 0xD6, 0xD0, 0xFF};
    const QString text = BytesAsAnsiChars(bytes);
    ASSERT_EQ(text.size(), qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(text.at(qsizetype(i)).unicode(), bytes[i]) << i;
    EXPECT_TRUE(BytesAsAnsiChars(Bytes{}).isEmpty());
}

// The result is nullopt once any character needs two bytes, wherever that character stands. A
// character missing from the code page still counts as one byte, 3F.
TEST(CodePageTest, SingleByteChars)
{
    struct Case {
        QString text;
        std::optional<Bytes> bytes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("AB\t"), Bytes{0x41, 0x42, 0x09}},
        {QString(), Bytes{}},
        {QStringLiteral("€"), Bytes{0x80}},
        {QStringLiteral("A😀"), Bytes{0x41, 0x3F}},
        {QStringLiteral("A中"), std::nullopt},
        {QStringLiteral("中A"), std::nullopt},
        {QStringLiteral("é"), std::nullopt},                   // double-byte in code page 936
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleByteChars(c.text), c.bytes) << c.text.toStdString();
}

TEST(CodePageTest, AsciiReadsTheSameWithOrWithoutChineseAround)
{
    // Pure ASCII takes a shorter way than text with Chinese in it; both
    // must give the same characters and bytes.
    for (int b = 0; b < 0x80; ++b) {
        SCOPED_TRACE(b);
        const QByteArray alone(1, char(b));
        const QByteArray mixed = alone + Raw({0xD6, 0xD0});
        EXPECT_EQ(FromCodePage936(alone), QString(QChar(b)));
        EXPECT_EQ(FromCodePage936(mixed), QString(QChar(b)) + QStringLiteral("中"));
        EXPECT_EQ(ToCodePage936(QString(QChar(b))), alone);
        EXPECT_EQ(ToCodePage936(QString(QChar(b)) + QStringLiteral("中")), mixed);
    }
}
