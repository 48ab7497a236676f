// Frame2: motion parameters (set / read back) and the status and position
// queries, driven through the window as a user would.
#include "common/hextext.h"
#include "console/window/frmmain.h"
#include "platform/lamp.h"
#include "support/console_fixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace koriva {
namespace {

using test::ConsoleFixture;

using test::Ascii;

// Parses a hex text into Bytes for handing to CommRec.
Bytes FromHex(const char* hex)
{
    return ParseHexText(QString::fromLatin1(hex));
}

struct Case {
    const char* button;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* sent;   // HexLine of the frame; "" when nothing may be sent
};

// Unlike the motion-panel runner, every case here compares the whole frame. A sent frame must also
// come with no dialog at all.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        ConsoleFixture fx;
        for (const auto& [box, text] : c.typed)
            fx.type(QString::fromUtf8(box), QString::fromUtf8(text));
        fx.click(QString::fromLatin1(c.button));
        const QString want = QString::fromLatin1(c.sent);
        if (want.isEmpty()) {
            EXPECT_TRUE(fx.sentHexLines().isEmpty()) << c.button;
            EXPECT_EQ(fx.dialogs->shown.size(), 1) << c.button << ": the user is told the value does not fit";
        } else {
            EXPECT_EQ(fx.lastSentHex(), want) << c.button;
            EXPECT_EQ(fx.sentHexLines().size(), 1) << c.button;
            EXPECT_TRUE(fx.dialogs->shown.isEmpty()) << c.button;
        }
    }
}

// Setting buttons send their box value in four bytes, for example 00 00 00 64 for Text12's 100.
// Query buttons send an empty request: address, code, 00 and the CRC. Text23 follows the same
// typed-number rule as the value boxes, so "&H10" addresses device 10 hex, and 300, which exceeds
// a byte, is refused.
TEST(ParamsPanel, EveryButtonSendsItsRtuFrame)
{
    RunCases({
        {"Command17", {}, "01 25 04 00 00 00 64 FC DE "},
        {"Command24", {}, "01 27 04 00 00 27 10 E6 EB "},
        {"Command25", {}, "01 29 04 00 00 03 E8 FD 47 "},
        {"Command26", {}, "01 2B 04 00 00 27 10 E6 27 "},
        {"Command27", {}, "01 2D 04 00 00 27 10 E6 41 "},
        {"Command64", {}, "01 2F 04 00 00 27 10 E7 A3 "},
        {"Command57", {}, "01 26 00 3A 60 "},
        {"Command58", {}, "01 28 00 3E 00 "},
        {"Command59", {}, "01 2A 00 3F 60 "},
        {"Command60", {}, "01 2C 00 3C C0 "},
        {"Command61", {}, "01 2E 00 3D A0 "},
        {"Command62", {}, "01 30 00 34 00 "},
        {"Command116", {}, "01 69 00 0E 50 "},
        {"Command28", {}, "01 36 00 37 A0 "},
        {"Command30", {}, "01 37 00 36 30 "},
        {"Command66", {}, "01 38 00 33 C0 "},
        {"Command31", {}, "01 39 00 32 50 "},
        {"Command67", {}, "01 3A 00 32 A0 "},
        {"Command29", {}, "01 3B 00 33 30 "},
        {"Command94", {}, "01 42 00 10 A0 "},
        // Operating address read by the typed-number rule.
        {"Command29", {{"Text23", "300"}}, ""},
        {"Command57", {{"Text23", "&H10"}}, "10 26 00 6A 65 "},
    });
}

// Only the exact text "Modbus RTU" selects RTU, so a lowercase or space-padded variant gives
// ASCII. The first frame spells ":0125040000006472" and CR LF. 72 is the LRC: 01+25+04+64 = 8E,
// and its two's complement is 72.
TEST(ParamsPanel, AsciiFramingForAnyOtherFramingText)
{
    RunCases({
        {"Command17", {{"Combo7", "Modbus ASC"}}, "3A 30 31 32 35 30 34 30 30 30 30 30 30 36 34 37 32 0D 0A "},
        {"Command57", {{"Combo7", "Modbus rtu"}}, "3A 30 31 32 36 30 30 44 39 0D 0A "},
        {"Command29", {{"Combo7", "Modbus RTU "}}, "3A 30 31 33 42 30 30 43 34 0D 0A "},
    });
}

