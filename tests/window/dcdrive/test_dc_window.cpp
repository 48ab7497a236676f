// The DC drive setup tool's window: what it shows when it opens, and its
// send path over a pseudo-terminal (nothing while the port is closed, the
// log with its description lines and its limit, the PLC rendering).
#include "common/colours.h"
#include "common/hextext.h"
#include "platform/lamp.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/dcdrive_fixture.h"
#include "support/ptypair.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

// Item texts of a combo box, in list order.
QStringList Items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

TEST(DcWindow, OpensOnTheWorkingPage)
{
    DcFixture fx;
    dcdrive::FrmMain& f = *fx.f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KORIVA数控----dcdrive_setup"));
    // Three tabs, with the third shown first.
    ASSERT_EQ(f.SSTab1->count(), 3);
    EXPECT_EQ(f.SSTab1->currentIndex(), 2);
    EXPECT_EQ(f.SSTab1->tabText(2), QStringLiteral("KORIVA可调速直流驱动器调试工具"));
    ASSERT_EQ(f.SSTab2->count(), 3);
    EXPECT_EQ(f.SSTab2->currentIndex(), 0);
    EXPECT_EQ(f.SSTab2->tabText(0), QStringLiteral("模式相关参数设置"));
    EXPECT_EQ(f.SSTab2->tabText(1), QStringLiteral("PS1-5位置参数设置"));
    EXPECT_EQ(f.SSTab2->tabText(2), QStringLiteral("启动及使能参数设置"));

    struct Text {
        const char* control;
        const char* text;
    };
    const Text texts[] = {
        {"COM_PORT", "1"}, {"Combo2", "9600"}, {"Combo7", "Modbus RTU"}, {"Text23", "1"}, {"Text34", "0"},
        {"Label44", "0"}, {"Label45", "0"}, {"Combo10", "中文"}, {"Text7", ""}, {"Combo6", "9600"},
        {"Label8", "串口号：  COM"}, {"Label9", "波特率："}, {"Label10", "起始/终止位为1,无硬件奇偶校验"},
        {"Label18", "选择通讯模式:"}, {"Label40", "设备操作地址(Hex)："}, {"Label1", "接收内容："}, {"Label2", "发送内容："},
        {"Label31", "语言(Language):                     Version 1.2 for DC MOTION DRIVER"},
        {"Label72", "下载通讯协议和具体说明书，请到KORIVA数控网站，或咨询KORIVA数控的工作人员。"},
        {"Label16", "直接IO控制相关设置:"}, {"Label11", "RS232/485 MODBUS通讯相关设置："}, {"Label65", "带CAN通讯的相关设置："},
        {"Label41", "报警"}, {"Label64", "运动"}, {"Label63", "PS1 PS2 PS3 PS4 PS5"}, {"Label59", "无效"}, {"Label61", "有效"},
        {"Combo1", "正方向"}, {"Combo3", "正方向"}, {"Combo4", "正方向"}, {"Combo5", "PS1"}, {"Combo8", "普通停止"},
        {"Text8", "40"}, {"Text9", "40"}, {"Text10", "40"}, {"Text11", "80"}, {"Text19", "80"}, {"Text20", "80"}, {"Text22", "40"},
        {"Combo11", ""}, {"Combo12", ""}, {"Combo13", ""}, {"Combo14", ""}, {"Text4", "90"}, {"Text6", "90"},
        {"Text26", "80"}, {"Text27", "80"}, {"Text28", "80"}, {"Text35", "80"}, {"Text36", "80"},
        {"Text12", "40"}, {"Text13", "40"}, {"Text14", "80"}, {"Text15", "80"}, {"Text16", "60"}, {"Text17", "10"}, {"Text18", "10"},
        {"Text40", "128"}, {"Combo9", "100K"}, {"Text33", "01 02 03 04 05"},
        {"Text1", ""}, {"Text5", ""}, {"Text2", ""}, {"Text3", ""}, {"Label3", "16进制："}, {"Label4", "字符串："},
        {"Check2", "PLC标准协议"}, {"Option3", "读"}, {"Option4", "写"},
        {"Command32", "打开"}, {"Command33", "关闭"}, {"Command3", "设寄存器映射地址"}, {"Command36", "清空内容"},
        {"Command6", "清空内容"}, {"Command12", "握手"}, {"Command13", "查地址"}, {"Command14", "改地址"},
        {"Command15", "查波特率"}, {"Command16", "改波特率"}, {"Command29", "查状态"}, {"Command94", "查询PS1-5"},
        {"Command96", "出厂设置"}, {"Command17", "运动"}, {"Command7", "运动"}, {"Command18", "运动"}, {"Command19", "变速"},
        {"Command20", "停止"}, {"Command21", "清报警"}, {"Command4", "设置"}, {"Command47", "设置"}, {"Command9", "设置"},
        {"Command35", "设置"}, {"Command43", "设置"}, {"Command46", "设置"}, {"Command25", "设置"}, {"Command24", "设置"},
        {"Command102", "无校验检查"}, {"Command103", "有校验检查"}, {"Command104", "回8byte长"}, {"Command105", "回协议长"},
        {"Command111", "通讯不返回"}, {"Command78", "LastChr"}, {"Command100", "标准帧"}, {"Command101", "扩展帧"},
        {"Command95", "CAN波特率"}, {"Command106", "HEX到CAN发送"}, {"Command37", "发字符串"}, {"Command5", "转16进制"},
        {"Command1", "发16进制"}, {"Command11", "发送RTU"}, {"Command10", "发送ASC"}, {"Command8", "CRC-L/H"},
        {"Command2", "CRC-H/L"},
    };
    for (const Text& t : texts) {
        // Asserted so that a missing control stops the test before its text is read.
        ASSERT_NE(f.byName(QLatin1String(t.control)), nullptr) << t.control;
        EXPECT_EQ(fx.text(QLatin1String(t.control)), QString::fromUtf8(t.text)) << t.control;
    }
    for (const char* frame : {"Frame1", "Frame2", "Frame4", "Frame5"})
        ASSERT_NE(f.control<QGroupBox>(QLatin1String(frame)), nullptr) << frame;
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("基本命令"));
    EXPECT_EQ(f.Frame2->title(), QStringLiteral("RTU通讯运动控制"));
    EXPECT_EQ(f.Frame4->title(), QStringLiteral("串口设置"));
    EXPECT_EQ(f.Frame5->title(), QStringLiteral("其他"));

    // Lists and their states.
    EXPECT_EQ(Items(f.Combo7), QStringList{QStringLiteral("Modbus RTU")});
    EXPECT_TRUE(f.Combo7->isEditable());
    EXPECT_EQ(Items(f.control<QComboBox>("Combo6")).join(' '), QStringLiteral("2400 4800 9600 14400 19200 38400 56000 57600"));
    EXPECT_EQ(Items(f.control<QComboBox>("Combo2")).join(' '),
              QStringLiteral("300 600 1200 2400 4800 9600 14400 19200 38400 56000 57600 115200 128000"));
    EXPECT_EQ(Items(f.control<QComboBox>("Combo5")).join(' '), QStringLiteral("PS1 PS2 PS3 PS4 PS5"));
    EXPECT_EQ(Items(f.control<QComboBox>("Combo8")).join(' '), QStringLiteral("普通停止 减速停止"));
    // Combo9 holds 18 rates; its opening text "100K" is checked above.
    EXPECT_EQ(Items(f.control<QComboBox>("Combo9")).size(), 18);
    for (const char* list : {"Combo11", "Combo12", "Combo13", "Combo14"}) {
        auto* c = f.control<QComboBox>(QLatin1String(list));
        EXPECT_FALSE(c->isEditable()) << list;
        // No item is picked at the start; Command4 refuses while Combo11 and Combo12 stay this
        // way.
        EXPECT_EQ(c->currentIndex(), -1) << list;
    }
    EXPECT_EQ(Items(f.control<QComboBox>("Combo11")).size(), 4);
    EXPECT_EQ(Items(f.control<QComboBox>("Combo13")).size(), 2);
    for (const char* editable : {"Combo1", "Combo3", "Combo4", "Combo5", "Combo8", "Combo2", "Combo6", "Combo9"})
        EXPECT_TRUE(f.control<QComboBox>(QLatin1String(editable))->isEditable()) << editable;
    for (int i = 3; i <= 14; ++i) {
        auto* c = f.control<QCheckBox>(QStringLiteral("Check%1").arg(i));
        ASSERT_NE(c, nullptr) << i;
        // Check3 to Check14 all start unchecked.
        EXPECT_FALSE(c->isChecked()) << i;
    }
    EXPECT_EQ(fx.text("Check13"), QStringLiteral("为左限位"));
    EXPECT_EQ(fx.text("Check14"), QStringLiteral("为右限位"));

    // Link and PLC controls.
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_TRUE(f.control("Command32")->isEnabled());
    EXPECT_FALSE(f.control("Command33")->isEnabled());
    // The read and write options, the register base box and Command3 are enabled only while Check2
    // is checked.
    EXPECT_FALSE(f.Check2->isChecked());
    EXPECT_TRUE(f.Option3->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{f.Option3, f.Option4, f.Text34, f.Command3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    f.Check2->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{f.Option3, f.Option4, f.Text34, f.Command3})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // Lamps: alarm and motion in the window-text colour, the inputs black.
    EXPECT_EQ(f.control<Lamp>("Shape1")->colour(), kWindowTextColour);
    EXPECT_EQ(f.control<Lamp>("Shape2")->colour(), kWindowTextColour);
    for (int i = 5; i <= 9; ++i)
        EXPECT_EQ(f.control<Lamp>(QStringLiteral("Shape%1").arg(i))->colour(), kBlackColour) << i;

    // The drive's description, the menu nobody pops up; no command list and
    // no add-to-list buttons.
    EXPECT_TRUE(f.RichTextBox3->isReadOnly());
    // The read-only description holds six line breaks.
    EXPECT_EQ(f.RichTextBox3->toPlainText().count(QLatin1Char('\n')), 6);
    ASSERT_NE(f.MenuCMD, nullptr);
    EXPECT_EQ(f.MenuCMD->title(), QStringLiteral("命令操作"));
    // The menu exists with two actions, though nothing shows it.
    EXPECT_EQ(f.MenuCMD->actions().size(), 2);
    // There is no list widget anywhere in the window.
    EXPECT_EQ(f.findChild<QListWidget*>(), nullptr);
    for (const char* add : {"Command77", "Command79", "Command80"})
        EXPECT_EQ(f.byName(QLatin1String(add)), nullptr) << add;
    // The clear buttons stand beside their logs, not among the tools.
    EXPECT_FALSE(f.ToolsArea->isAncestorOf(f.control("Command36")));
    EXPECT_FALSE(f.ToolsArea->isAncestorOf(f.control("Command6")));
}

