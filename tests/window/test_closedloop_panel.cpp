// Frame7 "闭环控制": accumulated-error mode, gear ratio with read-back,
// directions, closed-loop positions and moves, driven through the window.
#include "buttoncases.h"
#include "common/hextext.h"
#include "console_fixture.h"
#include "platform/richlog.h"
#include "protocol/request.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace koriva {
namespace {

using test::Ascii;
using test::ButtonCase;
using test::ConsoleFixture;
using test::RunButtonCases;

QString H(const char* s)
{
    return QString::fromLatin1(s);
}

// A reply as the drive sends it: the bytes given, then their CRC.
void Reply(ConsoleFixture& fx, Bytes reply, bool withCrc = true)
{
    // With withCrc false the bytes go in as they are, so the last two bytes the window checks as a
    // CRC are really data; the last case of RepliesFillTheirBoxes uses this to show that such a
    // frame leaves its box untouched.
    const Bytes frame = withCrc ? RtuFrame(reply) : reply;
    // The length passed is the whole frame's size, so each reply reaches CommRec in one piece
    // rather than split across several calls.
    fx.f->CommRec(frame, int(frame.size()));
}

TEST(ClosedLoopPanel, OpensWithItsCaptionsAndBoxes)
{
    ConsoleFixture fx;
    // Pairs of object name and the caption or starting text it shows, all looked up inside Frame7;
    // the Chinese captions must match byte for byte.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Label5", "反馈脉冲"}, {"Text35", "4096"}, {"Command4", "4倍频运动"},
        {"Label6", "反馈脉冲"}, {"Text36", "2048"}, {"Command107", "齿轮比运动"},
        {"Label29", "反馈位置"}, {"Text21", "1000"}, {"Command35", "到闭环位置"},
        {"Command63", "齿轮分子"}, {"Text4", "1"}, {"Command9", "?"},
        {"Command71", "齿轮分母"}, {"Text39", "1"}, {"Command72", "?"},
        {"Command73", "控制方向"}, {"Combo11", "0"}, {"Command50", "编码方向"}, {"Combo12", "0"},
        {"Command46", "绝对位置"}, {"Text37", "0"}, {"Command48", "0"},
        {"Command47", "相对位置"}, {"Text38", "0"}, {"Command49", "0"},
        {"Command108", "无积累误差"}, {"Command56", "有积累误差"}};
    test::ExpectControlTexts(fx, fx.f->Frame7, texts);
    // Both direction boxes are editable with the items 0 and 1, which is why later cases can type
    // codes such as "A" or "FFFF" into them.
    for (const char* combo : {"Combo11", "Combo12"}) {
        auto* c = fx.f->control<QComboBox>(QLatin1String(combo));
        EXPECT_TRUE(c->isEditable());
        ASSERT_EQ(c->count(), 2);
        EXPECT_EQ(c->itemText(0), QStringLiteral("0"));
        EXPECT_EQ(c->itemText(1), QStringLiteral("1"));
    }
    // The window's own pointers are the panel's boxes.
    EXPECT_EQ(fx.f->Text4, fx.f->control<QLineEdit>("Text4"));
    // Pointers are compared rather than texts, so the box typed into by name and the window's
    // member are proved to be one widget.
    EXPECT_EQ(fx.f->Text39, fx.f->control<QLineEdit>("Text39"));
    EXPECT_EQ(fx.f->Text37, fx.f->control<QLineEdit>("Text37"));
    EXPECT_EQ(fx.f->Text38, fx.f->control<QLineEdit>("Text38"));
}