TEST(ParamsPanel, TypedParameterTextsAndTheBytesSent)
{
    struct Typed {
        const char* text;
        const char* data;   // "" when refused
    };
    // These rules show through Text16 and Command27. Halves round to even: 2.5 gives 2, 3.5 gives
    // 4, and -2.5 gives -2 (FF FF FF FE). An empty or non-numeric text gives 0. Reading stops at a
    // comma ("1,000" gives 1) and at letters ("12abc" gives 0C), but skips spaces ("1 000" gives
    // 03 E8). "&H64" reads as hex 100, and only the signed 32-bit range is accepted.
    const Typed cases[] = {
        {"100", "00 00 00 64 "},         {"-1", "FF FF FF FF "},         {"-100", "FF FF FF 9C "},
        {"2147483647", "7F FF FF FF "},  {"-2147483648", "80 00 00 00 "}, {"2147483648", ""},
        {"-2147483649", ""},             {"2.5", "00 00 00 02 "},          {"3.5", "00 00 00 04 "},
        {"-2.5", "FF FF FF FE "},        {"0.5", "00 00 00 00 "},          {"", "00 00 00 00 "},
        {"abc", "00 00 00 00 "},         {"1,000", "00 00 00 01 "},        {"1 000", "00 00 03 E8 "},
        {"12abc", "00 00 00 0C "},       {"&H64", "00 00 00 64 "},
    };
    for (const Typed& c : cases) {
        ConsoleFixture fx;
        fx.type("Text16", QString::fromUtf8(c.text));
        fx.click("Command27");
        const QString data = QString::fromLatin1(c.data);
        if (data.isEmpty()) {
            EXPECT_TRUE(fx.sentHexLines().isEmpty()) << c.text;
            // A refused value still leaves Option4 checked, because the option is set before the
            // value is read.
            EXPECT_TRUE(fx.f->Option4->isChecked()) << "the option is selected before the value is read";
        } else {
            // address, code, length, data, then two CRC bytes
            EXPECT_TRUE(fx.lastSentHex().startsWith(QStringLiteral("01 2D 04 ") + data)) << c.text << " -> "
                                                                                         << fx.lastSentHex().toStdString();
            // Address, code, length, four data bytes and two CRC bytes make nine bytes of three
            // characters each.
            EXPECT_EQ(fx.lastSentHex().size(), 9 * 3) << c.text;
        }
        EXPECT_EQ(fx.text("Text16"), QString::fromUtf8(c.text)) << "a click never changes its input box";
    }
}

// Command30 checks Option3 before its address 300 is refused. Only Command17's frame is on the
// wire, the list stays empty, and AddToListFlag stays -1 until Command31 takes it and resets it.
TEST(ParamsPanel, RefusedAddressKeepsTheFlagAndTheNextClickWorks)
{
    ConsoleFixture fx;
    fx.click("Command17");
    EXPECT_TRUE(fx.f->Option4->isChecked());
    fx.type("Text23", "300");
    fx.f->AddToListFlag = -1;
    fx.click("Command30");
    EXPECT_TRUE(fx.f->Option3->isChecked()) << "selected before the address is refused";
    EXPECT_EQ(fx.sentHexLines().size(), 1);
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    EXPECT_TRUE(fx.listLines().isEmpty());
    ASSERT_EQ(fx.dialogs->shown.size(), 1);

    fx.type("Text23", "1");
    fx.click("Command31");
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 39 00 32 50 "));
    EXPECT_EQ(fx.listLines(), QStringList{QStringLiteral("01 39 00 32 50 ")}) << "the flag is used by the next request";
    EXPECT_EQ(fx.f->AddToListFlag, 0);
}

TEST(ParamsPanel, ListTailAddsTheWholeFrameAndStillSends)
{
    ConsoleFixture fx;
    fx.f->AddToListFlag = -1;
    fx.f->IoReplaceFlag = -1;
    // Command30 has a list tail but no capture tail, so the armed IoReplaceFlag survives the
    // click.
    fx.click("Command30");
    EXPECT_EQ(fx.listLines(), QStringList{QStringLiteral("01 37 00 36 30 ")});
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 37 00 36 30 "));
    EXPECT_EQ(fx.f->IoReplaceFlag, -1) << "these buttons have no capture tail";

    // In ASCII framing the list line holds the ASCII frame, not the RTU bytes.
    fx.type("Combo7", "Modbus ASC");
    fx.f->AddToListFlag = -1;
    fx.click("Command17");
    ASSERT_EQ(fx.listLines().size(), 2);
    EXPECT_EQ(fx.listLines().at(1), Ascii(":0125040000006472\r\n"));
    EXPECT_EQ(fx.sentHexLines().size(), 2);

    // Command17 reset the flag to 0, so this plain click sends without appending.
    fx.click("Command57");
    EXPECT_EQ(fx.listLines().size(), 2) << "a plain click adds nothing";
}

