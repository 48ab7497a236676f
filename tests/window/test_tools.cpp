// The raw-frame and checksum tools and the ">" add-to-list buttons, on the
// network edition's window (not connected: the send log shows what was sent).
#include "console_fixture.h"

#include "console/panels/tools/addtolist.h"
#include "console/panels/tools/rawtools.h"
#include "platform/richlog.h"

#include <QCheckBox>
#include <QWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

const QString kSystemTitle = QStringLiteral("系统提示");

struct Tools : ConsoleFixture {
    // Presses a ">" button with the flag left as it is before.
    void add(const char* button) { click(QLatin1String(button)); }
};

TEST(RawTools, Controls)
{
    Tools t;
    struct Caption {
        const char* name;
        const char* text;
    };
    const Caption captions[] = {
        {"Command1", "发16进制"}, {"Command11", "发送RTU"}, {"Command10", "发送ASC"}, {"Command37", "发字符串"},
        {"Command8", "CRC-L/H"}, {"Command2", "CRC-H/L"}, {"Command5", "转16进制"},
        {"Command36", "清空接收内容"}, {"Command6", "清空发送内容"},
        {"Label4", "字符串：               16进制："},
    };
    for (const Caption& c : captions)
        EXPECT_EQ(t.text(QLatin1String(c.name)), QString::fromUtf8(c.text)) << c.name;
    for (const char* box : {"Text1", "Text5", "Text2", "Text3"}) {
        ASSERT_NE(t.f->control<QLineEdit>(QLatin1String(box)), nullptr) << box;
        EXPECT_TRUE(t.text(QLatin1String(box)).isEmpty()) << box;
    }
    // The tools sit in their own column of the console tab.
    EXPECT_TRUE(t.f->ToolsArea->isAncestorOf(t.f->control(QStringLiteral("Command1"))));
}

TEST(RawTools, HexSendTools)
{
    struct Case {
        const char* button;
        const char* sent;
    };
    const Case cases[] = {
        {"Command1", "01 20 00 "},
        {"Command11", "01 20 00 39 C0 "},
        {"Command10", "3A 30 31 32 30 30 30 44 46 0D 0A "},   // :012000DF CR LF
    };
    for (const Case& c : cases) {
        // Blanks anywhere: these three texts all read as 01 20 00.
        for (const char* typed : {"01 20 00", "0 12 00", "01200 "}) {
            Tools t;
            t.f->Check2->setChecked(true);
            t.type(QStringLiteral("Text1"), QLatin1String(typed));
            t.click(QLatin1String(c.button));
            EXPECT_EQ(t.lastSentHex(), QLatin1String(c.sent)) << c.button << " / " << typed;
            EXPECT_FALSE(t.f->Check2->isChecked()) << c.button;   // sent unrendered
            EXPECT_TRUE(t.listLines().isEmpty());
            EXPECT_TRUE(t.dialogs->shown.isEmpty());
        }
    }
    // An odd count of digits gets a "0" before the last one.
    Tools t;
    t.type(QStringLiteral("Text1"), QStringLiteral("123"));
    t.click(QStringLiteral("Command1"));
    EXPECT_EQ(t.lastSentHex(), QStringLiteral("12 03 "));
}

TEST(RawTools, HexSendToolsOnEmptyAndBlankText)
{
    for (const char* button : {"Command1", "Command11", "Command10"}) {
        Tools t;
        // Empty: nothing at all happens, not even a message.
        t.f->Check2->setChecked(true);
        t.click(QLatin1String(button));
        EXPECT_FALSE(t.f->Check2->isChecked());
        EXPECT_TRUE(t.sentHexLines().isEmpty());
        EXPECT_TRUE(t.dialogs->shown.isEmpty());

        // Only blanks: no bytes, the request is abandoned with a message.
        t.type(QStringLiteral("Text1"), QStringLiteral("   "));
        t.click(QLatin1String(button));
        EXPECT_TRUE(t.sentHexLines().isEmpty()) << button;
        EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
        ASSERT_EQ(t.dialogs->shown.size(), 1) << button;
        EXPECT_EQ(t.dialogs->shown[0].title, kSystemTitle);
    }
}