TEST(ClosedLoopPanel, EveryButtonSendsItsFrame)
{
    // Default frames are address 01, function code, length, then the value big-endian: Text35's
    // 4096 is 00 00 10 00, Text36's 2048 is 00 00 08 00 and Text21's 1000 is 00 00 03 E8. Cases
    // with the fourth field set spell out no CRC bytes. In ASCII the LRC is the two's complement
    // of the byte sum: 01+60+00 is 61, giving 9F. "Modbus RTU " with a trailing space already
    // yields ASCII framing.
    RunButtonCases({
        {"Command108", {}, H("01 5E 01 00 "), true},
        {"Command56", {}, H("01 5E 01 01 A0 5A ")},
        {"Command63", {}, H("01 5F 04 00 00 00 01 37 6F ")},
        {"Command9", {}, H("01 60 00 08 00 ")},
        {"Command71", {}, H("01 61 04 00 00 00 01 "), true},
        {"Command72", {}, H("01 62 00 "), true},
        {"Command73", {}, H("01 5D 01 00 91 9A ")},
        {"Command50", {}, H("01 5C 01 00 "), true},
        {"Command4", {}, H("01 55 04 00 00 10 00 FB C5 ")},
        {"Command107", {}, H("01 56 04 00 00 08 00 F1 F6 ")},
        {"Command35", {}, H("01 57 04 00 00 03 E8 F7 59 ")},
        {"Command46", {}, H("01 58 00 1B C0 ")},
        {"Command48", {}, H("01 59 00 1A 50 ")},
        {"Command47", {}, H("01 5A 00 1A A0 ")},
        {"Command49", {}, H("01 5B 00 1B 30 ")},
        // ASCII framing: colon, digit pairs, LRC, CR LF.
        {"Command9", {{"Combo7", "Modbus ASC"}}, Ascii(":0160009F\r\n")},
        {"Command46", {{"Combo7", "Modbus ASC"}}, Ascii(":015800A7\r\n")},
        {"Command4", {{"Combo7", "Modbus RTU "}}, Ascii(":0155040000100096\r\n")},
    });
}

TEST(ClosedLoopPanel, TypedValuesAndWhatDoesNotFit)
{
    // An empty expectation means nothing is sent. Gear values are 32-bit two's complement, so -3
    // becomes FF FF FF FD, and one past 2147483647 is refused. Decimals round to even, so 3.5
    // gives 4 and both 1.5 and 2.5 give 2. Spaces are dropped, so "1 000" is 1000. "&HFFFF" sends
    // FF FF FF FF while "&H10000" sends 65536. Direction codes must fit one byte: "100" is
    // refused, and "x" becomes 00. The address Text23 reads "FF" as 0 unless it has &H. Values
    // that round to 256 or fall below 0 send nothing.
    RunButtonCases({
        // Gear values: the whole 32-bit range, zero and negative as typed.
        {"Command63", {{"Text4", "-3"}}, H("01 5F 04 FF FF FF FD "), true},
        {"Command71", {{"Text39", "0"}}, H("01 61 04 00 00 00 00 "), true},
        {"Command63", {{"Text4", "2147483647"}}, H("01 5F 04 7F FF FF FF "), true},
        {"Command63", {{"Text4", "2147483648"}}, QString()},
        {"Command71", {{"Text39", "-2147483649"}}, QString()},
        {"Command63", {{"Text4", "3.5"}}, H("01 5F 04 00 00 00 04 "), true},
        {"Command63", {{"Text4", "1 000"}}, H("01 5F 04 00 00 03 E8 "), true},
        {"Command63", {{"Text4", ""}}, H("01 5F 04 00 00 00 00 "), true},
        {"Command63", {{"Text4", "&HFFFF"}}, H("01 5F 04 FF FF FF FF "), true},
        {"Command63", {{"Text4", "&H10000"}}, H("01 5F 04 00 01 00 00 "), true},
        // Direction codes are read as hexadecimal.
        {"Command73", {{"Combo11", "A"}}, H("01 5D 01 0A "), true},
        {"Command73", {{"Combo11", "10"}}, H("01 5D 01 10 "), true},
        {"Command73", {{"Combo11", "1"}}, H("01 5D 01 01 "), true},
        {"Command50", {{"Combo12", "x"}}, H("01 5C 01 00 "), true},
        {"Command73", {{"Combo11", "100"}}, QString()},
        {"Command50", {{"Combo12", "FFFF"}}, QString()},
        // Moves.
        {"Command35", {{"Text21", "-1000"}}, H("01 57 04 FF FF FC 18 "), true},
        {"Command4", {{"Text35", "abc"}}, H("01 55 04 00 00 00 00 "), true},
        {"Command107", {{"Text36", "4294967296"}}, QString()},
        // The operating address.
        {"Command46", {{"Text23", "10"}}, H("0A 58 00 "), true},
        {"Command46", {{"Text23", "&H10"}}, H("10 58 00 "), true},
        {"Command46", {{"Text23", "FF"}}, H("00 58 00 "), true},
        {"Command46", {{"Text23", "1.5"}}, H("02 58 00 "), true},
        {"Command46", {{"Text23", "2.5"}}, H("02 58 00 "), true},
        {"Command48", {{"Text23", "255.5"}}, QString()},
        {"Command108", {{"Text23", "256"}}, QString()},
        {"Command49", {{"Text23", "-1"}}, QString()},
    });
}

