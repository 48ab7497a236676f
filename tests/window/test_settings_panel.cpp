// Frame5 "其他": input polarity, link options and reply modes, CAN bridge,
// power-loss mode, brake and relay outputs, save and factory reset; and the
// same requests hosted by a window other than the console's.
#include "buttoncases.h"
#include "common/hextext.h"
#include "console/panels/settings/settingsrequests.h"
#include "console_fixture.h"
#include "platform/richlog.h"
#include "protocol/request.h"
#include "ptypair.h"
#include "simdrive.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace koriva {
namespace {

using test::Ascii;
using test::ButtonCase;
using test::ConsoleFixture;
using test::RunButtonCases;

// Turns a Latin-1 literal into a QString for comparison with send-log lines. Each expected line
// keeps the blank after its last byte, matching what FormatHexLine produces in these tests.
QString H(const char* s)
{
    return QString::fromLatin1(s);
}

// Checks the caption of every Frame5 control, the headings in Label16, the save button's tooltip,
// and both combo boxes' item lists.
TEST(SettingsPanel, OpensWithItsCaptionsAndBoxes)
{
    ConsoleFixture fx;
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Command113", "输入常开"}, {"Command114", "输入常闭"}, {"Command102", "无校验检查"},
        {"Command103", "有校验检查"}, {"Command104", "回8byte长"}, {"Command105", "回协议长"},
        {"Command111", "通讯不返回"}, {"Command78", "LastChr"}, {"Text40", "128"},
        {"Command100", "标准帧"}, {"Command101", "扩展帧"}, {"Command95", "CAN波特率"}, {"Combo9", "100K"},
        {"Command106", "HEX到CAN发送"}, {"Text33", "01 02 03 04 05"}, {"Command112", "掉电设置"},
        {"Combo1", "掉电不保存"}, {"Command109", "(刹车)K1开"}, {"Command110", "K2开"},
        {"Command121", "保存当前所有设置参数"}, {"Command96", "出厂设置"}};
    test::ExpectControlTexts(fx, fx.f->Frame5, texts);
    // The two headings are joined by exactly 94 blanks, so any other count fails.
    EXPECT_EQ(fx.text("Label16"), QStringLiteral("输入信号常开常闭设置：") + QString(94, QLatin1Char(' '))
                                      + QStringLiteral("RS232/485 MODBUS通讯相关设置："));
    EXPECT_EQ(fx.f->control("Command121")->toolTip(), QStringLiteral("2014年10月15日以后的版本必需点击该按钮才能保存参数"));
    // The Text40 member and the lookup by object name must be the same widget, so code using
    // either one edits the same box.
    EXPECT_EQ(fx.f->Text40, fx.f->control<QLineEdit>("Text40"));

    auto* combo9 = fx.f->control<QComboBox>("Combo9");
    // Asserting the count first makes the index checks below run only on the full list of 18
    // rates.
    ASSERT_EQ(combo9->count(), 18);
    EXPECT_EQ(combo9->itemText(0), QStringLiteral("1M"));
    EXPECT_EQ(combo9->itemText(17), QStringLiteral("5K"));
    // Both combos accept typed text, which is why RefusedTextsAndAddresses feeds them texts that
    // match no item.
    EXPECT_TRUE(combo9->isEditable());
    auto* combo1 = fx.f->control<QComboBox>("Combo1");
    ASSERT_EQ(combo1->count(), 3);
    EXPECT_EQ(combo1->itemText(2), QStringLiteral("掉电保存,上电运行"));
    EXPECT_TRUE(combo1->isEditable());
}

TEST(SettingsPanel, AnEditionWithoutTheSaveButtonLeavesItOut)
{
    Edition e = NetCnEdition();   // the send log shows requests with the link down
    // With saveParametersButton off, Command121 has neither a widget nor a registered handler. The
    // factory-reset button beside it still sends.
    e.saveParametersButton = false;
    ConsoleFixture fx(e);
    EXPECT_EQ(fx.f->control("Command121"), nullptr);
    // RunButton returns false when no handler is registered under the name.
    EXPECT_FALSE(fx.f->RunButton(QStringLiteral("Command121")));
    fx.click("Command96");
    EXPECT_EQ(fx.lastSentHex(), H("01 47 00 13 F0 "));
}