TEST(RawTools, StringTool)
{
    Tools t;
    t.f->Check2->setChecked(true);
    t.type(QStringLiteral("Text5"), QStringLiteral("AB\x01"));
    t.click(QStringLiteral("Command37"));
    EXPECT_EQ(t.lastSentHex(), QStringLiteral("41 42 01 "));
    EXPECT_FALSE(t.f->Check2->isChecked());

    // Empty: nothing sent.
    t.type(QStringLiteral("Text5"), QString());
    t.click(QStringLiteral("Command37"));
    EXPECT_EQ(t.sentHexLines().size(), 1);

    // A character that is no single byte: a message naming it and its
    // bytes, nothing sent.
    t.type(QStringLiteral("Text5"), QStringLiteral("A中"));
    t.click(QStringLiteral("Command37"));
    EXPECT_EQ(t.sentHexLines().size(), 1);
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.dialogs->shown[0].title, kSystemTitle);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("字符串中的“中”在代码页936中是双字节字符（D6 D0），无法逐字节发送，命令未发送。"));
    EXPECT_TRUE(t.listLines().isEmpty());
}

TEST(RawTools, StringToolTakesAFlagLeftSet)
{
    // A flag left set (no ">" button runs the string tool): the string tool
    // adds its text itself, also when the text cannot be sent.
    Tools t;
    t.f->AddToListFlag = -1;
    t.type(QStringLiteral("Text5"), QStringLiteral("Delay 500 中"));
    t.click(QStringLiteral("Command37"));
    EXPECT_EQ(t.f->AddToListFlag, 0);
    EXPECT_EQ(t.listLines(), QStringList{QStringLiteral("Delay 500 中")});
    EXPECT_TRUE(t.sentHexLines().isEmpty());
    EXPECT_EQ(t.dialogs->shown.size(), 1);
}

TEST(RawTools, Checksums)
{
    Tools t;
    t.type(QStringLiteral("Text1"), QStringLiteral("00 21 00"));
    t.click(QStringLiteral("Command8"));
    EXPECT_EQ(t.text(QStringLiteral("Text2")), QStringLiteral("69"));
    EXPECT_EQ(t.text(QStringLiteral("Text3")), QStringLiteral("90"));
    t.click(QStringLiteral("Command2"));
    EXPECT_EQ(t.text(QStringLiteral("Text2")), QStringLiteral("90"));
    EXPECT_EQ(t.text(QStringLiteral("Text3")), QStringLiteral("69"));

    // The checksum tools leave the PLC mode and the link alone.
    t.f->Check2->setChecked(true);
    t.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    t.click(QStringLiteral("Command8"));
    EXPECT_EQ(t.text(QStringLiteral("Text2")), QStringLiteral("39"));
    EXPECT_EQ(t.text(QStringLiteral("Text3")), QStringLiteral("C0"));
    EXPECT_TRUE(t.f->Check2->isChecked());
    EXPECT_TRUE(t.sentHexLines().isEmpty());

    // Empty or blank: a message; both boxes keep their texts, nothing is exchanged.
    for (const char* button : {"Command8", "Command2"}) {
        for (const char* typed : {"", "  "}) {
            t.dialogs->shown.clear();
            t.type(QStringLiteral("Text1"), QLatin1String(typed));
            t.click(QLatin1String(button));
            EXPECT_EQ(t.text(QStringLiteral("Text2")), QStringLiteral("39")) << button;
            EXPECT_EQ(t.text(QStringLiteral("Text3")), QStringLiteral("C0")) << button;
            ASSERT_EQ(t.dialogs->shown.size(), 1) << button;
            EXPECT_EQ(t.dialogs->shown[0].title, kSystemTitle);
        }
    }
}