TEST(ClosedLoopPanel, QueriesAndClearsSelectReadMovesAndSettingsSelectWrite)
{
    // Queries, and the two "0" buttons that clear positions, switch the option to Option3. Setters
    // and moves switch it to Option4.
    const char* reads[] = {"Command9", "Command72", "Command46", "Command47", "Command48", "Command49"};
    const char* writes[] = {"Command108", "Command56", "Command63", "Command71", "Command73", "Command50",
                            "Command4", "Command107", "Command35"};
    ConsoleFixture fx;
    for (const char* b : reads) {
        fx.f->Option4->setChecked(true);
        fx.click(QLatin1String(b));
        EXPECT_TRUE(fx.f->Option3->isChecked()) << b;
    }
    for (const char* b : writes) {
        fx.f->Option3->setChecked(true);
        fx.click(QLatin1String(b));
        EXPECT_TRUE(fx.f->Option4->isChecked()) << b;
    }
    // A refused click keeps the option it selected.
    fx.type("Text4", "2147483648");
    fx.f->Option3->setChecked(true);
    // Text4 is out of range here, so nothing is sent, yet Option4 still ends up checked: the
    // option switches before the value is judged.
    fx.click("Command63");
    EXPECT_TRUE(fx.f->Option4->isChecked());
}

// The capture tail writes code, length and data, whatever the framing; the
// list tail adds the whole frame and still sends it.
TEST(ClosedLoopPanel, CaptureAndListTails)
{
    // Both framings leave the same capture in Text31: function code, length and data, with no
    // address and no CRC. The flag drops back to 0 and nothing reaches the line.
    for (const char* framing : {"Modbus RTU", "Modbus ASC"}) {
        ConsoleFixture fx;
        fx.type("Combo7", QString::fromLatin1(framing));
        fx.f->IoReplaceFlag = -1;
        fx.click("Command108");
        EXPECT_EQ(fx.text("Text31"), QStringLiteral("5E 01 00 ")) << framing;
        EXPECT_EQ(fx.f->IoReplaceFlag, 0);
        EXPECT_TRUE(fx.sentHexLines().isEmpty()) << framing;
    }

    ConsoleFixture fx;
    // Capture comes first and ends the click: the list flag waits.
    fx.f->IoReplaceFlag = -1;
    fx.f->AddToListFlag = -1;
    fx.click("Command4");
    EXPECT_EQ(fx.text("Text31"), QStringLiteral("55 04 00 00 10 00 "));
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    EXPECT_TRUE(fx.listLines().isEmpty());
    // Command63 has no capture tail: it consumes the list flag and sends.
    fx.f->IoReplaceFlag = -1;
    // The capture flag is set again, but Command63 ignores it; the -1 left after the click shows
    // the flag is not consumed.
    fx.click("Command63");
    EXPECT_EQ(fx.listLines(), QStringList{QStringLiteral("01 5F 04 00 00 00 01 37 6F ")});
    EXPECT_EQ(fx.f->AddToListFlag, 0);
    EXPECT_EQ(fx.f->IoReplaceFlag, -1);
    EXPECT_EQ(fx.sentHexLines(), QStringList{QStringLiteral("01 5F 04 00 00 00 01 37 6F ")});
    // A second click only sends.
    fx.click("Command63");
    // The list flag went back to 0 on the first click, so the second click adds no list line and
    // only sends.
    EXPECT_EQ(fx.listLines().size(), 1);
    EXPECT_EQ(fx.sentHexLines().size(), 2);
}