using DcSend = DcOnLine;

TEST(DcWindowClosed, NothingIsSentLoggedOrCountedWhileThePortIsClosed)
{
    DcFixture fx;
    // With the port closed these clicks, the toggles and the raw sender included, send, log, count
    // and show nothing.
    for (const char* b : {"Command12", "Command13", "Command29", "Command17", "Command9", "Command102", "Command106", "Command111"})
        fx.click(QLatin1String(b));
    fx.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    fx.click(QStringLiteral("Command11"));
    EXPECT_TRUE(fx.f->RichTextBox2->text().isEmpty());
    EXPECT_TRUE(fx.f->RichTextBox1->text().isEmpty());
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("0"));
    EXPECT_EQ(fx.text("Label45"), QStringLiteral("0"));
    EXPECT_TRUE(fx.dialogs->shown.isEmpty());
}

TEST(DcWindow, LanguageBoxStandsRightAfterItsCaption)
{
    DcFixture fx;
    // The helper checks that the language box follows the Label31 caption ending in this text.
    ExpectLanguageBoxAfterItsCaption(*fx.f, QStringLiteral("Version 1.2 for DC MOTION DRIVER"));
}

// The reply-mode and last-character toggles turn only when their frame goes
// out: with the port closed the drive hears nothing and the captions keep
// showing what the next click sends.
TEST(DcWindowClosed, TogglesTurnOnlyWhenTheirFrameGoesOut)
{
    DcFixture fx;
    // Joins both captions and LastChrModeFlag so one comparison covers all three.
    auto state = [&] {
        return fx.text("Command111") + QLatin1Char('|') + fx.text("Command78") + QLatin1Char('|')
            + QString::number(fx.f->LastChrModeFlag);
    };
    const QString initial = state();
    ASSERT_EQ(initial, QStringLiteral("通讯不返回|LastChr|0"));
    fx.click(QStringLiteral("Command111"));
    fx.click(QStringLiteral("Command78"));
    // With the port closed neither caption nor the flag moved.
    EXPECT_EQ(state(), initial);
    EXPECT_TRUE(fx.dialogs->shown.isEmpty());

    PtyPair pty;
    // Opens the window's port on the slave end.
    ASSERT_TRUE(fx.openOn(pty.slavePath()));
    fx.click(QStringLiteral("Command111"));
    fx.click(QStringLiteral("Command78"));
    // Now each click turns its caption, and Command78 the flag.
    EXPECT_EQ(state(), QStringLiteral("通讯有返回|NoLast|-1"));
    // Both frames reached the drive side in click order.
    EXPECT_EQ(pty.readMaster(2000).toHex(' '), QByteArray("01 51 02 80 80 c8 9c 01 51 02 01 80 a8 cc"));
    // Closed here because this test has no fixture teardown to do it.
    fx.f->MSComm1->close();
}

