// The DC drive setup tool's hand-written buttons and box rules on an open
// pseudo-terminal: the reply-mode and last-character toggles, hex to CAN,
// the refusals of typed values and list texts, the speed clamp as the user
// types, the raw-frame and checksum tools, and what a reply may change.
#include "common/colours.h"
#include "common/hextext.h"
#include "platform/lamp.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/dcdrive_fixture.h"
#include "support/ptypair.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

using DcControls = DcOnLine;

// onLine() is compared with the hex of what each click put on the line; every frame in this test
// carries code 0x51 with two option bytes.
TEST_F(DcControls, ReplyModeAndLastCharacterToggle)
{
    fx.click(QStringLiteral("Command111"));
    // The first click sends 80 in the first option byte and the caption turns to the other state's
    // text.
    EXPECT_EQ(onLine(), QStringLiteral("01 51 02 80 80 C8 9C"));
    EXPECT_EQ(fx.text("Command111"), QStringLiteral("通讯有返回"));
    fx.click(QStringLiteral("Command111"));
    // The second click sends 00 and the caption turns back.
    EXPECT_EQ(onLine(), QStringLiteral("01 51 02 00 80 A9 5C"));
    EXPECT_EQ(fx.text("Command111"), QStringLiteral("通讯不返回"));

    fx.click(QStringLiteral("Command78"));
    // Command78 sends 01 in the first option byte and sets LastChrModeFlag to -1.
    EXPECT_EQ(onLine(), QStringLiteral("01 51 02 01 80 A8 CC"));
    EXPECT_EQ(fx.text("Command78"), QStringLiteral("NoLast"));
    EXPECT_EQ(f.LastChrModeFlag, -1);
    // Each button sends its own option only.
    fx.click(QStringLiteral("Command111"));
    // The reply-mode button sends 80 without the 01 that Command78 set, so the two toggles never
    // merge their bytes.
    EXPECT_EQ(onLine(), QStringLiteral("01 51 02 80 80 C8 9C"));
    fx.click(QStringLiteral("Command78"));
    // Command78's second click sends 00 and brings the flag back to 0.
    EXPECT_EQ(onLine(), QStringLiteral("01 51 02 00 80 A9 5C"));
    EXPECT_EQ(fx.text("Command78"), QStringLiteral("LastChr"));
    EXPECT_EQ(f.LastChrModeFlag, 0);
    // The toggles leave Option3 selected.
    EXPECT_TRUE(f.Option3->isChecked());
}

TEST_F(DcControls, ToggleWithAValueThatDoesNotFitChangesNothing)
{
    // Neither goes to address 00 (every drive) nor with the parameter 00.
    for (const auto& [box, value] : {std::pair{"Text23", "300"}, std::pair{"Text40", "256"}}) {
        // Text23 "300" and Text40 "256" each need more than one byte.
        fx.type(QLatin1String(box), QLatin1String(value));
        for (const char* button : {"Command111", "Command78"}) {
            const QString caption = fx.text(QLatin1String(button));
            // Cleared before each click so each refusal must show exactly one dialog of its own.
            fx.dialogs->shown.clear();
            fx.click(QLatin1String(button));
            EXPECT_EQ(onLine(), QString()) << button << " " << box;
            EXPECT_EQ(fx.text(QLatin1String(button)), caption) << button << " " << box;
            // The flag stays 0: a refused click changes no state at all.
            EXPECT_EQ(f.LastChrModeFlag, 0) << button << " " << box;
            ASSERT_EQ(fx.dialogs->shown.size(), 1) << button << " " << box;
            EXPECT_EQ(fx.dialogs->shown[0].title, QStringLiteral("系统提示"));
        }
        // Valid address and parameter are put back so the next round tests its own box alone.
        fx.type(QStringLiteral("Text23"), QStringLiteral("1"));
        fx.type(QStringLiteral("Text40"), QStringLiteral("128"));
    }
    // Refusals write nothing to the send log.
    EXPECT_TRUE(f.RichTextBox2->text().isEmpty());
}