TEST(ClosedLoopPanel, RepliesFillTheirBoxes)
{
    struct Case {
        Bytes reply;
        bool withCrc;
        const char* box;
        const char* shown;   // nullptr: the box keeps what it had
        const char* line;    // the description line the receive log gains
    };
    // Values are 4 bytes big-endian and signed. Positive values are shown with a leading space and
    // negative ones with a minus sign: 00 01 00 00 shows " 65536" and 80 00 00 00 shows
    // "-2147483648". Code 64 fills Text40. A length byte below 4, or a frame without its CRC,
    // leaves the box alone.
    const Case cases[] = {
        {{0x01, 0x60, 0x04, 0x00, 0x00, 0x00, 0x03}, true, "Text4", " 3", "查询闭环齿轮分子:"},
        {{0x01, 0x62, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}, true, "Text39", "-2", "查询闭环齿轮分母:"},
        {{0x01, 0x60, 0x04, 0x80, 0x00, 0x00, 0x00}, true, "Text4", "-2147483648", "查询闭环齿轮分子:"},
        {{0x01, 0x58, 0x04, 0xFF, 0xFF, 0xFF, 0x9C}, true, "Text37", "-100", "查询闭环绝对位置:"},
        {{0x01, 0x5A, 0x04, 0x00, 0x01, 0x00, 0x00}, true, "Text38", " 65536", "查询闭环相对位置:"},
        {{0x01, 0x5A, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}, true, "Text38", " 2147483647", "查询闭环相对位置:"},
        {{0x01, 0x64, 0x04, 0x05, 0x00, 0x00, 0x00}, true, "Text40", " 5", "查询闭环错误代码:"},
        // Too short for a value: the line, but the box stays.
        {{0x01, 0x64, 0x01, 0x05}, true, "Text40", nullptr, "查询闭环错误代码:"},
        {{0x01, 0x60, 0x00}, true, "Text4", nullptr, "查询闭环齿轮分子:"},
        {{0x01, 0x58, 0x04, 0x00, 0x00, 0x00, 0x07}, false, "Text37", nullptr, "查询闭环绝对位置:"},
    };
    for (const Case& c : cases) {
        ConsoleFixture fx;
        const QString box = QLatin1String(c.box);
        // The text is taken before the reply so that a case with no shown value can prove the box
        // kept it.
        const QString before = fx.text(box);
        Reply(fx, c.reply, c.withCrc);
        EXPECT_EQ(fx.text(box), c.shown ? QString::fromUtf8(c.shown) : before) << c.box;
        // The receive log gains its description line even when the box is left unchanged.
        EXPECT_TRUE(fx.f->RichTextBox1->text().contains(QString::fromUtf8(c.line))) << c.line;
    }
}

TEST(ClosedLoopPanel, ReadBackValueIsWhatTheNextSetSends)
{
    ConsoleFixture fx;
    Reply(fx, {0x01, 0x60, 0x04, 0x00, 0x00, 0x01, 0x00});
    // The leading space the reply adds is harmless: the next set still reads the box as 256.
    ASSERT_EQ(fx.text("Text4"), QStringLiteral(" 256"));
    fx.click("Command63");
    // The expected line is built with RtuFrame, so it includes the two CRC bytes.
    EXPECT_EQ(fx.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x5F, 0x04, 0x00, 0x00, 0x01, 0x00})));

    // Clearing a position changes no box; the next query shows the drive's value.
    Reply(fx, {0x01, 0x58, 0x04, 0x00, 0x00, 0x00, 0x2A});
    // Command48 clears the absolute position on the drive only. Text37 keeps 42 until a query
    // reply brings the new value.
    fx.click("Command48");
    EXPECT_EQ(fx.text("Text37"), QStringLiteral(" 42"));
    Reply(fx, {0x01, 0x58, 0x04, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(fx.text("Text37"), QStringLiteral(" 0"));
}

} // namespace
} // namespace koriva