// Each case gives the button, the control texts set before the click and the expected send-log
// line. The Command95 rate byte is one more than the item's index: 1M, item 0, sends 01, and 5K,
// item 17, sends 12 hex. In ASCII framing the checksum is the two's complement of the byte sum:
// 01+47+00 is 48 hex, so B8 follows the factory-reset bytes.
TEST(SettingsPanel, EveryButtonSendsItsFrame)
{
    RunButtonCases({
        {"Command113", {}, H("01 43 09 01 01 01 01 01 01 01 01 01 63 8A ")},
        {"Command114", {}, H("01 43 09 00 00 00 00 00 00 00 00 00 13 6B ")},
        {"Command102", {}, H("01 48 01 01 41 9E ")},
        {"Command103", {}, H("01 48 01 00 80 5E ")},
        {"Command104", {}, H("01 49 01 01 10 5E ")},
        {"Command105", {}, H("01 49 01 00 D1 9E ")},
        {"Command121", {}, H("01 47 02 01 01 6C E4 ")},
        {"Command96", {}, H("01 47 00 13 F0 ")},
        {"Command112", {}, H("01 53 02 00 00 A9 44 ")},
        {"Command112", {{"Combo1", "掉电保存上电不运行"}}, H("01 53 02 01 00 A8 D4 ")},
        {"Command112", {{"Combo1", "掉电保存,上电运行"}}, H("01 53 02 01 01 69 14 ")},
        {"Command100", {}, H("01 4A 01 00 21 9E ")},
        {"Command101", {}, H("01 4A 01 01 E0 5E ")},
        {"Command95", {}, H("01 4B 01 0C 70 5B ")},
        {"Command95", {{"Combo9", "1M"}}, H("01 4B 01 01 B1 9E ")},
        {"Command95", {{"Combo9", "5K"}}, H("01 4B 01 12 "), true},
        {"Command106", {}, H("01 4C 05 01 02 03 04 05 02 ED ")},
        // ASCII framing, except for the CAN data, which always go out RTU.
        {"Command96", {{"Combo7", "Modbus ASC"}}, Ascii(":014700B8\r\n")},
        {"Command113", {{"Combo7", "Modbus ASC"}}, Ascii(":014309010101010101010101AA\r\n")},
        {"Command100", {{"Combo7", "Modbus ASC"}}, Ascii(":014A0100B4\r\n")},
        {"Command106", {{"Combo7", "Modbus ASC"}}, H("01 4C 05 01 02 03 04 05 02 ED ")},
    });
}

// Of these codes only 43 and 47 hex have a send-log line; replies with 47 hex
// get theirs in the receive log, the others show as dumps only.
TEST(SettingsPanel, LogLinesOfTheSettingsCodes)
{
    ConsoleFixture fx;
    fx.click("Command113");
    // The input-polarity request is one of the codes that writes a labelled line to the send log.
    EXPECT_TRUE(fx.f->RichTextBox2->text().contains(QStringLiteral("查询输入状态:")));
    fx.click("Command96");
    EXPECT_TRUE(fx.f->RichTextBox2->text().startsWith(QStringLiteral("SndAsc:")));
    EXPECT_TRUE(fx.f->RichTextBox2->text().contains(QStringLiteral("出厂设置命令:")));
    // Counting lines before the power-loss click isolates what it adds: the two dump lines and no
    // labelled line.
    const int before = fx.f->RichTextBox2->text().count(QLatin1Char('\n'));
    fx.click("Command112");
    EXPECT_EQ(fx.f->RichTextBox2->text().count(QLatin1Char('\n')), before + 2) << "the two dump lines only";

    // Both the five-byte reply and the bare three-byte reply with code 47 hex get the
    // factory-reset label, so the label follows the code and not the length.
    for (const Bytes& reply : {Bytes{0x01, 0x47, 0x02, 0x01, 0x01}, Bytes{0x01, 0x47, 0x00}}) {
        // Clearing before each reply makes the contains check see only that reply's lines.
        fx.f->RichTextBox1->clear();
        const Bytes frame = RtuFrame(reply);
        fx.f->CommRec(frame, int(frame.size()));
        EXPECT_TRUE(fx.f->RichTextBox1->text().contains(QStringLiteral("出厂设置命令:")));
    }
    fx.f->RichTextBox1->clear();
    const Bytes powerLoss = RtuFrame(Bytes{0x01, 0x53, 0x02, 0x00, 0x00});
    fx.f->CommRec(powerLoss, int(powerLoss.size()));
    EXPECT_EQ(fx.f->RichTextBox1->text().count(QLatin1Char('\n')), 2) << "the two dump lines only";
}