TEST_F(DcSend, EntriesWithTheirDescriptions)
{
    fx.click(QStringLiteral("Command12"));
    EXPECT_EQ(onLine(), QStringLiteral("01 20 00 39 C0"));
    // SndAsc writes each byte as the character of that code: 0x20 is a space and 0x39 is '9'.
    const QString asc = QStringLiteral("SndAsc:") + QChar(0x01) + QLatin1Char(' ') + QChar(0x00) + QLatin1Char('9')
                        + QChar(0xC0) + QLatin1Char('\n');
    // Then the hex line with a trailing space, then the description line.
    EXPECT_EQ(f.RichTextBox2->text(), asc + QStringLiteral("SndHex:01 20 00 39 C0 \n请求握手命令:\n\r"));
    // Label44 counts sent bytes: 5 here.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("5"));

    // The status query has no description.
    f.RichTextBox2->clear();
    fx.click(QStringLiteral("Command29"));
    // The status query goes to address 00.
    EXPECT_EQ(onLine(), QStringLiteral("00 41 00 41 90"));
    EXPECT_TRUE(f.RichTextBox2->text().startsWith(QStringLiteral("SndAsc:")));
    EXPECT_TRUE(f.RichTextBox2->text().endsWith(QStringLiteral("SndHex:00 41 00 41 90 \n")));
    // The counter keeps rising: 5 plus 5.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("10"));

    // An ASCII frame never gets one.
    f.RichTextBox2->clear();
    fx.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    fx.click(QStringLiteral("Command12"));
    // The same handshake in ASCII is eleven bytes.
    EXPECT_EQ(onLine(), Ascii(":012000DF\r\n").trimmed());
    EXPECT_FALSE(f.RichTextBox2->text().contains(QStringLiteral("请求握手命令")));
    // 10 plus the 11 bytes of the ASCII frame.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("21"));
}

