// The DC drive's reply decoder: description lines by function code, the
// lamp rules of the two status replies, replies too short for their value,
// ASCII replies read by the code they carry, text that is no complete frames
// shown as dumps, and the dump lines.
#include "common/colours.h"
#include "support/asciiframe.h"
#include "protocol/dcdrive/dcreplydecoder.h"
#include <gtest/gtest.h>
#include <map>

namespace koriva::dcdrive {
namespace {

constexpr uint32_t W = kWindowTextColour;
constexpr uint32_t R = kRedColour;

Bytes Ascii(const Bytes& body, int lrcError = 0)
{
    return test::AsciiFrameBytes(body, false, lrcError);
}

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString Line(const char* text)
{
    return text[0] ? QString::fromUtf8(text) + QStringLiteral("\n\r") : QString();
}

std::map<QString, uint32_t> Lamps(const ReplyView& v)
{
    std::map<QString, uint32_t> m;
    for (const LampWrite& l : v.lamps)
        m[l.lamp] = l.colour;
    return m;
}

struct Case {
    const char* what;
    Bytes batch;
    const char* description;   // "" = none
    std::map<QString, uint32_t> lamps;
};

TEST(DcReplyDecoder, Cases)
{
    const std::vector<Case> cases = {
        {"address", {0x01, 0x21, 0x01, 0x01, 0x91, 0x82}, "查询设备地址:当前地址为 1", {}},
        {"address of drive 0", {0x00, 0x21, 0x00, 0x00, 0x00}, "查询设备地址:当前地址为 0", {}},
        {"address of drive F7", {0xF7, 0x21, 0x00}, "查询设备地址:当前地址为 247", {}},
        {"handshake", {0x01, 0x20, 0x00, 0x39, 0xC0}, "请求握手命令:", {}},
        {"new address", {0x01, 0x22, 0x01, 0x05, 0x00, 0x00}, "更改设备地址:", {}},
        {"new rate", {0x01, 0x24, 0x01, 0x06, 0x00, 0x00}, "改变当前波特率:", {}},
        {"factory settings", {0x01, 0x47, 0x00}, "出厂设置命令:", {}},
        {"rate 6", {0x01, 0x23, 0x01, 0x06, 0x71, 0x80}, "查询当前波特率:当前波特率设置为6", {}},
        {"rate 0A", {0x01, 0x23, 0x01, 0x0A, 0x00, 0x00}, "查询当前波特率:当前波特率设置为A", {}},
        {"rate 1F", {0x01, 0x23, 0x01, 0x1F}, "查询当前波特率:当前波特率设置为1F", {}},
        // A rate reply without its rate byte shows only the dumps.
        {"rate too short", {0x01, 0x23, 0x00}, "", {}},
        {"alarm and motion", {0x01, 0x41, 0x02, 0x01, 0x00, 0xAD, 0xAC}, "查询报警及运动状态:", {{"Shape1", R}, {"Shape2", W}}},
        {"moving, no alarm", {0x01, 0x41, 0x02, 0x00, 0x07}, "查询报警及运动状态:", {{"Shape1", W}, {"Shape2", R}}},
        // Too short for the lamps: the line, the lamps as they were.
        {"status of 3 bytes", {0x01, 0x41, 0x00}, "查询报警及运动状态:", {}},
        {"status of 4 bytes", {0x01, 0x41, 0x02, 0x01}, "查询报警及运动状态:", {}},
        {"inputs", {0x01, 0x42, 0x05, 0x01, 0x00, 0x01, 0x01, 0x00, 0x8E, 0x06}, "查询 PS1-5 状态:",
         {{"Shape5", W}, {"Shape6", R}, {"Shape7", W}, {"Shape8", W}, {"Shape9", R}}},
        {"inputs 0, 2, FF are red", {0x01, 0x42, 0x05, 0x00, 0x02, 0xFF, 0x01, 0x01}, "查询 PS1-5 状态:",
         {{"Shape5", R}, {"Shape6", R}, {"Shape7", R}, {"Shape8", W}, {"Shape9", W}}},
        {"inputs of 7 bytes", {0x01, 0x42, 0x05, 0x01, 0x01, 0x01, 0x01}, "查询 PS1-5 状态:", {}},
        // Codes the DC drive uses without a reply text: dumps only, never the
        // console's texts for the same values.
        {"default speeds", {0x01, 0x25, 0x05, 1, 2, 3, 4, 5}, "", {}},
        {"stop", {0x01, 0x3B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, "", {}},
        {"motion mode", {0x01, 0x37, 0x03, 1, 40, 80}, "", {}},
        {"one byte", {0x01}, "", {}},
        {"two bytes", {0x01, 0x21}, "", {}},
        {"second piece", {0x05, 0xC0, 0x19}, "", {}},
        // ASCII replies: each frame by the code it carries.
        {"ASCII address", Ascii({0x05, 0x21, 0x00}), "查询设备地址:当前地址为 5", {}},
        {"ASCII status", Ascii({0x01, 0x41, 0x02, 0x00, 0x01}), "查询报警及运动状态:", {{"Shape1", W}, {"Shape2", R}}},
        {"ASCII inputs", Ascii({0x01, 0x42, 0x05, 1, 1, 0, 1, 1}), "查询 PS1-5 状态:",
         {{"Shape5", W}, {"Shape6", W}, {"Shape7", R}, {"Shape8", W}, {"Shape9", W}}},
        {"ASCII rate", Ascii({0x01, 0x23, 0x01, 0x0A}), "查询当前波特率:当前波特率设置为A", {}},
        // The LRC is no rate byte.
        {"ASCII rate too short", Ascii({0x01, 0x23, 0x00}), "", {}},
        {"ASCII status without lamps", Ascii({0x01, 0x41, 0x00}), "查询报警及运动状态:", {}},
        // A drive at A0 hex: its second character is "A" (41 hex), its code 20.
        {"ASCII from drive A0", Ascii({0xA0, 0x20, 0x00}), "请求握手命令:", {}},
        {"ASCII from drive B1", Ascii({0xB1, 0x25, 0x00}), "", {}},
        {"ASCII fragment", {':', 'A', '0', '4', '1'}, "", {}},
        {"ASCII fragment B", {':', 'B', '1'}, "", {}},
        // The LRC is not checked, as the CRC of an RTU reply is not.
        {"ASCII wrong LRC", Ascii({0x01, 0x41, 0x02, 0x01, 0x01}, 1), "查询报警及运动状态:", {{"Shape1", R}, {"Shape2", R}}},
        {"ASCII odd digit count", {':', '0', '1', '2', '0', '0', '\r', '\n'}, "", {}},
        {"ASCII tail", {'4', '1', '0', '0', 'B', 'E', '\r', '\n'}, "", {}},
        {"ASCII frame and a cut one", Cat(Ascii({0x01, 0x20, 0x00}), {':', '0', '1'}), "", {}},
        // A character no text frame holds makes a binary batch, read by its
        // byte 1: here "0" (30 hex), a code without a reply text.
        {"ASCII no hex digit", {':', '0', '1', '2', 'G', '0', '0', 'D', 'F', '\r', '\n'}, "", {}},
        // A drive at address 58 (3A hex, ":") answering in RTU.
        {"status of drive 58", {0x3A, 0x41, 0x02, 0x01, 0x01, 0x00, 0x00}, "查询报警及运动状态:", {{"Shape1", R}, {"Shape2", R}}},
        {"address of drive 58", {0x3A, 0x21, 0x00, 0x00, 0x00}, "查询设备地址:当前地址为 58", {}},
    };
    for (const Case& c : cases) {
        const ReplyView v = DecodeDcReply(c.batch);
        EXPECT_EQ(v.descriptionLine.toStdString(), Line(c.description).toStdString()) << c.what;
        EXPECT_EQ(Lamps(v), c.lamps) << c.what;
        EXPECT_TRUE(v.writes.empty()) << c.what;
    }
}

TEST(DcReplyDecoder, SeveralAsciiFramesInOneBatch)
{
    // Newest on top: the second frame's line stands above the first's.
    const Bytes batch = Cat(Cat(Ascii({0x01, 0x41, 0x02, 0x01, 0x00}), Ascii({0x01, 0x20, 0x00})),
                            Ascii({0x01, 0x42, 0x05, 0, 0, 0, 0, 1}));
    const ReplyView v = DecodeDcReply(batch);
    EXPECT_EQ(v.descriptionLine.toStdString(),
              (Line("查询 PS1-5 状态:") + Line("请求握手命令:") + Line("查询报警及运动状态:")).toStdString());
    EXPECT_EQ(Lamps(v), (std::map<QString, uint32_t>{{"Shape1", R}, {"Shape2", W}, {"Shape5", R}, {"Shape6", R},
                                                     {"Shape7", R}, {"Shape8", R}, {"Shape9", W}}));
    // A broken frame between two good ones: not complete frames, the dumps only.
    const Bytes broken = Cat(Cat(Ascii({0x01, 0x20, 0x00}), {':', '0', '1', '4', '7'}), Ascii({0x01, 0x47, 0x00}));
    const ReplyView b = DecodeDcReply(broken);
    EXPECT_TRUE(b.descriptionLine.isEmpty());
    EXPECT_TRUE(b.lamps.empty());
}

TEST(DcReplyDecoder, DumpLinesShowEveryByte)
{
    const ReplyView v = DecodeDcReply(Bytes{0x01, 0x21, 0x00, 0x41, 0x0D, 0x0A});
    EXPECT_EQ(v.hexLine, QStringLiteral("RecHex:01 21 00 41 0D 0A \n"));
    EXPECT_EQ(v.ascLine, QString::fromLatin1("RecAsc:\x01!\0A\r\n\n", 14));
    const ReplyView empty = DecodeDcReply(Bytes{});
    EXPECT_EQ(empty.hexLine, QStringLiteral("RecHex:\n"));
    EXPECT_TRUE(empty.descriptionLine.isEmpty());
}

} // namespace
} // namespace koriva::dcdrive