// Texts that name no code, and addresses that do not fit, send nothing.
TEST(SettingsPanel, RefusedTextsAndAddresses)
{
    // An empty expected line means nothing goes out. Lowercase "100k" and the full-width comma
    // refuse because the typed text must equal an item exactly.
    std::vector<ButtonCase> cases = {
        {"Command95", {{"Combo9", "100k"}}, QString()},
        {"Command95", {{"Combo9", ""}}, QString()},
        {"Command112", {{"Combo1", "掉电保存，上电运行"}}, QString()},   // full-width comma
        {"Command112", {{"Combo1", ""}}, QString()},
    };
    // Address 300 does not fit a byte, and every settings button, toggles included, refuses it.
    for (const char* b : {"Command113", "Command114", "Command102", "Command103", "Command104", "Command105",
                          "Command112", "Command121", "Command96", "Command100", "Command101", "Command95",
                          "Command106", "Command111", "Command78", "Command109", "Command110"})
        cases.push_back({b, {{"Text23", "300"}}, QString()});
    RunButtonCases(cases);
}

TEST(SettingsPanel, OptionsByButton)
{
    // Option4 is checked again before each click, so each of these buttons must select Option3
    // itself. Only the two CAN buttons below select Option4.
    const char* reads[] = {"Command113", "Command114", "Command102", "Command103", "Command104", "Command105",
                           "Command112", "Command121", "Command96", "Command100", "Command101", "Command111",
                           "Command78", "Command109", "Command110"};
    ConsoleFixture fx;
    for (const char* b : reads) {
        fx.f->Option4->setChecked(true);
        fx.click(QLatin1String(b));
        EXPECT_TRUE(fx.f->Option3->isChecked()) << b;
    }
    for (const char* b : {"Command95", "Command106"}) {
        fx.f->Option3->setChecked(true);
        fx.click(QLatin1String(b));
        EXPECT_TRUE(fx.f->Option4->isChecked()) << b;
    }
}