TEST_F(DcControls, LinkAndCanOptionsAndFactorySettings)
{
    struct Case {
        const char* button;
        const char* sent;
        // Tells which of the two options the button must leave selected.
        bool write;   // "写" selected
    };
    const Case cases[] = {
        {"Command102", "01 48 01 01 41 9E", false}, {"Command103", "01 48 01 00 80 5E", false},
        {"Command104", "01 49 01 01 10 5E", false}, {"Command105", "01 49 01 00 D1 9E", false},
        {"Command100", "01 4A 01 00 21 9E", false}, {"Command101", "01 4A 01 01 E0 5E", false},
        {"Command95", "01 4B 01 0C 70 5B", true},   {"Command96", "01 47 00 13 F0", false},
    };
    for (const Case& c : cases) {
        // Each selects its own option, whatever was selected before.
        (c.write ? f.Option3 : f.Option4)->setChecked(true);
        fx.click(QLatin1String(c.button));
        EXPECT_EQ(onLine(), QLatin1String(c.sent)) << c.button;
        // The opposite option was checked before the click, so this proves the button sets its
        // own.
        EXPECT_EQ(f.Option4->isChecked(), c.write) << c.button;
    }
    // Each sent entry starts with its SndAsc: line.
    EXPECT_TRUE(f.RichTextBox2->text().startsWith(QStringLiteral("SndAsc:")));
    // The factory-settings frame adds its description line, ended by a newline and then a carriage
    // return.
    EXPECT_TRUE(f.RichTextBox2->text().contains(QStringLiteral("出厂设置命令:\n\r")));
    fx.type(QStringLiteral("Combo9"), QStringLiteral("1M"));
    fx.click(QStringLiteral("Command95"));
    // With "1M" the rate byte is 01 where the default "100K" gave 0C.
    EXPECT_EQ(onLine(), QStringLiteral("01 4B 01 01 B1 9E"));
    fx.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    fx.click(QStringLiteral("Command100"));
    // Typing "Modbus ASC" into the editable selector switches these buttons to the ASCII frame.
    EXPECT_EQ(onLine(), Ascii(":014A0100B4\r\n").trimmed());
    // With an operating address that does not fit, none of them sends.
    fx.type(QStringLiteral("Combo7"), QStringLiteral("Modbus RTU"));
    fx.type(QStringLiteral("Text23"), QStringLiteral("300"));
    // Text23 "300" does not fit one byte, so every button refuses.
    for (const Case& c : cases)
        fx.click(QLatin1String(c.button));
    EXPECT_EQ(onLine(), QString());
    // One dialog per button, which also shows that none of the accepted clicks above showed any.
    EXPECT_EQ(fx.dialogs->shown.size(), int(std::size(cases)));
}

TEST_F(DcControls, HexToCan)
{
    fx.click(QStringLiteral("Command106"));
    // The default Text33 "01 02 03 04 05" goes out as length 05 then the five bytes.
    EXPECT_EQ(onLine(), QStringLiteral("01 4C 05 01 02 03 04 05 02 ED"));
    // The button selects Option4.
    EXPECT_TRUE(f.Option4->isChecked());
    fx.type(QStringLiteral("Text33"), QStringLiteral("1 2 3"));
    fx.click(QStringLiteral("Command106"));
    // "1 2 3" is read in digit pairs across the spaces: 12, then the lone 3 as 03.
    EXPECT_EQ(onLine(), QStringLiteral("01 4C 02 12 03 E2 31"));
    fx.type(QStringLiteral("Text33"), QStringLiteral("   "));
    fx.click(QStringLiteral("Command106"));
    // Only spaces give a zero-length frame, whereas an empty box sends nothing.
    EXPECT_EQ(onLine(), QStringLiteral("01 4C 00 14 C0"));
    fx.type(QStringLiteral("Text33"), QStringLiteral("01 02 03 04 05 06"));
    fx.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));   // still RTU
    fx.click(QStringLiteral("Command106"));
    // The ASCII selector is ignored here and only the first five of six bytes go out.
    EXPECT_EQ(onLine(), QStringLiteral("01 4C 05 01 02 03 04 05 02 ED"));
    fx.type(QStringLiteral("Text33"), QString());
    fx.click(QStringLiteral("Command106"));
    EXPECT_EQ(onLine(), QString());
    fx.type(QStringLiteral("Text33"), QStringLiteral("01"));
    fx.type(QStringLiteral("Text23"), QStringLiteral("300"));
    fx.click(QStringLiteral("Command106"));
    EXPECT_EQ(onLine(), QString());
    // Across the empty box and the address "300" one dialog appears in all.
    EXPECT_EQ(fx.dialogs->shown.size(), 1);
}

