// The console window as it opens, the framing selector rule and the tab rule,
// in every edition.
#include "console_fixture.h"
#include "platform/aboutpage.h"
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

// The fixture is built with its default edition, and this test checks the state it hands over
// before any typing or clicking. The caption expected here is the one the editions test below
// expects of NetCnEdition.
TEST(ConsoleWindow, OpensOnTheConsoleTabWithItsInitialState)
{
    ConsoleFixture t;
    FrmMain& f = *t.f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KORIVA数控网络调试工具v6.3"));
    // This is an ASSERT, not an EXPECT, so that the tabText calls below never read a tab that does
    // not exist.
    ASSERT_EQ(f.SSTab1->count(), 3);
    EXPECT_EQ(f.SSTab1->currentIndex(), 2);
    EXPECT_EQ(f.SSTab1->tabText(0), QStringLiteral("KORIVA数控事业部"));
    EXPECT_EQ(f.SSTab1->tabText(1), QStringLiteral("KORIVA机器视觉事业部"));
    EXPECT_EQ(f.SSTab1->tabText(2), QStringLiteral("KORIVAMODBUS调试工具"));

    // Each frame's object name is paired with its Chinese title.
    const std::vector<std::pair<const char*, const char*>> frames = {
        {"Frame1", "基本命令"}, {"Frame2", "参数设置与查询"}, {"Frame3", "运动控制"}, {"Frame4", "网络设置"},
        {"Frame5", "其他"}, {"Frame6", "高级自动控制功能(HEX格式)"}, {"Frame7", "闭环控制"}};
    // The ASSERT inside the loop returns from the test body, so the first missing frame ends the
    // whole test, not just this iteration.
    for (auto [name, caption] : frames) {
        auto* g = f.control<QGroupBox>(QLatin1String(name));
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->title(), QString::fromUtf8(caption)) << name;
    }

    // Shared controls.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Text23", "1"}, {"Combo7", "Modbus RTU"}, {"Text34", "0"}, {"Label44", "0"}, {"Label45", "0"},
        {"Combo10", "中文"}, {"Label31", "语言(Language):                     Version 6.33"},
        {"Label40", "设备操作地址(Hex)："}, {"Label18", "选择通讯模式:"}, {"Check2", "PLC标准(03/10)"},
        {"Command3", "设寄存器映射地址"}, {"Option3", "读"}, {"Option4", "写"},
        {"Text37", "0"}, {"Text38", "0"}, {"Text40", "128"}, {"Command81", "下载"}, {"Command88", "?"}};
    // Labels, buttons, line edits and the combo's edit text are all compared as plain strings
    // through the fixture's text helper. Combo7's current text is therefore checked the same way
    // as a label's caption.
    for (auto [name, text] : texts)
        EXPECT_EQ(t.text(QLatin1String(name)), QString::fromUtf8(text)) << name;
    // The combo must hold exactly two items, "Modbus RTU" first. It must also be editable, so that
    // the framing rule can be fed typed text as well as list picks.
    EXPECT_EQ(f.Combo7->count(), 2);
    EXPECT_EQ(f.Combo7->itemText(1), QStringLiteral("Modbus ASC"));
    EXPECT_TRUE(f.Combo7->isEditable());

    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_FALSE(f.Option4->isChecked());
    EXPECT_FALSE(f.Check2->isChecked());
    // Option3 is already checked, yet it and the other three controls start disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{f.Option3, f.Option4, f.Text34, f.Command3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.RichTextBox1->text().isEmpty());
    EXPECT_TRUE(f.RichTextBox2->text().isEmpty());

    // Timers off, with their intervals.
    EXPECT_FALSE(f.Timer1->enabled());
    EXPECT_FALSE(f.Timer2->enabled());
    EXPECT_FALSE(f.Timer3->enabled());
    // The intervals are read while the timers are off, so they are the values the window
    // configures and not a running state.
    EXPECT_EQ(f.Timer1->interval(), 100);
    EXPECT_EQ(f.Timer2->interval(), 1000);
    EXPECT_EQ(f.Timer3->interval(), 200);

    // Form-level variables all start false / 0.
    for (int16_t v : {f.AddToListFlag, f.IoReplaceFlag, f.LastChrModeFlag, f.RelayK1On, f.RelayK2On, f.ReplySeen,
             f.ScanFound, f.ScanStep, f.SeqIndex})
        EXPECT_EQ(v, 0);
}

// Both flags are first set to -1, the value a ">" button leaves behind. Calling Form_Load directly
// then shows that the handler resets them itself instead of relying on construction.
TEST(ConsoleWindow, LoadHandlerClearsTheTwoFlags)
{
    ConsoleFixture t;
    t.f->AddToListFlag = -1;
    t.f->IoReplaceFlag = -1;
    t.f->Form_Load();
    EXPECT_EQ(t.f->AddToListFlag, 0);
    EXPECT_EQ(t.f->IoReplaceFlag, 0);
}

// The rule compares the whole text to "Modbus RTU", case and blanks included: a lower-case
// variant, a trailing blank or a prefix all disable both buttons. Repeating "Modbus RTU" last
// shows that the rule enables again after a mismatch.
TEST(ConsoleWindow, FramingSelectorEnablesIoButtonsOnlyForExactlyModbusRtu)
{
    ConsoleFixture t;
    FrmMain& f = *t.f;
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("Modbus ASC"), false}, {QStringLiteral("Modbus RTU"), true},
        {QStringLiteral("Modbus rtu"), false}, {QStringLiteral("Modbus RTU "), false},
        {QStringLiteral("M"), false},          {QStringLiteral("Modbus RTU"), true},
    };
    for (const auto& [text, enabled] : cases) {
        f.Combo7->setEditText(text);   // typing fires the rule on every change
        EXPECT_EQ(f.Command81->isEnabled(), enabled) << text.toStdString();
        EXPECT_EQ(f.Command88->isEnabled(), enabled) << text.toStdString();
    }
    // The "x" first disables the buttons. The check after picking index 0 therefore proves that a
    // list choice fires the rule too, not only typed edits.
    f.Combo7->setEditText(QStringLiteral("x"));
    f.Combo7->setCurrentIndex(0);   // choosing "Modbus RTU" from the list
    EXPECT_TRUE(f.Command81->isEnabled());
}