TEST(SettingsPanel, HexToCanTakesAtMostFiveBytes)
{
    struct Case {
        const char* text;
        const char* request;   // "" = nothing sent, no message
    };
    // Blanks are dropped before pairing. "1 2 3" reads as 123 and the odd digit gets a leading 0,
    // giving 12 03. At most five bytes go out, so "123456789" stops at 09. Blanks alone send a
    // zero-length payload, while empty text sends nothing.
    const Case cases[] = {
        {"1 2 3", "01 4C 02 12 03"},
        {"   ", "01 4C 00"},
        {"01 02 03 04 05 06 07 08", "01 4C 05 01 02 03 04 05"},
        {"0102030405FF", "01 4C 05 01 02 03 04 05"},
        {"123456789", "01 4C 05 12 34 56 78 09"},
        {"ab cd", "01 4C 02 AB CD"},
        {"G1 1G", "01 4C 02 00 01"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ConsoleFixture fx;
        fx.type("Text33", QString::fromUtf8(c.text));
        fx.click("Command106");
        const QString want = QString::fromLatin1(c.request);
        // For empty text, neither a send-log line nor a dialog may appear.
        if (want.isEmpty()) {
            EXPECT_TRUE(fx.sentHexLines().isEmpty()) << c.text;
            EXPECT_TRUE(fx.dialogs->shown.isEmpty()) << c.text;
            continue;
        }
        // The expected line is framed with RtuFrame, so the checksum need not be written out for
        // each case.
        EXPECT_EQ(fx.lastSentHex(), FormatHexLine(RtuFrame(ParseHexText(want)))) << c.text;
    }
}

TEST(SettingsPanel, HexToCanHonoursTheListFlag)
{
    ConsoleFixture fx;
    // With the flag at -1, the next CAN send also adds its line to the command list and sets the
    // flag back to 0.
    fx.f->AddToListFlag = -1;
    fx.click("Command106");
    EXPECT_EQ(fx.listLines(), QStringList{QStringLiteral("01 4C 05 01 02 03 04 05 02 ED ")});
    EXPECT_EQ(fx.sentHexLines(), QStringList{QStringLiteral("01 4C 05 01 02 03 04 05 02 ED ")});
    EXPECT_EQ(fx.f->AddToListFlag, 0);

    // Nothing to send, or an address that does not fit: the flag waits.
    fx.f->AddToListFlag = -1;
    // Empty text, then address 300: neither request sends or consumes the flag, so the counts stay
    // at 1.
    fx.type("Text33", QString());
    fx.click("Command106");
    fx.type("Text33", QStringLiteral("01"));
    fx.type("Text23", QStringLiteral("300"));
    fx.click("Command106");
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    EXPECT_EQ(fx.listLines().size(), 1);
    EXPECT_EQ(fx.sentHexLines().size(), 1);

    // The other settings buttons neither use nor clear it.
    fx.type("Text23", QStringLiteral("1"));
    // These buttons send with a valid address but leave the flag and the list alone.
    fx.click("Command95");
    fx.click("Command102");
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    EXPECT_EQ(fx.listLines().size(), 1);
}

TEST(SettingsPanel, ReplyModeAndLastCharacterToggles)
{
    // The toggles only change caption and flag over an open link, hence the connected simulated
    // drive.
    ConsoleFixture fx;
    SimDrive drive;
    ASSERT_TRUE(fx.connectTo(drive));
    fx.click("Command111");
    // The fifth byte 80 is Text40's default 128. The fourth byte is 80 or 00 for the reply mode.
    EXPECT_EQ(fx.lastSentHex(), H("01 51 02 80 80 C8 9C "));
    EXPECT_EQ(fx.text("Command111"), QStringLiteral("通讯有返回"));
    fx.click("Command111");
    EXPECT_EQ(fx.lastSentHex(), H("01 51 02 00 80 A9 5C "));
    EXPECT_EQ(fx.text("Command111"), QStringLiteral("通讯不返回"));

    fx.click("Command78");
    EXPECT_EQ(fx.lastSentHex(), H("01 51 02 01 80 A8 CC "));
    EXPECT_EQ(fx.text("Command78"), QStringLiteral("NoLast"));
    // The last-character flag becomes -1 after the first click and returns to 0 after the second.
    EXPECT_EQ(fx.f->LastChrModeFlag, -1);
    // Each button sends its own option only.
    fx.click("Command111");
    // The third Command111 click flips its own state back, and Command78's state plays no part in
    // it.
    EXPECT_EQ(fx.lastSentHex(), H("01 51 02 80 80 C8 9C "));
    fx.click("Command78");
    EXPECT_EQ(fx.lastSentHex(), H("01 51 02 00 80 A9 5C "));
    EXPECT_EQ(fx.text("Command78"), QStringLiteral("LastChr"));
    EXPECT_EQ(fx.f->LastChrModeFlag, 0);
    // All five clicks reached the link, one frame each.
    EXPECT_EQ(fx.sentHexLines().size(), 5);
}

// A refused link-mode click sends nothing and changes no caption and no flag.
TEST(SettingsPanel, RefusedLinkModeClickChangesNothing)
{
    // Address 300 and Text40 values 256 and -1 fall outside a byte. Each click shows a dialog,
    // which is why there are two per case.
    for (const auto& [box, text] : {std::pair{"Text23", "300"}, std::pair{"Text40", "256"}, std::pair{"Text40", "-1"}}) {
        ConsoleFixture fx;
        fx.type(QLatin1String(box), QLatin1String(text));
        fx.click("Command111");
        fx.click("Command78");
        EXPECT_TRUE(fx.sentHexLines().isEmpty()) << box << "=" << text;
        EXPECT_EQ(fx.dialogs->shown.size(), 2) << box << "=" << text;
        EXPECT_EQ(fx.text("Command111"), QStringLiteral("通讯不返回"));
        EXPECT_EQ(fx.text("Command78"), QStringLiteral("LastChr"));
        EXPECT_EQ(fx.f->LastChrModeFlag, 0);
    }
}

// What a closed-loop error-code reply wrote into Text40 is the next parameter.
TEST(SettingsPanel, LinkParameterIsWhatText40Shows)
{
    ConsoleFixture fx;
    // A reply with code 64 hex and data byte 05 writes " 5", with its leading blank, into Text40.
    const Bytes reply = RtuFrame(Bytes{0x01, 0x64, 0x04, 0x05, 0x00, 0x00, 0x00});
    fx.f->CommRec(reply, int(reply.size()));
    ASSERT_EQ(fx.text("Text40"), QStringLiteral(" 5"));
    fx.click("Command111");
    // The next link option carries 05 read from that text.
    EXPECT_TRUE(fx.lastSentHex().startsWith(QStringLiteral("01 51 02 80 05 ")));
    // "&H" hex notation is accepted: FF is 255.
    fx.type("Text40", QStringLiteral("&HFF"));
    fx.click("Command78");
    EXPECT_TRUE(fx.lastSentHex().startsWith(QStringLiteral("01 51 02 01 FF ")));
}

TEST(SettingsPanel, RelayCaptionsAlwaysShowWhatTheNextClickSends)
{
    ConsoleFixture fx;
    SimDrive drive;
    ASSERT_TRUE(fx.connectTo(drive));
    auto captions = [&] { return fx.text("Command109") + QLatin1Char('|') + fx.text("Command110"); };
    fx.click("Command109");
    // The frame carries both relays, K1 in the fourth byte and K2 in the fifth. This click turns
    // K1 on, giving 01 00.
    EXPECT_EQ(fx.lastSentHex(), H("01 52 02 01 00 A9 28 "));
    EXPECT_EQ(captions(), QStringLiteral("(刹车)K1关|K2开"));
    fx.click("Command110");
    EXPECT_EQ(fx.lastSentHex(), H("01 52 02 01 01 68 E8 "));
    EXPECT_EQ(captions(), QStringLiteral("(刹车)K1关|K2关"));

    // A change of tab page keeps both relays as the captions show them.
    fx.f->SSTab1->setCurrentIndex(0);
    fx.f->SSTab1->setCurrentIndex(2);
    fx.click("Command110");
    EXPECT_EQ(fx.lastSentHex(), H("01 52 02 01 00 A9 28 "));
    EXPECT_EQ(captions(), QStringLiteral("(刹车)K1关|K2开"));
    fx.click("Command109");
    // Both relays off gives 00 00, framed like the rest.
    EXPECT_EQ(fx.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x52, 0x02, 0x00, 0x00})));
    EXPECT_EQ(captions(), QStringLiteral("(刹车)K1开|K2开"));
    EXPECT_EQ(fx.f->RelayK1On, 0);
    EXPECT_EQ(fx.f->RelayK2On, 0);

    // An address that does not fit: nothing inverted, captioned or sent.
    fx.type("Text23", QStringLiteral("300"));
    fx.click("Command109");
    EXPECT_EQ(fx.f->RelayK1On, 0);
    EXPECT_EQ(captions(), QStringLiteral("(刹车)K1开|K2开"));
    EXPECT_EQ(fx.sentHexLines().size(), 4);
}