TEST_F(DcSend, TheLogEmptiesBeyondTenThousandCharacters)
{
    // Exactly 10000 characters, at the limit but not past it.
    f.RichTextBox2->setText(QString(10000, QLatin1Char('x')));
    fx.type(QStringLiteral("Label44"), QStringLiteral("777"));
    fx.click(QStringLiteral("Command21"));
    // The new entry went in ahead of the old text, which is kept whole at 10000 characters.
    EXPECT_TRUE(f.RichTextBox2->text().endsWith(QString(10000, QLatin1Char('x'))));
    // 777 plus the 5 bytes sent.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("782"));

    fx.click(QStringLiteral("Command21"));   // now beyond 10000: emptied first
    // Only the new entry remains.
    EXPECT_EQ(fx.sentHexLines(), QStringList{QStringLiteral("01 40 00 11 C0 ")});
    EXPECT_FALSE(f.RichTextBox2->text().contains(QStringLiteral("xx")));
    // The counter restarts with the log, at this frame's 5 bytes.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("5"));
}

TEST_F(DcSend, PlcRenderingIsWhatGoesOnTheLine)
{
    f.Check2->setChecked(true);
    fx.click(QStringLiteral("Command12"));
    // With Check2 the handshake goes out as 01 03, register 0x0020 from its code 0x20 plus base 0,
    // count 0, then two frame bytes.
    EXPECT_EQ(onLine(), QStringLiteral("01 03 00 20 00 00 44 00"));
    // A rendered entry has an extra line before its description.
    EXPECT_TRUE(f.RichTextBox2->text().endsWith(QStringLiteral("西门子标准格式:\n\r请求握手命令:\n\r")));
    // The counter counts the rendered frame's 8 bytes.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("8"));

    fx.click(QStringLiteral("Command15"));
    // Register 0x0023 with a count of 2.
    EXPECT_EQ(onLine(), QStringLiteral("01 03 00 23 00 02 35 C1"));

    fx.type(QStringLiteral("Text7"), QStringLiteral("5"));
    fx.click(QStringLiteral("Command14"));   // selects "写"
    // The write renders as 0x10 with register 0x0022, count 2, byte count 4 and 05 in the first of
    // four data bytes.
    EXPECT_EQ(onLine(), QStringLiteral("01 10 00 22 00 02 04 05 00 00 00 70 A2"));
    // 8 plus 8 plus 13 bytes.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("29"));

    // An ASCII frame is rendered from the request it carries, not from its characters.
    fx.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    fx.click(QStringLiteral("Command12"));   // selects "读"
    // ASCII is selected, yet the line carries the rendered bytes.
    EXPECT_EQ(onLine(), QStringLiteral("01 03 00 20 00 00 44 00"));

    // A register beyond 65535 has no rendering: nothing logged or sent.
    const QString before = f.RichTextBox2->text();
    // Base 65535 plus the handshake's 0x20 passes 65535.
    fx.type(QStringLiteral("Text34"), QStringLiteral("65535"));
    fx.click(QStringLiteral("Command12"));
    EXPECT_EQ(onLine(), QString());
    EXPECT_EQ(f.RichTextBox2->text(), before);
    // 29 plus the 8 of the ASCII-mode click; the refused click adds nothing.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("37"));
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    EXPECT_EQ(fx.dialogs->shown[0].title, QStringLiteral("系统提示"));
}