TEST(RawTools, TextToHex)
{
    struct Case {
        QString typed;
        const char* hex;
        const char* sent;   // "发16进制" afterwards
    };
    const Case cases[] = {
        {QStringLiteral("AB"), "41 42 ", "41 42 "},
        {QStringLiteral("\t0"), "9 30 ", "93 00 "},   // no leading zero: sent as read back
        {QStringLiteral("中A"), "D6D0 41 ", "D6 D0 41 "},
    };
    for (const Case& c : cases) {
        Tools t;
        t.type(QStringLiteral("Text1"), QStringLiteral("FF"));
        t.type(QStringLiteral("Text5"), c.typed);
        t.click(QStringLiteral("Command5"));
        EXPECT_EQ(t.text(QStringLiteral("Text1")), QLatin1String(c.hex));
        EXPECT_TRUE(t.sentHexLines().isEmpty());
        t.click(QStringLiteral("Command1"));
        EXPECT_EQ(t.lastSentHex(), QLatin1String(c.sent));
    }
}

TEST(RawTools, ClearLogs)
{
    Tools t;
    t.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    t.click(QStringLiteral("Command11"));
    t.f->CommRec(Bytes{0x01, 0x20, 0x00, 0x39, 0xC0}, 5);
    ASSERT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("5"));
    ASSERT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("5"));

    t.click(QStringLiteral("Command6"));
    EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
    EXPECT_FALSE(t.f->RichTextBox1->text().isEmpty());
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("5"));

    t.click(QStringLiteral("Command36"));
    EXPECT_TRUE(t.f->RichTextBox1->text().isEmpty());
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("0"));

    // Already empty: the counters still become "0".
    t.f->Label44->setText(QStringLiteral("7"));
    t.f->Label45->setText(QStringLiteral("8"));
    t.click(QStringLiteral("Command6"));
    t.click(QStringLiteral("Command36"));
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("0"));
}

// ---------------------------------------------------------------- ">" buttons

TEST(AddToList, EveryButtonRecordsWhatItsTargetSent)
{
    const auto buttons = AddToListButtons();
    ASSERT_EQ(buttons.size(), 19u);
    Tools t;
    t.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    int lines = 0;
    for (const AddToListButton& b : buttons) {
        const QString name = QLatin1String(b.button);
        auto* button = t.f->control<QPushButton>(name);
        ASSERT_NE(button, nullptr) << b.button;
        EXPECT_EQ(button->text(), QStringLiteral(">")) << b.button;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip)) << b.button;
        ASSERT_NE(t.f->control<QPushButton>(QLatin1String(b.target)), nullptr) << b.target;

        const int sentBefore = int(t.sentHexLines().size());
        t.click(name);
        ASSERT_EQ(t.sentHexLines().size(), sentBefore + 1) << b.button;
        ASSERT_EQ(t.listLines().size(), ++lines) << b.button;
        EXPECT_EQ(t.listLines().last(), t.lastSentHex()) << b.button;
        EXPECT_EQ(t.f->AddToListFlag, 0) << b.button;
    }
    const QString tip = QStringLiteral("添加高级命令");
    for (const char* tool : {"Command79", "Command77", "Command80"})
        EXPECT_EQ(t.f->control<QPushButton>(QLatin1String(tool))->toolTip(), tip);
}

TEST(AddToList, MotionStateInBothFramings)
{
    Tools t;
    t.type(QStringLiteral("Text23"), QStringLiteral("1"));
    t.click(QStringLiteral("Command43"));
    EXPECT_EQ(t.lastSentHex(), QStringLiteral("01 3B 00 33 30 "));
    EXPECT_EQ(t.listLines(), QStringList{QStringLiteral("01 3B 00 33 30 ")});

    t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    t.click(QStringLiteral("Command43"));
    ASSERT_EQ(t.listLines().size(), 2);
    const QString ascii = t.listLines().last();
    EXPECT_TRUE(ascii.startsWith(QStringLiteral("3A 30 31 33 42 30 30 "))) << ascii.toStdString();
    EXPECT_TRUE(ascii.endsWith(QStringLiteral(" 0D 0A "))) << ascii.toStdString();
}