// Another window hosts the link-option and CAN requests without the console's
// relays, drive settings or command list.
class BareHost : public QWidget, public PanelHost {
public:
    // Builds only the controls the link-option and CAN requests look up: address "1", RTU framing,
    // the two radio buttons, and the controls MakeControl creates.
    BareHost()
    {
        auto* text23 = new QLineEdit(QStringLiteral("1"), this);
        text23->setObjectName(QStringLiteral("Text23"));
        auto* combo7 = new QComboBox(this);
        combo7->setObjectName(QStringLiteral("Combo7"));
        combo7->setEditable(true);
        combo7->setEditText(QStringLiteral("Modbus RTU"));
        for (const char* o : {"Option3", "Option4"})
            (new QRadioButton(this))->setObjectName(QLatin1String(o));
        for (const char* n : {"Command102", "Command103", "Command104", "Command105", "Command111", "Command78",
                              "Text40", "Command100", "Command101", "Command95", "Combo9", "Command106", "Text33"})
            SettingsRequests::MakeControl(this, n, *this);
        SettingsParts parts;
        // The disabled parts leave their buttons unregistered, as the test below checks with
        // RunButton.
        parts.inputPolarity = parts.powerLoss = parts.relays = parts.saveParameters = parts.factoryReset = false;
        // SendOnly makes the CAN data go out without being added to a list.
        parts.canSendTails = SendOnly;
        requests = new SettingsRequests(*this, parts, this);
    }
    const Edition& edition() const override { return edition_; }
    Dialogs& dialogs() override { return dialogs_; }
    // Name lookups search this widget's children, so they find what the constructor created.
    QObject* byName(const QString& name) const override { return findChild<QObject*>(name); }
    // Every frame is recorded and reported as sent, which lets toggles flip their captions here
    // without a link.
    bool SendComm(const Bytes& frame, Refusal = Refusal::Notice) override
    {
        sent << FormatHexLine(frame);
        return true;
    }