TEST_F(DcControls, RefusedTextsTellTheUserAndSendNothing)
{
    struct Case {
        const char* box;
        const char* text;
        const char* button;
    };
    // "ps1" and "PS1 " are refused where "PS1" is a list item, so list texts must match exactly,
    // case and spaces included.
    const Case cases[] = {
        {"Combo6", "115200", "Command16"}, {"Combo9", "100k", "Command95"}, {"Combo1", "", "Command17"},
        {"Combo5", "ps1", "Command18"},    {"Combo5", "PS1 ", "Command18"}, {"Text8", "-1", "Command17"},
        {"Text23", "300", "Command12"},    {"Text7", "256", "Command14"},
    };
    for (const Case& c : cases) {
        // The box's text is kept so it can be put back and later cases see the defaults.
        const QString old = fx.text(QLatin1String(c.box));
        fx.dialogs->shown.clear();
        fx.type(QLatin1String(c.box), QString::fromUtf8(c.text));
        fx.click(QLatin1String(c.button));
        EXPECT_EQ(onLine(), QString()) << c.button;
        ASSERT_EQ(fx.dialogs->shown.size(), 1) << c.button;
        EXPECT_EQ(fx.dialogs->shown[0].title, QStringLiteral("系统提示"));
        // Put back so each case has only one bad box.
        fx.type(QLatin1String(c.box), old);
    }
    // LSTAR and RSTAR with nothing picked; then picked.
    fx.dialogs->shown.clear();
    fx.click(QStringLiteral("Command4"));
    EXPECT_EQ(onLine(), QString());
    // Combo11 and Combo12 open with no item picked, so Command4 refuses until both have one.
    EXPECT_EQ(fx.dialogs->shown.size(), 1);
    f.control<QComboBox>("Combo11")->setCurrentIndex(0);
    f.control<QComboBox>("Combo12")->setCurrentIndex(0);
    fx.click(QStringLiteral("Command4"));
    // Index 0 in each list gives 01 01 in the frame.
    EXPECT_EQ(onLine(), QStringLiteral("01 33 04 01 01 00 00 AF FF"));
    // A stop is never refused.
    fx.type(QStringLiteral("Combo8"), QStringLiteral("?"));
    fx.click(QStringLiteral("Command20"));
    // The stop goes out as 00 even with "?" in Combo8.
    EXPECT_EQ(onLine(), QStringLiteral("01 3B 01 00 71 85"));
    EXPECT_TRUE(f.Option4->isChecked());
}

TEST_F(DcControls, CheckBoxColumnsOfThePsPage)
{
    // Check3 to Check7 feed Command35's five bytes.
    for (int i = 3; i <= 7; ++i)
        f.control<QCheckBox>(QStringLiteral("Check%1").arg(i))->setChecked(true);
    fx.click(QStringLiteral("Command35"));
    // Each checked box gives 01.
    EXPECT_EQ(onLine(), QStringLiteral("01 29 05 01 01 01 01 01 94 FC"));
    fx.click(QStringLiteral("Command43"));
    // Command43 sends 00 for five boxes that stay unchecked.
    EXPECT_EQ(onLine(), QStringLiteral("01 2B 05 00 00 00 00 00 1A 90"));
    f.control<QCheckBox>("Check13")->setChecked(true);
    f.control<QCheckBox>("Check14")->setChecked(true);
    fx.click(QStringLiteral("Command46"));
    // Check13 and Check14 give Command46's two bytes.
    EXPECT_EQ(onLine(), QStringLiteral("01 2D 02 01 01 71 3C"));
}