TEST(ParamsPanel, CaptionsTooltipsAndInitialTexts)
{
    ConsoleFixture fx;
    const std::pair<const char*, const char*> texts[] = {
        {"Command17", "初速度"},   {"Command24", "最大速度"}, {"Command25", "末速度"},  {"Command26", "加速度"},
        {"Command27", "减速度"},   {"Command64", "归零速度"}, {"Text12", "100"},        {"Text13", "10000"},
        {"Text14", "1000"},        {"Text15", "10000"},       {"Text16", "10000"},      {"Text29", "10000"},
        {"Text27", "0"},           {"Text26", "0"},           {"Text25", "0"},          {"Text24", "0"},
        {"Text6", "0"},            {"Text28", "0"},           {"Command116", "转速查询"}, {"Command28", "脉冲速度"},
        {"Command30", "绝对位置"}, {"Command31", "相对位置"}, {"Command29", "运动状态"}, {"Command94", "查询IN"},
        {"Command66", "0"},        {"Command67", "0"},        {"Text20", "0"},          {"Text17", "0"},
        {"Text18", "0"},           {"Text19", "0"},           {"Label41", "停止左限右限零点"},
        {"Label63", "IN1 IN2 IN3 IN4 IN5"}, {"Label1", "转/分         脉冲/秒"},
        {"Label7", "新设值      查询值             运动相关查询"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(fx.text(QString::fromLatin1(name)), QString::fromUtf8(text)) << name;

    for (const char* q : {"Command57", "Command58", "Command59", "Command60", "Command61", "Command62"}) {
        auto* b = fx.f->control<QPushButton>(QString::fromLatin1(q));
        ASSERT_NE(b, nullptr) << q;
        EXPECT_EQ(b->text(), QStringLiteral("?"));
        EXPECT_EQ(b->toolTip(), QStringLiteral("查询设定值"));
        // The query buttons and the read-back boxes below share the light green 192, 255, 192.
        EXPECT_EQ(b->palette().color(QPalette::Button), QColor(192, 255, 192)) << q;
    }
    for (const char* t : {"Text27", "Text26", "Text25", "Text24", "Text6", "Text28"})
        EXPECT_EQ(fx.f->control<QLineEdit>(QString::fromLatin1(t))->palette().color(QPalette::Base), QColor(192, 255, 192)) << t;
    for (const char* a : {"Command115", "Command43", "Command51", "Command52", "Command53", "Command69", "Command70", "Command99"}) {
        auto* b = fx.f->control<QPushButton>(QString::fromLatin1(a));
        ASSERT_NE(b, nullptr) << a;
        EXPECT_EQ(b->text(), QStringLiteral(">"));
        EXPECT_EQ(b->toolTip(), QStringLiteral("加入高级命令"));
    }
    EXPECT_EQ(fx.f->control<QPushButton>("Command66")->toolTip(), QStringLiteral("清零"));
    EXPECT_EQ(fx.f->control<QPushButton>("Command67")->toolTip(), QStringLiteral("清零"));

    // Shape1 starts in the window-text colour and Shape2 to Shape9 start black.
    EXPECT_EQ(fx.f->control<Lamp>("Shape1")->colour(), kWindowTextColour);
    for (int i = 2; i <= 9; ++i)
        EXPECT_EQ(fx.f->control<Lamp>(QStringLiteral("Shape%1").arg(i))->colour(), kBlackColour) << i;
}

// Each lamp stands centred over its word of the legend under the lamps, in
// the order the legend names them.
TEST(ParamsPanel, LampsStandOverTheirLegendWords)
{
    ConsoleFixture fx;
    // The window is sized, shown and given an event pass, so the layout sets real positions before
    // any coordinates are mapped.
    fx.f->resize(1366, 740);
    fx.f->show();
    QApplication::processEvents();

    // Maps the lamp's centre through global coordinates into the label's coordinates and returns
    // its x.
    auto centreIn = [](QWidget* lamp, QWidget* label) {
        return label->mapFromGlobal(lamp->mapToGlobal(lamp->rect().center())).x();
    };
    auto check = [&](const char* labelName, const std::vector<std::pair<const char*, QString>>& lampWords) {
        auto* label = fx.f->control<QLabel>(QString::fromLatin1(labelName));
        ASSERT_NE(label, nullptr);
        const QFontMetrics fm = label->fontMetrics();
        QString before;
        for (const auto& [lampName, word] : lampWords) {
            const QString caption = label->text();
            const qsizetype at = caption.indexOf(word);
            ASSERT_GE(at, 0);
            // The word's span is measured from the label's left edge using font advance widths.
            const int left = fm.horizontalAdvance(caption.left(at));
            const int right = left + fm.horizontalAdvance(word);
            const int x = centreIn(fx.f->control<QWidget>(QString::fromLatin1(lampName)), label);
            EXPECT_NEAR(x, (left + right) / 2, 2) << lampName << " over " << word.toStdString();
            auto* lamp = fx.f->control<QWidget>(QString::fromLatin1(lampName));
            // The lamp's bottom edge must map to y ≤ 0 in the label, so the lamp sits wholly above
            // the legend.
            EXPECT_LE(label->mapFromGlobal(lamp->mapToGlobal(QPoint(0, lamp->height()))).y(), 0)
                << lampName << " stands over the legend";
        }
    };
    // Under Label41 the lamps run Shape1, Shape2, Shape4, Shape3, not in numeric order.
    check("Label41", {{"Shape1", QStringLiteral("停止")}, {"Shape2", QStringLiteral("左限")},
                      {"Shape4", QStringLiteral("右限")}, {"Shape3", QStringLiteral("零点")}});
    check("Label63", {{"Shape5", QStringLiteral("IN1")}, {"Shape6", QStringLiteral("IN2")}, {"Shape7", QStringLiteral("IN3")},
                      {"Shape8", QStringLiteral("IN4")}, {"Shape9", QStringLiteral("IN5")}});
}

TEST(ParamsPanel, RepliesFillReadBackBoxesAndTurnLamps)
{
    ConsoleFixture fx;
    auto rec = [&](const char* hex) {
        const Bytes b = FromHex(hex);
        fx.f->CommRec(b, int(b.size()));
    };
    rec("01 26 04 00 00 00 64 00 00");   // start speed
    rec("01 2E 04 FF FF FF FF 00 00");   // deceleration, unsigned
    rec("01 37 04 FF FF FF FE 00 00");   // absolute position, signed
    rec("01 69 04 00 00 C3 50 00 00");   // 50000 hundredths of r/min
    rec("01 30 04 00 00 27 10");         // 7 bytes: too short, box unchanged
    // Non-negative values are written with a leading space and negative ones without. So 64 hex
    // shows as " 100", the 2E reply's FF FF FF FF as unsigned 4294967295, the 37 reply as signed
    // -2, and 50000 hundredths as " 500". The 7-byte reply leaves Text28 at "0".
    EXPECT_EQ(fx.text("Text27"), QStringLiteral(" 100"));
    EXPECT_EQ(fx.text("Text6"), QStringLiteral(" 4294967295"));
    EXPECT_EQ(fx.text("Text18"), QStringLiteral("-2"));
    EXPECT_EQ(fx.text("Text20"), QStringLiteral(" 500"));
    EXPECT_EQ(fx.text("Text28"), QStringLiteral("0"));

    // Motion state: moving, left limit set, zero point clear, right limit set.
    rec("01 3B 04 01 01 00 01 00 00");
    EXPECT_EQ(fx.f->control<Lamp>("Shape1")->colour(), kRedColour);
    EXPECT_EQ(fx.f->control<Lamp>("Shape2")->colour(), kWindowTextColour);
    EXPECT_EQ(fx.f->control<Lamp>("Shape3")->colour(), kRedColour);
    EXPECT_EQ(fx.f->control<Lamp>("Shape4")->colour(), kWindowTextColour);
    EXPECT_EQ(fx.text("Label41"), QStringLiteral("停止左限右限零点")) << "the network edition keeps its legend";

    // The 42 reply carries IN1..IN5 in five bytes. 01 gives the window-text colour (Shape5,
    // Shape7, Shape9) and 00 gives red (Shape6, Shape8).
    rec("01 42 05 01 00 01 00 01 00 00");
    for (int i = 5; i <= 9; ++i)
        EXPECT_EQ(fx.f->control<Lamp>(QStringLiteral("Shape%1").arg(i))->colour(), i % 2 ? kWindowTextColour : kRedColour) << i;
}

// In the serial edition, the 3B reply also rewrites the legend's first word. A first byte of 05
// shows 运动 with Shape1 red, and 00 restores 停止 with Shape1 in the window-text colour.
TEST(ParamsPanel, SerialEditionLegendFollowsTheMotor)
{
    ConsoleFixture fx(SerialCnEdition());
    const Bytes moving = FromHex("01 3B 04 05 00 00 00 00 00");
    fx.f->CommRec(moving, int(moving.size()));
    EXPECT_EQ(fx.text("Label41"), QStringLiteral("运动左限右限零点"));
    EXPECT_EQ(fx.f->control<Lamp>("Shape1")->colour(), kRedColour);
    const Bytes standing = FromHex("01 3B 04 00 00 00 00 00 00");
    fx.f->CommRec(standing, int(standing.size()));
    EXPECT_EQ(fx.text("Label41"), QStringLiteral("停止左限右限零点"));
    EXPECT_EQ(fx.f->control<Lamp>("Shape1")->colour(), kWindowTextColour);
}

} // namespace
} // namespace koriva