    SettingsRequests* requests = nullptr;
    QStringList sent;
    RecordingDialogs dialogs_;

private:
    Edition edition_;
};

TEST(SettingsRequests, AnotherWindowHostsThem)
{
    BareHost host;
    // QPushButton::click runs the handlers that SettingsRequests connected.
    for (const char* b : {"Command102", "Command111", "Command78", "Command100", "Command95", "Command106"})
        host.findChild<QPushButton*>(QLatin1String(b))->click();
    EXPECT_EQ(host.sent, (QStringList{H("01 48 01 01 41 9E "), H("01 51 02 80 80 C8 9C "), H("01 51 02 01 80 A8 CC "),
                                      H("01 4A 01 00 21 9E "), H("01 4B 01 0C 70 5B "),
                                      H("01 4C 05 01 02 03 04 05 02 ED ")}));
    EXPECT_EQ(host.textOf(QStringLiteral("Command111")), QStringLiteral("通讯有返回"));
    EXPECT_TRUE(host.findChild<QRadioButton*>(QStringLiteral("Option4"))->isChecked());

    // Without a command list, the CAN data are only sent.
    host.AddToListFlag = -1;
    // A seventh frame goes out, but under SendOnly the flag stays at -1.
    host.RunButton(QStringLiteral("Command106"));
    EXPECT_EQ(host.sent.size(), 7);
    EXPECT_EQ(host.AddToListFlag, -1);
    // Buttons it does not have are not registered.
    for (const char* b : {"Command109", "Command113", "Command112", "Command121", "Command96"})
        EXPECT_FALSE(host.RunButton(QLatin1String(b))) << b;
    // None of the five unregistered names sent anything.
    EXPECT_EQ(host.sent.size(), 7);
}

// A toggle whose frame the PLC mode cannot render sends nothing and keeps
// its flag and caption: they show what the next click sends.
TEST(SettingsPanel, TogglesRefusedByThePlcModeChangeNothing)
{
    ConsoleFixture fx;
    // Check2 turns on the PLC rendering that Text34's base register feeds.
    fx.f->Check2->setChecked(true);
    fx.type("Text34", QStringLiteral("65500"));   // register 65500 + code: beyond 65535
    for (const char* button : {"Command109", "Command110", "Command111", "Command78"})
        fx.click(button);
    EXPECT_TRUE(fx.sentHexLines().isEmpty());
    // One refusal dialog per click. Captions and flags stay as they were.
    EXPECT_EQ(fx.dialogs->shown.size(), 4);
    EXPECT_EQ(fx.text("Command109"), QStringLiteral("(刹车)K1开"));
    EXPECT_EQ(fx.text("Command110"), QStringLiteral("K2开"));
    EXPECT_EQ(fx.text("Command111"), QStringLiteral("通讯不返回"));
    EXPECT_EQ(fx.text("Command78"), QStringLiteral("LastChr"));
    EXPECT_EQ(fx.f->RelayK1On, 0);
    EXPECT_EQ(fx.f->RelayK2On, 0);
    EXPECT_EQ(fx.f->LastChrModeFlag, 0);
}