TEST(AddToList, ToolTargets)
{
    struct Case {
        const char* button;
        const char* line;
    };
    const Case cases[] = {
        {"Command80", "01 20 00 39 C0 "},
        {"Command77", "3A 30 31 32 30 30 30 44 46 0D 0A "},
        {"Command79", "01 20 00 "},
    };
    for (const Case& c : cases) {
        Tools t;
        t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));   // the tools frame by themselves
        t.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
        t.click(QLatin1String(c.button));
        EXPECT_EQ(t.listLines(), QStringList{QLatin1String(c.line)}) << c.button;
        EXPECT_EQ(t.lastSentHex(), QLatin1String(c.line)) << c.button;
    }
}

TEST(AddToList, EmptyHexBoxClearsTheFlag)
{
    // Nothing typed, nothing sent, nothing recorded: neither now nor for the
    // next, unrelated request.
    for (const char* add : {"Command79", "Command80", "Command77"}) {
        Tools t;
        t.click(QLatin1String(add));
        EXPECT_TRUE(t.listLines().isEmpty()) << add;
        EXPECT_TRUE(t.sentHexLines().isEmpty()) << add;
        EXPECT_TRUE(t.dialogs->shown.isEmpty()) << add;
        EXPECT_EQ(t.f->AddToListFlag, 0) << add;

        t.click(QStringLiteral("Command29"));
        EXPECT_EQ(t.sentHexLines().size(), 1) << add;
        EXPECT_TRUE(t.listLines().isEmpty()) << add;
    }
}

TEST(AddToList, RequestThePlcModeRefusesIsNeverListed)
{
    // Register base plus function code beyond 65535: the send path refuses
    // the rendering, so the list gets no line for it, and no later request
    // is recorded in its place.
    Tools t;
    t.f->Check2->setChecked(true);
    t.type(QStringLiteral("Text34"), QStringLiteral("65500"));   // 65500 + 3B hex > 65535
    t.click(QStringLiteral("Command43"));
    EXPECT_TRUE(t.listLines().isEmpty());
    EXPECT_TRUE(t.sentHexLines().isEmpty());
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_TRUE(t.dialogs->shown[0].text.contains(QStringLiteral("PLC")));
    EXPECT_EQ(t.f->AddToListFlag, 0);

    // Within the range the same button records and sends the rendering.
    t.type(QStringLiteral("Text34"), QStringLiteral("100"));
    t.click(QStringLiteral("Command43"));
    EXPECT_EQ(t.listLines(), QStringList{QStringLiteral("01 3B 00 33 30 ")});
    EXPECT_EQ(t.lastSentHex(), QStringLiteral("01 03 00 9F 00 02 F4 25 "));
    EXPECT_EQ(t.dialogs->shown.size(), 1);

    // A motion target refused the same way: no line either.
    t.type(QStringLiteral("Text34"), QStringLiteral("65534"));
    t.click(QStringLiteral("Command38"));
    EXPECT_EQ(t.listLines().size(), 1);
    EXPECT_EQ(t.sentHexLines().size(), 1);
    EXPECT_EQ(t.dialogs->shown.size(), 2);
}

TEST(AddToList, AbandonedTargetClearsTheFlag)
{
    // An address that does not fit a byte abandons the target's request: no
    // line now, and no stray line for a later request either.
    Tools t;
    t.type(QStringLiteral("Text23"), QStringLiteral("256"));
    t.click(QStringLiteral("Command43"));
    EXPECT_TRUE(t.sentHexLines().isEmpty());
    EXPECT_TRUE(t.listLines().isEmpty());
    EXPECT_EQ(t.f->AddToListFlag, 0);

    // The same for a hex tool given only blanks.
    t.dialogs->shown.clear();
    t.type(QStringLiteral("Text1"), QStringLiteral("   "));
    t.click(QStringLiteral("Command80"));
    EXPECT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.f->AddToListFlag, 0);

    t.type(QStringLiteral("Text23"), QStringLiteral("1"));
    t.click(QStringLiteral("Command29"));
    EXPECT_EQ(t.sentHexLines().size(), 1);
    EXPECT_TRUE(t.listLines().isEmpty());
}

} // namespace
} // namespace koriva::test
