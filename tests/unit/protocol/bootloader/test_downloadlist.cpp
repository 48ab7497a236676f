// The check of a download list before it is taken or sent.
#include "protocol/bootloader/bootframe.h"
#include "protocol/bootloader/downloadlist.h"
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::boot;

namespace {

// Builds n valid lines numbered from 1, each holding 16 bytes of value i, in the chosen letter.
QStringList GoodList(int n, char letter = 'W')
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << BlockLine(letter, i, Bytes(16, uint8_t(i)));
    return l;
}

} // namespace

TEST(DownloadList, TakesWhatTheConvertersWrite)
{
    // An empty result means no error, and an empty list is accepted.
    EXPECT_TRUE(CheckDownloadList({}).isEmpty());
    EXPECT_TRUE(CheckDownloadList(GoodList(3)).isEmpty());
    EXPECT_TRUE(CheckDownloadList(GoodList(3, 'O')).isEmpty());
    // Letters may mix: each line is sent as it stands.
    QStringList mixed = GoodList(2);
    mixed << BlockLine('O', 3, Bytes(128, 0xAA));
    // A 128-byte line after 16-byte ones is also accepted, so data lengths need not match from
    // line to line.
    EXPECT_TRUE(CheckDownloadList(mixed).isEmpty());

    // ParseBlockLine gives back the letter, block number and data the line was built from.
    const auto parts = ParseBlockLine(BlockLine('O', 7, Bytes{1, 2, 3}));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->letter, 'O');
    EXPECT_EQ(parts->blockNumber, 7);
    EXPECT_EQ(parts->data, (Bytes{1, 2, 3}));
}

TEST(DownloadList, RefusesAndNamesTheLine)
{
    const QStringList good = GoodList(4);
    auto with = [&](int index, const QString& line) {
        QStringList l = good;
        l[index] = line;
        return l;
    };
    QString badCrc = good[1];
    // The last character is ';', so the four before it are the CRC, here set to 0000.
    badCrc.replace(badCrc.size() - 5, 4, QStringLiteral("0000"));
    // 129 data bytes: the length byte says 81 hex.
    Bytes body129(129, 0);
    QString tooLong = BlockLine('W', 3, body129);
    struct Case {
        const char* name;
        QStringList list;
        const char* error;
    };
    // Each message names the first failing line, counted from 1. Where several checks could fail,
    // the rows fix their order: an empty line fails the start check, and ':W00010;' is reported as
    // short before its odd digit count. Removing the two digits at index 10 cuts the second data
    // byte, so that line is one byte short of length 16.
    const Case cases[] = {
        {"hex image line", with(0, QStringLiteral(":10000000000102030405060708090A0B0C0D0E0F78")),
         "Line 1 of the download list does not begin with \":W\" or \":O\"."},
        {"other letter", with(1, QString(good[1]).replace(1, 1, QLatin1Char('X'))),
         "Line 2 of the download list does not begin with \":W\" or \":O\"."},
        {"lower case", with(2, good[2].toLower().replace(QStringLiteral(":w"), QStringLiteral(":W"))),
         "Line 3 of the download list holds a character that is not an upper-case hex digit."},
        {"crc", with(1, badCrc), "Line 2 of the download list has a wrong CRC."},
        {"no semicolon", with(3, good[3].chopped(1)), "Line 4 of the download list does not end with \";\"."},
        {"too short", with(0, QStringLiteral(":W0001;")), "Line 1 of the download list is too short for a block line."},
        {"length", with(1, good[1].left(10) + good[1].mid(12)), "Line 2 of the download list does not have the length its data length 16 asks for."},
        {"above 128", with(2, tooLong), "Line 3 of the download list carries 129 data bytes, more than 128."},
        {"numbering", with(2, BlockLine('W', 4, Bytes(4, 0))), "Line 3 of the download list carries block number 4 where block 3 belongs."},
        {"empty line", with(3, QString()), "Line 4 of the download list does not begin with \":W\" or \":O\"."},
        {"blank inside", with(0, QString(good[0]).replace(10, 1, QLatin1Char(' '))),
         "Line 1 of the download list holds a character that is not an upper-case hex digit."},
        {"blanks after", with(1, good[1] + QStringLiteral("  ")), "Line 2 of the download list has characters after its closing \";\"."},
        {"character after", with(1, good[1] + QStringLiteral("0")), "Line 2 of the download list has characters after its closing \";\"."},
        {"odd digits", with(2, QString(good[2]).insert(good[2].size() - 1, QLatin1Char('0'))),
         "Line 3 of the download list has an odd number of hex digits."},
        {"odd and short", with(0, QStringLiteral(":W00010;")), "Line 1 of the download list is too short for a block line."},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Messages are compared whole, not by prefix.
        EXPECT_EQ(CheckDownloadList(tc.list).toStdString(), tc.error);
    }
}

TEST(DownloadList, AtMost32767Lines)
{
    QStringList lines;
    for (int i = 1; i <= kMaxBlocks; ++i)
        lines << BlockLine('W', i, Bytes{uint8_t(i)});
    EXPECT_TRUE(CheckDownloadList(lines).isEmpty());
    lines << BlockLine('W', kMaxBlocks + 1, Bytes{0});
    // The count error gives the list's length, 32768, rather than naming a line.
    EXPECT_EQ(CheckDownloadList(lines), QStringLiteral("The download list has 32768 lines, more than 32767."));
}