TEST_F(DcSend, RegisterBase)
{
    struct Case {
        const char* base;
        const char* sent;
    };
    // The base goes out as four bytes after code 0x3F and length 04: 4096 is 00 00 10 00 and -1 is
    // FF FF FF FF.
    const Case cases[] = {
        {"0", "01 3F 04 00 00 00 00 FF 0F"},
        {"4096", "01 3F 04 00 00 10 00 F2 CF"},
        {"65503", "01 3F 04 00 00 FF DF FF 67"},
        {"-1", "01 3F 04 FF FF FF FF FE 9B"},
    };
    for (const Case& c : cases) {
        f.Check2->setChecked(true);
        fx.type(QStringLiteral("Text34"), QLatin1String(c.base));
        fx.click(QStringLiteral("Command3"));
        EXPECT_EQ(onLine(), QLatin1String(c.sent)) << c.base;   // in the drive's own framing
        // Setting the base leaves Check2 checked.
        EXPECT_TRUE(f.Check2->isChecked()) << c.base;
    }
    // The next request goes out rendered.
    fx.click(QStringLiteral("Command21"));
    EXPECT_EQ(onLine(), QStringLiteral("01 10 00 3F 00 00 00 05 44"));   // base -1 + 40 hex

    fx.type(QStringLiteral("Text34"), QStringLiteral("65504"));
    fx.click(QStringLiteral("Command3"));
    // 65504 is refused and nothing is sent.
    EXPECT_EQ(onLine(), QString());
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    EXPECT_EQ(fx.dialogs->shown[0].text, QStringLiteral("偏移地址超出范围,请设置0-65500之间"));
    EXPECT_EQ(fx.dialogs->shown[0].title, QStringLiteral("系统提示"));
    // The refusal clears Check2, which disables Command3.
    EXPECT_FALSE(f.Check2->isChecked());
    EXPECT_FALSE(f.Command3->isEnabled());

    f.Check2->setChecked(true);
    fx.type(QStringLiteral("Text34"), QStringLiteral("0"));
    fx.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    fx.click(QStringLiteral("Command3"));
    // The base command follows the ASCII selector.
    EXPECT_EQ(onLine(), Ascii(":013F0400000000BC\r\n").trimmed());
}

} // namespace
} // namespace koriva::test