TEST_F(DcControls, SpeedBoxesHoldAtMostOneHundredAsTheUserTypes)
{
    auto* text26 = f.control<QLineEdit>("Text26");
    text26->clear();
    text26->setFocus();
    // Real keystrokes, so the clamp is seen on each edit and not only on send.
    QTest::keyClicks(text26, QStringLiteral("15"));
    EXPECT_EQ(text26->text(), QStringLiteral("15"));
    QTest::keyClicks(text26, QStringLiteral("0"));
    // The third key makes 150, which is clamped at once to 100.
    EXPECT_EQ(text26->text(), QStringLiteral("100"));
    fx.click(QStringLiteral("Command9"));
    // 0x64 is the clamped 100 and each 0x50 is 80, the opening value of the other speed boxes.
    EXPECT_EQ(onLine(), QStringLiteral("01 27 05 64 50 50 50 50 8A 75"));

    for (const char* name : {"Text8", "Text9", "Text10", "Text11", "Text19", "Text20", "Text22", "Text4", "Text6", "Text26",
                             "Text27", "Text28", "Text35", "Text36", "Text12", "Text13", "Text14", "Text15", "Text16",
                             "Text17", "Text18"}) {
        // A trailing letter still clamps to 100.
        fx.type(QLatin1String(name), QStringLiteral("200A"));
        EXPECT_EQ(fx.text(QLatin1String(name)), QStringLiteral("100")) << name;
        fx.type(QLatin1String(name), QStringLiteral("99.5"));
        // A fraction under the limit is kept as typed.
        EXPECT_EQ(fx.text(QLatin1String(name)), QStringLiteral("99.5")) << name;
    }
    // Address, base and parameter boxes have no clamp.
    for (const char* name : {"Text23", "Text7", "Text34", "Text40"}) {
        fx.type(QLatin1String(name), QStringLiteral("200"));
        EXPECT_EQ(fx.text(QLatin1String(name)), QStringLiteral("200")) << name;
    }
    fx.type(QStringLiteral("Text17"), QStringLiteral("-5"));
    // The clamp caps only from above; a negative value stays.
    EXPECT_EQ(fx.text("Text17"), QStringLiteral("-5"));
}

TEST_F(DcControls, RawFrameAndChecksumTools)
{
    // Check2 starts checked to show that the raw sender clears it.
    f.Check2->setChecked(true);
    fx.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    fx.click(QStringLiteral("Command11"));
    // Command11 sends Text1 with the two RTU bytes added and clears Check2.
    EXPECT_EQ(onLine(), QStringLiteral("01 20 00 39 C0"));
    EXPECT_FALSE(f.Check2->isChecked());
    fx.click(QStringLiteral("Command10"));
    // Command10 sends the same bytes in the ASCII frame.
    EXPECT_EQ(onLine(), Ascii(":012000DF\r\n").trimmed());
    fx.click(QStringLiteral("Command1"));
    // Command1 sends the bytes as typed with nothing added.
    EXPECT_EQ(onLine(), QStringLiteral("01 20 00"));
    fx.type(QStringLiteral("Text1"), QStringLiteral("1 2 3"));
    fx.click(QStringLiteral("Command11"));
    // The same digit pairing as elsewhere: "1 2 3" gives 12 03.
    EXPECT_EQ(onLine(), QStringLiteral("12 03 4D 11"));

    fx.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    fx.click(QStringLiteral("Command8"));
    // Command8 shows the two bytes that Command11 added, in the order they go out.
    EXPECT_EQ(fx.text("Text2"), QStringLiteral("39"));
    EXPECT_EQ(fx.text("Text3"), QStringLiteral("C0"));
    fx.click(QStringLiteral("Command2"));
    // Command2 shows the same two bytes swapped.
    EXPECT_EQ(fx.text("Text2"), QStringLiteral("C0"));
    EXPECT_EQ(fx.text("Text3"), QStringLiteral("39"));
    // No bytes: both checksum boxes empty, without a message.
    for (const char* typed : {"", "   "}) {
        fx.type(QStringLiteral("Text1"), QLatin1String(typed));
        fx.click(QStringLiteral("Command8"));
        EXPECT_TRUE(fx.text("Text2").isEmpty());
        EXPECT_TRUE(fx.text("Text3").isEmpty());
    }
    // Neither empty case shows a message.
    EXPECT_TRUE(fx.dialogs->shown.isEmpty());

    fx.type(QStringLiteral("Text5"), QStringLiteral("AB"));
    fx.click(QStringLiteral("Command37"));
    // Command37 sends the characters' own byte values.
    EXPECT_EQ(onLine(), QStringLiteral("41 42"));
    fx.click(QStringLiteral("Command5"));
    // Command5 writes that hex into Text1 with a trailing space.
    EXPECT_EQ(fx.text("Text1"), QStringLiteral("41 42 "));
    // A letter that code page 936 holds in two bytes is refused by name; one
    // it lacks goes out as its substitute "?".
    fx.type(QStringLiteral("Text5"), QStringLiteral("caf\u00E9"));
    fx.click(QStringLiteral("Command37"));
    EXPECT_EQ(onLine(), QString());
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    // The message names the character and the two bytes code page 936 gives it.
    EXPECT_EQ(fx.dialogs->shown[0].text, QStringLiteral("字符串中的“\u00E9”在代码页936中是双字节字符（A8 A6），无法逐字节发送，命令未发送。"));
    fx.dialogs->shown.clear();
    fx.type(QStringLiteral("Text5"), QStringLiteral("\u00F6"));
    fx.click(QStringLiteral("Command37"));
    // 3F is the "?".
    EXPECT_EQ(onLine(), QStringLiteral("3F"));

    fx.click(QStringLiteral("Command6"));
    // Command6 empties the send log and zeroes the send counter Label44.
    EXPECT_TRUE(f.RichTextBox2->text().isEmpty());
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("0"));
}

