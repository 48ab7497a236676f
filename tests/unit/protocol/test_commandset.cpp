/*
 * Checks the command table and the text-to-code helpers built on it. The table tests walk
 * CommandTable() once per test and check each entry against FindCommand, its send-log text and its
 * reply columns. The helper tests feed the baud-rate, CAN-rate, power-loss, CAN-data and
 * input-pattern functions fixed texts, including near-misses with blanks, wrong case or wrong
 * width, and compare the codes or bytes that come back. Each failure prints the code in hex or the
 * input text.
 */
#include "protocol/commandset.h"

#include <gtest/gtest.h>

#include <set>

namespace koriva {
namespace {

TEST(CommandSetTable, HoldsEveryCodeOnceInAscendingOrder)
{
    // The expected codes are 0x20 to 0x53 without 0x4D, 0x55 to 0x62, and five single codes: 51 +
    // 14 + 5 = 70 entries.
    std::set<int> expected;
    for (int c = 0x20; c <= 0x53; ++c)
        if (c != 0x4D)
            expected.insert(c);
    for (int c = 0x55; c <= 0x62; ++c)
        expected.insert(c);
    for (int c : {0x64, 0x67, 0x68, 0x69, 0x70})
        expected.insert(c);

    std::set<int> seen;
    // Starting at -1 lets the first code pass, and requiring each code to be strictly greater than
    // the last rules out duplicates as well as disorder.
    int previous = -1;
    for (const CommandInfo& c : CommandTable()) {
        EXPECT_GT(int(c.code), previous) << std::hex << int(c.code);
        previous = c.code;
        seen.insert(c.code);
        ASSERT_NE(c.name, nullptr);
        EXPECT_EQ(QString::fromUtf8(c.name).left(3), "Cmd");
        ASSERT_NE(c.sentBy, nullptr);
        ASSERT_NE(c.requestData, nullptr);
        // FindCommand must hand back the table's own entry, so comparing addresses also proves the
        // lookup finds the first and only row for the code.
        EXPECT_EQ(FindCommand(c.code), &c);
    }
    EXPECT_EQ(seen, expected);
    // Probes the gaps between the ranges, the codes just outside both ends, and values far
    // outside, each of which must find no entry.
    for (int c : {0x00, 0x03, 0x10, 0x1F, 0x4D, 0x54, 0x63, 0x65, 0x66, 0x6A, 0x6F, 0x71, 0xFF})
        EXPECT_EQ(FindCommand(uint8_t(c)), nullptr) << std::hex << c;
}

TEST(CommandSetTable, SendTextsAreTheFortyThreeSendLogEntries)
{
    int withText = 0;
    for (const CommandInfo& c : CommandTable())
        if (c.sendText != nullptr)
            ++withText;
    // Of the 70 entries, exactly 43 carry a send text.
    EXPECT_EQ(withText, 43);

    const struct {
        uint8_t code;
        const char* text;
    } cases[] = {
        {0x20, "请求握手命令:"},
        {0x21, "查询设备地址:"},
        {0x23, "查询当前波特率:"},
        {0x33, "设置32位运动脉冲速度，并恒速运动:"},
        {0x34, "设置24位运动脉冲速度，并恒速运动:"},
        {0x3F, "设置存储器偏移地址:"},
        {0x41, ""},
        {0x42, "查询IN状态命令:"},
        {0x43, "查询输入状态:"},
        {0x44, "设置运动变速因子:"},
        {0x48, ""},
        {0x58, ""},
        {0x68, "设定每分钟转速,并恒速运动:"},
        {0x70, "设置或读取IO取代命令最大速度:"},
        {0x4D, ""},
        {0x03, ""},
    };
    // 0x41, 0x48 and 0x58 are in the table but describe as empty text, and 0x4D and 0x03 are not
    // in the table and describe as empty too.
    for (const auto& c : cases)
        EXPECT_EQ(RequestDescription(c.code), QString::fromUtf8(c.text)) << std::hex << int(c.code);
}

TEST(CommandSetTable, ReplyColumnsFollowTheDecoderCases)
{
    int decoded = 0;
    for (const CommandInfo& c : CommandTable()) {
        // An undecoded reply carries no reply text, and a decoded one must carry one.
        if (c.reply == ReplyKind::NotDecoded) {
            EXPECT_EQ(c.replyText, nullptr) << std::hex << int(c.code);
        } else {
            ASSERT_NE(c.replyText, nullptr) << std::hex << int(c.code);
            // ASCII colons only; the address text goes on with its value.
            const QString text = QString::fromUtf8(c.replyText);
            // 0x21 alone may end without a colon, because its text runs on into the address value.
            EXPECT_TRUE(text.endsWith(':') || c.code == 0x21) << std::hex << int(c.code);
            EXPECT_FALSE(text.contains(QString::fromUtf8("："))) << std::hex << int(c.code);
            ++decoded;
        }
    }
    // 47 of the 70 entries decode their reply, so 23 are NotDecoded.
    EXPECT_EQ(decoded, 47);

    const struct {
        uint8_t code;
        ReplyKind kind;
        int min;
        const char* control;
        const char* text;
    } cases[] = {
        {0x20, ReplyKind::LogOnly, 0, nullptr, "请求握手命令:"},
        {0x21, ReplyKind::Address, 0, "Text7", "查询设备地址:当前地址为"},
        {0x23, ReplyKind::BaudRate, 4, "Combo6", "查询当前波特率:当前波特率设置为:"},
        {0x26, ReplyKind::U32At3, 8, "Text27", "查询运动初速度:"},
        {0x2E, ReplyKind::U32At3, 8, "Text6", "查询运动减速度:"},
        {0x36, ReplyKind::U32At3, 8, "Text17", "查询运动速度:"},
        {0x37, ReplyKind::S32At3, 8, "Text18", "查询运动绝对位置:"},
        {0x3B, ReplyKind::MotionState, 8, nullptr, "查询运动状态:"},
        {0x41, ReplyKind::IoReplaceRead, 0, "Text31", "读取IO取代命令:"},
        {0x42, ReplyKind::Inputs, 8, nullptr, "查询 IN 1-5 状态:"},
        {0x44, ReplyKind::LogOnly, 0, nullptr, "设置变速因子命令:"},
        {0x58, ReplyKind::S32At3, 8, "Text37", "查询闭环绝对位置:"},
        {0x62, ReplyKind::S32At3, 8, "Text39", "查询闭环齿轮分母:"},
        {0x64, ReplyKind::U8At3, 8, "Text40", "查询闭环错误代码:"},
        {0x67, ReplyKind::U8At3, 5, "Text42", "查询细分设定参数:"},
        {0x68, ReplyKind::LogOnly, 0, nullptr, "设置每分钟转速，并恒速运动:"},
        {0x69, ReplyKind::RpmAt3, 8, "Text20", "查询每分钟转速:"},
        {0x70, ReplyKind::U32At4, 9, "Text43", "设置或读取IO取代命令最大速度:"},
        {0x3F, ReplyKind::NotDecoded, 0, nullptr, nullptr},
        {0x43, ReplyKind::NotDecoded, 0, nullptr, nullptr},
        {0x50, ReplyKind::NotDecoded, 0, nullptr, nullptr},
        {0x61, ReplyKind::NotDecoded, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const CommandInfo* info = FindCommand(c.code);
        ASSERT_NE(info, nullptr) << std::hex << int(c.code);
        EXPECT_EQ(info->reply, c.kind) << std::hex << int(c.code);
        EXPECT_EQ(info->minReplyBytes, c.min) << std::hex << int(c.code);
        // A null control or reply text becomes an empty QString, so a null expectation matches
        // only an empty result.
        EXPECT_EQ(QString::fromUtf8(info->control), QString::fromUtf8(c.control)) << std::hex << int(c.code);
        EXPECT_EQ(QString::fromUtf8(info->replyText), QString::fromUtf8(c.text)) << std::hex << int(c.code);
    }
}

TEST(CommandSetCodes, BaudRateCodes)
{
    EXPECT_EQ(BaudRateTexts(), QStringList({"300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                                            "38400", "56000", "57600", "115200", "128000"}));
    // Codes count the 13 listed rates from 1, so 6 is the sixth, 9600. Code 0, 14, -1 and 255 lie
    // outside 1..13 and give rate 0.
    const std::pair<int, int> rates[] = {{1, 300}, {6, 9600}, {8, 19200}, {12, 115200}, {13, 128000},
                                         {0, 0},   {14, 0},   {-1, 0},    {255, 0}};
    for (const auto& [code, rate] : rates)
        EXPECT_EQ(BaudRateOfCode(code), rate) << code;

    // The set code uses the same numbering (2400 gives 4, 57600 gives 11). 115200, 300 and 128000
    // are listed rates yet give 0, and so does any text that differs by a blank.
    const std::pair<const char*, int> sets[] = {
        {"2400", 4},  {"9600", 6},   {"57600", 11}, {"115200", 0}, {"300", 0},
        {"128000", 0}, {" 9600", 0}, {"9600 ", 0},  {"", 0},       {"abc", 0},
    };
    for (const auto& [text, code] : sets)
        EXPECT_EQ(SetBaudRateCode(QString::fromUtf8(text)), code) << text;
}

TEST(CommandSetCodes, CanBaudRateCodes)
{
    // Matching is exact and case-sensitive. "1M" is code 1 and "5K" is code 18, while "1m",
    // "100k", a trailing blank and an unlisted "1000K" all give 0.
    ASSERT_EQ(CanBaudRateTexts().size(), 18);
    const std::pair<const char*, int> cases[] = {
        {"1M", 1},  {"900K", 2}, {"500K", 6}, {"100K", 12}, {"80K", 13}, {"5K", 18},
        {"1m", 0},  {"100k", 0}, {"100K ", 0}, {"", 0},     {"1000K", 0},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(CanBaudRateCode(QString::fromUtf8(text)), code) << text;
}

TEST(CommandSetCodes, PowerLossModes)
{
    ASSERT_EQ(PowerLossModeTexts().size(), 3);
    struct Case {
        const char* text;
        std::optional<std::pair<uint8_t, uint8_t>> bytes;
    };
    // The two-byte result is returned only for an exact list text. The full-width comma and a
    // trailing blank both give nullopt.
    const Case cases[] = {
        {"掉电不保存", std::pair<uint8_t, uint8_t>{0, 0}},
        {"掉电保存上电不运行", std::pair<uint8_t, uint8_t>{1, 0}},
        {"掉电保存,上电运行", std::pair<uint8_t, uint8_t>{1, 1}},
        {"掉电保存，上电运行", std::nullopt},   // full-width comma
        {"掉电不保存 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerLossModeBytes(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// The data of the hex-to-CAN request: blanks dropped, an odd digit count
// padded before its last digit, then cut to five bytes.
TEST(CommandSetCodes, CanSendDataTakesAtMostFiveBytes)
{
    // For example, "1 2 3" drops its blanks to the odd "123", pads to "12 03" and gives 0x12 0x03.
    // "12345678901" pads to six bytes and is cut to the first five.
    const std::pair<const char*, Bytes> cases[] = {
        {"01 02 03 04 05", {1, 2, 3, 4, 5}},
        {"1 2 3", {0x12, 0x03}},
        {"1", {0x01}},
        {"   ", {}},
        {"", {}},
        {"01 02 03 04 05 06 07 08", {1, 2, 3, 4, 5}},
        {"123456789", {0x12, 0x34, 0x56, 0x78, 0x09}},
        {"12345678901", {0x12, 0x34, 0x56, 0x78, 0x90}},
        {"ab CD", {0xAB, 0xCD}},
        {"G1", {0x00}},
        {"1G", {0x01}},
    };
    for (const auto& [text, data] : cases)
        EXPECT_EQ(CanSendData(QString::fromUtf8(text)), data) << text;
}

TEST(CommandSetCodes, InputPatternReadsIn5ToIn1)
{
    // The first character is IN5 (value 16) and the fifth is IN1 (value 1), and only a '1' sets a
    // bit. So "1x1" gives 16 + 4 = 20, "01" gives 8, and a sixth character is ignored.
    const std::pair<const char*, int> cases[] = {
        {"00001", 1}, {"10000", 16}, {"10100", 20}, {"1x1", 20}, {"11111", 31},
        {"00000", 0}, {"", 0},       {"111111", 31}, {"22222", 0}, {"01", 8},
    };
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(InputPattern(QString::fromUtf8(text)), pattern) << text;
}

} // namespace
} // namespace koriva