// A toggle changes its caption and flag only when its frame goes out through
// an open link: with the serial port closed or the TCP link down the drive
// hears nothing, so the captions keep showing what the next click sends. A
// TCP request while unconnected is still logged; a closed port logs nothing.
TEST(SettingsPanel, TogglesOnAClosedLinkChangeNothingUntilItOpens)
{
    const char* const toggles[] = {"Command109", "Command110", "Command111", "Command78"};
    struct Case {
        // The third field counts the send-log lines the edition writes while the link is down:
        // four over TCP, none for a closed serial port.
        const char* name;
        Edition (*edition)();
        int loggedWhileDown;
    };
    for (const Case& tc : {Case{"tcp", NetCnEdition, 4}, Case{"serial", SerialCnEdition, 0}}) {
        SCOPED_TRACE(tc.name);
        ConsoleFixture fx(tc.edition());
        // Joins the four captions and the three flags so one comparison covers all toggle state.
        auto state = [&] {
            QStringList s;
            for (const char* b : toggles)
                s << fx.text(QLatin1String(b));
            s << QString::number(fx.f->RelayK1On) << QString::number(fx.f->RelayK2On)
              << QString::number(fx.f->LastChrModeFlag);
            return s.join(QLatin1Char('|'));
        };
        const QString initial = state();
        ASSERT_EQ(initial, QStringLiteral("(刹车)K1开|K2开|通讯不返回|LastChr|0|0|0"));
        for (const char* b : toggles)
            fx.click(QLatin1String(b));
        EXPECT_EQ(state(), initial);
        EXPECT_EQ(fx.sentHexLines().size(), tc.loggedWhileDown);
        EXPECT_TRUE(fx.dialogs->shown.isEmpty());

        // The same clicks with the link open: each reaches the drive and
        // turns its toggle.
        SimDrive drive;
        PtyPair pty;
        test::PortNumbersTo ports(pty.slavePath());
        // TCP connects to the simulated drive, and serial opens the port with Command32.
        if (tc.edition().link == LinkKind::Tcp)
            ASSERT_TRUE(fx.connectTo(drive));
        else
            fx.click(QStringLiteral("Command32"));
        for (const char* b : toggles)
            fx.click(QLatin1String(b));
        EXPECT_EQ(state(), QStringLiteral("(刹车)K1关|K2关|通讯有返回|NoLast|-1|-1|-1"));
        // Skipping the lines logged while down leaves only the four frames sent over the open
        // link.
        const QStringList sent = fx.sentHexLines().mid(tc.loggedWhileDown);
        EXPECT_EQ(sent, (QStringList{H("01 52 02 01 00 A9 28 "), H("01 52 02 01 01 68 E8 "),
                                     H("01 51 02 80 80 C8 9C "), H("01 51 02 01 80 A8 CC ")}));
        if (tc.edition().link == LinkKind::Tcp) {
            // Four frames of 7 bytes make 28. TCP delivery is asynchronous, so the count is polled
            // before it is checked.
            EXPECT_TRUE(WaitUntil([&] { return drive.received().size() >= 4 * 7; }));
            EXPECT_EQ(drive.received().size(), 4 * 7);
        } else {
            // The serial bytes are read from the pty's master side with a 2000 timeout.
            EXPECT_EQ(pty.readMaster(2000).size(), 4 * 7);
            fx.click(QStringLiteral("Command33"));
        }
    }
}

} // namespace
} // namespace koriva