TEST_F(DcControls, RepliesOnlyWriteTheLogsAndTheLamps)
{
    // A reply code that the console decodes into Text40 leaves it alone here.
    f.CommRec({0x01, 0x64, 0x04, 0x07, 0x00, 0x00, 0x00, 0x00}, 8);
    // 128 is Text40's opening value, left as it was.
    EXPECT_EQ(fx.text("Text40"), QStringLiteral("128"));
    // Nor does a DC status reply write any box: only the lamps.
    f.CommRec({0x01, 0x42, 0x05, 0x01, 0x00, 0x01, 0x01, 0x00, 0x8E, 0x06}, 10);
    // Worked example: status bytes 01 00 01 01 00 give window text, red, window text, window text
    // and red on Shape5 to Shape9, so 01 shows the window-text colour and 00 red.
    const uint32_t lamps[] = {kWindowTextColour, kRedColour, kWindowTextColour, kWindowTextColour, kRedColour};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.control<Lamp>(QStringLiteral("Shape%1").arg(5 + i))->colour(), lamps[i]) << i;
    // Label45 counts received bytes: 8 from the first reply plus 10.
    EXPECT_EQ(fx.text("Label45"), QStringLiteral("18"));

    // The receive log empties beyond 10000 characters, with its counter.
    f.RichTextBox1->setText(QString(10001, QLatin1Char('x')));
    f.CommRec({0x01, 0x20, 0x00}, 3);
    // The old text is gone before the entry is added; RecAsc shows the bytes as characters, NUL
    // included.
    EXPECT_EQ(f.RichTextBox1->text(), QStringLiteral("RecAsc:\x01 ") + QChar(0) + QStringLiteral("\nRecHex:01 20 00 \n请求握手命令:\n\r"));
    // The counter restarts with the log, at this batch's 3 bytes.
    EXPECT_EQ(fx.text("Label45"), QStringLiteral("3"));
    // A count beyond the bytes handed over counts only those.
    f.CommRec({0x01, 0x02}, 40);
    // 3 plus the 2 bytes handed over, not 40.
    EXPECT_EQ(fx.text("Label45"), QStringLiteral("5"));

    fx.click(QStringLiteral("Command36"));
    // Command36 empties the receive log and zeroes Label45.
    EXPECT_TRUE(f.RichTextBox1->text().isEmpty());
    EXPECT_EQ(fx.text("Label45"), QStringLiteral("0"));
}

} // namespace
} // namespace koriva::test