// RelayK1On is set to -1 beforehand, so that a tab handler zeroing it would show up.
TEST(ConsoleWindow, TabChangesLeaveTheRelayFlagsAndLeftAboutTabsGoHome)
{
    ConsoleFixture t;
    FrmMain& f = *t.f;
    f.RelayK1On = -1;
    // The window starts on tab 2, so this sequence also leaves tab 2 twice (2->0 and 2->1), and
    // those moves must not send either browser home.
    const int pages[] = {0, 1, 2, 1, 0, 2};
    for (int page : pages) {
        f.SSTab1->setCurrentIndex(page);
        // The relay captions show these flags: a tab change keeps both.
        EXPECT_EQ(f.RelayK1On, -1);
        EXPECT_EQ(f.RelayK2On, 0);
    }
    // Tab 1 was left twice (1->2, 1->0), tab 0 twice (0->1, 0->2).
    EXPECT_EQ(f.WebBrowser1->homeNavigations(), 2);
    EXPECT_EQ(f.WebBrowser2->homeNavigations(), 2);

    // Straight from the console tab to tab 0 leaves WebBrowser1 alone.
    ConsoleFixture u;
    u.f->SSTab1->setCurrentIndex(0);
    EXPECT_EQ(u.f->WebBrowser1->homeNavigations(), 0);
}

TEST(ConsoleWindow, EditionsDifferOnlyInWhatTheirValueSays)
{
    // Each case lists only what the edition changes: the window caption, Frame4's title, the
    // version label, whether the Frame5 headings exist, and the link kind through its Edition.
    struct Case {
        Edition e;
        const char* caption;
        const char* frame4;
        const char* version;
        bool headings;
    };
    const std::vector<Case> cases = {
        {NetCnEdition(), "KORIVA数控网络调试工具v6.3", "网络设置", "语言(Language):                     Version 6.33", false},
        {SerialCnEdition(), "KORIVA数控MODBUS调试工具v6.3", "串口设置", "语言(Language):                     Version 6.33", true},
        {SerialCn636Edition(), "KORIVA数控MODBUS调试工具v6.36", "串口设置", "语言(Language):                     Version 6.36", true},
    };
    for (const Case& c : cases) {
        ConsoleFixture t(c.e);
        EXPECT_EQ(t.f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(t.f->Frame4->title(), QString::fromUtf8(c.frame4));
        EXPECT_EQ(t.text(QStringLiteral("Label31")), QString::fromUtf8(c.version));
        // findChild is used here because a missing heading is an expected state in the network
        // edition, not a failure.
        EXPECT_EQ(t.f->findChild<QLabel*>(QStringLiteral("Label15")) != nullptr, c.headings);
        if (c.headings) {
            EXPECT_EQ(t.text(QStringLiteral("Label15")), QStringLiteral("带刹车控制和继电器输出的相关设置："));
            EXPECT_EQ(t.text(QStringLiteral("Label14")), QStringLiteral("带掉电保护型号的相关设置："));
            EXPECT_EQ(t.text(QStringLiteral("Label65")), QStringLiteral("带CAN通讯的相关设置："));
        }
        // Winsock1 must be non-null exactly when the edition's link is TCP.
        EXPECT_EQ(t.f->Winsock1 != nullptr, c.e.link == LinkKind::Tcp);
    }
}

TEST(ConsoleWindow, LanguageBoxStandsRightAfterItsCaption)
{
    // One edition of each link kind is checked, each with the version text that ends its caption,
    // since 6.33 and 6.36 differ.
    for (const auto& [e, version] : {std::pair{NetCnEdition(), "Version 6.33"}, std::pair{SerialCn636Edition(), "Version 6.36"}}) {
        ConsoleFixture t(e);
        test::ExpectLanguageBoxAfterItsCaption(*t.f, QLatin1String(version));
    }
}

TEST(ConsoleWindow, TypedComboTextIsUsedExactlyAsTyped)
{
    // Keystrokes, not setEditText: nothing may complete or re-case the text.
    ConsoleFixture t;
    FrmMain& f = *t.f;
    struct Case {
        const char* combo;
        const char* typed;
    };
    // The typed texts are prefixes of list items ("Modbus" of "Modbus RTU", "19" of "19200", "960"
    // of "9600") plus a different-case variant. These are exactly the inputs that a completer or a
    // case-insensitive match would change.
    for (const Case& c : {Case{"Combo7", "Modbus"}, Case{"Combo7", "Modbus rtu"}, Case{"Combo6", "19"}, Case{"Combo6", "960"}}) {
        auto* box = f.control<QComboBox>(QLatin1String(c.combo));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // The box is cleared first so that its initial text does not sit in front of the
        // keystrokes.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromUtf8(c.typed));
        // Return commits the entry. This is the point where an editable combo could swap the text
        // for a matching item.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.typed)) << c.combo;
    }
    // Combo7 was last committed as "Modbus rtu", and the Combo6 cases that follow do not touch it.
    EXPECT_FALSE(f.Command81->isEnabled());   // "Modbus rtu" is not the RTU framing
}
