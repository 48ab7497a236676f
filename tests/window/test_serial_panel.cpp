// The serial link panel of the serial editions, on a pseudo-terminal: opening
// and closing, the port number rule, the send and receive paths over the open
// port, a port that cannot be opened, the search button, and the motion-state
// legend of the serial editions' reply decoder.
#include "common/bytes.h"
#include "console/panels/link/devicesearch.h"
#include "console/panels/link/seriallinkpanel.h"
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/console_fixture.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <array>
#include <set>

namespace koriva {
namespace {

// Points every port number at one device path for the life of the object and
// records the numbers the console asked for; the real mapping comes back at
// the end, so no test can reach a real port.
class PortMap {
public:
    // Installs a resolver that captures this object, so a PortMap must outlive every console that
    // opens ports while it exists.
    explicit PortMap(QString device) : device_(std::move(device))
    {
        // Each lookup appends the asked number and returns whatever device_ holds at that moment,
        // so setDevice redirects later openings.
        SerialControl::setResolver([this](int n) {
            asked.push_back(n);
            return device_;
        });
    }
    // Clearing the resolver with an empty function restores the real mapping.
    ~PortMap() { SerialControl::setResolver({}); }
    void setDevice(QString device) { device_ = std::move(device); }

    // Every port number asked for, in order and duplicates included; tests clear it between cases.
    std::vector<int> asked;

private:
    QString device_;
};

// A closed panel leaves the port number, the rate and 打开 usable; an open one leaves only 关闭.
const QString kClosed = QStringLiteral("COM_PORT Combo2 Command32");
const QString kOpen = QStringLiteral("Command33");

// The panel's controls that are usable now.
QString PanelState(const FrmMain& f)
{
    // The names are checked in a fixed order, so the joined string is stable; a control that is
    // not found counts as unusable.
    QStringList on;
    for (const char* name : {"COM_PORT", "Combo2", "Command32", "Command33"}) {
        QWidget* w = f.control(QLatin1String(name));
        if (w && w->isEnabled())
            on << QLatin1String(name);
    }
    return on.join(QLatin1Char(' '));
}

// Turns hex digits into the raw bytes expected at the master end of the pty.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

class SerialPanelTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the pty first, then the map aimed at its slave, then
    // the console; they are destroyed in reverse, so the map outlives the console.
    PtyPair pty;
    PortMap map{pty.slavePath()};
    test::ConsoleFixture c{SerialCnEdition()};
    FrmMain& f = *c.f;

    // Runs after the members are built; without an open pty no test here means anything.
    void SetUp() override { ASSERT_TRUE(pty.isOpen()); }
};

TEST_F(SerialPanelTest, FrameHoldsThePortSettings)
{
    EXPECT_EQ(f.Frame4->title(), QStringLiteral("串口设置"));
    EXPECT_EQ(c.text("Label8"), QStringLiteral("串口号：  COM             波特率："));
    EXPECT_EQ(c.text("COM_PORT"), QStringLiteral("1"));
    const QString tip = f.control(QStringLiteral("COM_PORT"))->toolTip();
    // The tooltip is only required to name these three kinds of device.
    for (const char* dev : {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"})
        EXPECT_TRUE(tip.contains(QLatin1String(dev))) << dev;

    auto* combo2 = f.control<QComboBox>(QStringLiteral("Combo2"));
    ASSERT_NE(combo2, nullptr);
    EXPECT_TRUE(combo2->isEditable());
    EXPECT_EQ(combo2->currentText(), QStringLiteral("9600"));
    QStringList items;
    for (int i = 0; i < combo2->count(); ++i)
        items << combo2->itemText(i);
    // The rates in the order the combo holds them.
    EXPECT_EQ(items.join(QLatin1Char(' ')),
        QStringLiteral("300 600 1200 2400 4800 9600 14400 19200 38400 56000 57600 115200 128000"));

    EXPECT_EQ(c.text("Command32"), QStringLiteral("打开"));
    EXPECT_EQ(c.text("Command33"), QStringLiteral("关闭"));
    EXPECT_EQ(c.text("Command119"), QStringLiteral("用不同波特率查询设备"));
    EXPECT_EQ(c.text("Label10"), QStringLiteral("起始/终止位为1,无硬件奇偶校验"));
    EXPECT_EQ(PanelState(f), kClosed);
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_FALSE(f.Timer1->enabled());
    EXPECT_FALSE(f.Timer3->enabled());
}

TEST_F(SerialPanelTest, OpenAndCloseAtTheChosenRate)
{
    c.click(QStringLiteral("Command32"));
    // The default COM_PORT of 1 is looked up exactly once.
    EXPECT_EQ(map.asked, std::vector<int>{1});
    ASSERT_TRUE(f.MSComm1->portOpen());
    // The settings read rate,n,8,1, and the pty's slave reports the rate that was actually
    // applied.
    EXPECT_EQ(f.MSComm1->settings(), QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(pty.slaveBaud(), 9600);
    EXPECT_EQ(PanelState(f), kOpen);
    EXPECT_TRUE(f.Timer1->enabled());
    EXPECT_TRUE(c.dialogs->shown.isEmpty());

    c.click(QStringLiteral("Command33"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
    EXPECT_TRUE(f.Timer1->enabled()) << "the receive poll keeps running after 关闭";

    // The editable rate combo takes typed text, which the next opening uses.
    c.type(QStringLiteral("Combo2"), QStringLiteral("19200"));
    c.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    EXPECT_EQ(f.MSComm1->settings(), QStringLiteral("19200,n,8,1"));
    EXPECT_EQ(pty.slaveBaud(), 19200);
    EXPECT_TRUE(c.dialogs->shown.isEmpty());
}

// Worked from the table: "3.5" gives 4 and "2.5" gives 2, so halves round to even; "&H3" is read
// as hex; the spaces in " 1 2" are dropped to give 12; empty, non-numeric, negative and zero all
// fall back to port 1.
TEST_F(SerialPanelTest, PortNumberIsReadAsATypedWholeNumber)
{
    const struct {
        const char* text;
        int port;
    } cases[] = {
        {"3.5", 4}, {"2.5", 2}, {"&H3", 3}, {"7", 7}, {" 1 2", 12}, {"", 1}, {"abc", 1}, {"-5", 1}, {"0", 1},
        {"99999", 1},   // beyond 16 bits: the number stays 0
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        map.asked.clear();
        c.type(QStringLiteral("COM_PORT"), QString::fromUtf8(tc.text));
        c.click(QStringLiteral("Command32"));
        EXPECT_EQ(map.asked, std::vector<int>{tc.port});
        // Every number resolves to the pty, so every case opens.
        EXPECT_TRUE(f.MSComm1->portOpen());
        // Closed again, so each case starts from a closed panel.
        c.click(QStringLiteral("Command33"));
    }
    EXPECT_TRUE(c.dialogs->shown.isEmpty());
}

TEST_F(SerialPanelTest, RequestsTravelOnlyWhileThePortIsOpen)
{
    c.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());

    c.click(QStringLiteral("Command12"));
    // The bytes on the wire are the logged hex without its spaces.
    EXPECT_EQ(pty.readMaster(1000), Hex("01200039C0"));
    EXPECT_EQ(c.sentHexLines().size(), 1);
    EXPECT_EQ(c.lastSentHex().trimmed(), QStringLiteral("01 20 00 39 C0"));
    // Label44 counts the bytes sent: here the 5 of this frame.
    EXPECT_EQ(f.Label44->text(), QStringLiteral("5"));

    // The drive's answer is collected by the receive poll and decoded.
    const QByteArray reply = DriveResponder::RtuReply(1, 0x20, {});
    ASSERT_TRUE(pty.writeMaster(reply));
    // Each check runs the receive poll by hand once, until Label45 shows the reply's length in
    // bytes.
    EXPECT_TRUE(WaitUntil([&] {
        f.Timer1_Timer();
        return f.Label45->text() == QString::number(reply.size());
    }));
    EXPECT_NE(f.ReplySeen, 0);
    EXPECT_TRUE(f.RichTextBox1->text().contains(QStringLiteral("请求握手命令:")));
    EXPECT_TRUE(f.RichTextBox1->text().contains(QStringLiteral("RecHex:01 20 00")));

    // After "关闭" a request leaves no trace and only arms the poll.
    c.click(QStringLiteral("Command33"));
    const QString sendLog = f.RichTextBox2->text();
    c.click(QStringLiteral("Command12"));
    EXPECT_EQ(f.RichTextBox2->text(), sendLog);
    EXPECT_EQ(f.Label44->text(), QStringLiteral("5"));
    EXPECT_TRUE(f.Timer1->enabled());
    // The receive poll is re-armed at 20 ms.
    EXPECT_EQ(f.Timer1->interval(), 20);
    // Nothing reaches the wire within 100 ms.
    EXPECT_TRUE(pty.readMaster(100).isEmpty());
}

TEST_F(SerialPanelTest, PlcModeRendersWhatGoesOutOnThePort)
{
    c.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    f.Check2->setChecked(true);

    // A query selects "读": the register read goes out, counted and logged.
    c.click(QStringLiteral("Command28"));
    // An 8-byte register read, so the byte counter reads 8.
    EXPECT_EQ(pty.readMaster(1000), Hex("0103003600022405"));
    EXPECT_EQ(f.Label44->text(), QStringLiteral("8"));
    // The send log holds the PLC heading and the query's name, separated by "\n\r".
    EXPECT_TRUE(f.RichTextBox2->text().endsWith(QStringLiteral("西门子标准格式:\n\r查询运动速度:\n\r")));

    // A move selects "写": the register write, data padded to whole registers.
    c.type(QStringLiteral("Text23"), QStringLiteral("1"));
    c.type(QStringLiteral("Text34"), QStringLiteral("0"));
    c.type(QStringLiteral("Text12"), QStringLiteral("100"));
    c.click(QStringLiteral("Command17"));
    // A 13-byte register write, which brings the counter from 8 to 21.
    EXPECT_EQ(pty.readMaster(1000), Hex("01100025000204000000643063"));

    // A register beyond 65535: told, nothing on the line, nothing counted.
    c.type(QStringLiteral("Text34"), QStringLiteral("65500"));
    c.click(QStringLiteral("Command28"));
    ASSERT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_TRUE(pty.readMaster(100).isEmpty());
    // The refused request adds nothing: 21 is still 8 + 13.
    EXPECT_EQ(f.Label44->text(), QStringLiteral("21"));

    // The closed port takes it silently, as every request.
    c.click(QStringLiteral("Command33"));
    c.click(QStringLiteral("Command28"));
    // The base is still 65500, yet no second notice is shown.
    EXPECT_EQ(c.dialogs->shown.size(), 1);
}

TEST_F(SerialPanelTest, FailedOpenSaysWhyAndLeavesThePanelClosed)
{
    const QString missing = QStringLiteral("/nonexistent/koriva-tty");
    const struct {
        const char* name;
        QString device;      // where the port number leads
        QString rate;        // text of Combo2
        QString mentions;    // what the message must name
    } cases[] = {
        {"missing device", missing, QStringLiteral("9600"), missing},
        {"number without device", QString(), QStringLiteral("9600"), QStringLiteral("1")},
        {"empty rate", pty.slavePath(), QString(), pty.slavePath()},
        {"rate not a number", pty.slavePath(), QStringLiteral("fast"), pty.slavePath()},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        c.dialogs->shown.clear();
        // Changes what the next opening resolves to.
        map.setDevice(tc.device);
        c.type(QStringLiteral("Combo2"), tc.rate);
        c.click(QStringLiteral("Command32"));

        EXPECT_FALSE(f.MSComm1->portOpen());
        EXPECT_EQ(PanelState(f), kClosed);
        // The receive poll stays armed even after a failed opening.
        EXPECT_TRUE(f.Timer1->enabled());
        ASSERT_EQ(c.dialogs->shown.size(), 1);
        const auto& box = c.dialogs->shown.front();
        EXPECT_EQ(box.title, QStringLiteral("KORIVA数控MODBUS调试工具v6.3"));
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_TRUE(box.text.contains(tc.mentions)) << box.text.toStdString();

        // Nothing goes out on the closed port.
        c.click(QStringLiteral("Command12"));
        EXPECT_TRUE(c.sentHexLines().isEmpty());
    }
}

TEST_F(SerialPanelTest, FailedOpenOfAPortInUse)
{
    // A second control opens port 1 through the same resolver, so it holds the pty's slave and the
    // console's opening fails.
    SerialControl other;
    other.setCommPort(1);
    ASSERT_TRUE(other.open()) << other.lastError().toStdString();

    c.click(QStringLiteral("Command32"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
    ASSERT_EQ(c.dialogs->shown.size(), 1);
    // The notice names the device path it could not open.
    EXPECT_TRUE(c.dialogs->shown.front().text.contains(pty.slavePath()));

    // Once the port is free again, the same values open it.
    other.close();
    c.click(QStringLiteral("Command32"));
    EXPECT_TRUE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kOpen);
}

TEST_F(SerialPanelTest, PortThatGoesAwaySaysSoOnceAndClosesThePanel)
{
    c.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    ASSERT_EQ(PanelState(f), kOpen);

    // The far end hangs up, as an unplugged adapter does.
    pty.closeMaster();
    // The loss is noticed asynchronously, so the test waits for the notice.
    ASSERT_TRUE(WaitUntil([&] { return !c.dialogs->shown.isEmpty(); }));
    Spin(150);   // the receive poll keeps running: no second message
    ASSERT_EQ(c.dialogs->shown.size(), 1);
    // The notice is built from the COM_PORT text and the slave's path.
    EXPECT_EQ(c.dialogs->shown.front().text, QStringLiteral("串口已断开！\nCOM%1 (%2)：设备已不存在")
                                                 .arg(c.text(QStringLiteral("COM_PORT")), pty.slavePath()));
    EXPECT_EQ(c.dialogs->shown.front().title, QStringLiteral("KORIVA数控MODBUS调试工具v6.3"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);

    // Later requests leave no trace, as on any closed port.
    c.click(QStringLiteral("Command12"));
    EXPECT_TRUE(c.sentHexLines().isEmpty());
}

TEST_F(SerialPanelTest, OwnCloseAndTheSearchsReopeningsAreSilent)
{
    // Two cycles of opening and closing by hand, then a wait long enough for a late notice to
    // appear; none does.
    c.click(QStringLiteral("Command32"));
    c.click(QStringLiteral("Command33"));
    c.click(QStringLiteral("Command32"));
    c.click(QStringLiteral("Command33"));
    Spin(100);
    EXPECT_TRUE(c.dialogs->shown.isEmpty());

    // A search reopens the port at each rate; a line that goes away meanwhile
    // leaves only the search's own report.
    c.click(QStringLiteral("Command119"));
    // Shortened from the 500 ms the search sets, so its steps come quickly.
    f.Timer3->setInterval(30);
    // Waits until the search has reached step 2 or later and holds the port open, so the hang-up
    // below happens during a step.
    ASSERT_TRUE(WaitUntil([&] { return f.ScanStep >= 2 && f.MSComm1->portOpen(); }));
    pty.closeMaster();
    // Allows up to 5000 ms for the search to end on its own.
    ASSERT_TRUE(WaitUntil([&] { return !f.Timer3->enabled(); }, 5000));
    Spin(100);
    // Only the search's report is shown; the loss itself gives no notice.
    ASSERT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_EQ(c.dialogs->shown.front().title, QStringLiteral("不同波特率自动查找在线设备"));
    EXPECT_EQ(PanelState(f), kClosed);
}

TEST_F(SerialPanelTest, SearchButtonStartsTheSearchFromItsFirstStep)
{
    // As if a search were half way.
    f.ScanStep = 5;
    f.ScanFound = 3;
    c.click(QStringLiteral("Command119"));
    EXPECT_EQ(f.ScanStep, 0);
    EXPECT_EQ(f.ScanFound, 0);
    EXPECT_TRUE(f.Timer3->enabled());
    // The search starts with a 500 ms step interval.
    EXPECT_EQ(f.Timer3->interval(), 500);
    // Nothing else is touched.
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
    EXPECT_FALSE(f.Timer1->enabled());
    // Turned off, so no step runs after the checks.
    f.Timer3->setEnabled(false);
}

TEST_F(SerialPanelTest, SearchOnAPortThatDoesNotOpenSendsNothing)
{
    map.setDevice(QStringLiteral("/nonexistent/koriva-tty"));
    c.click(QStringLiteral("Command119"));
    f.Timer3->setEnabled(false);   // the steps are run by hand
    // Every step is run, plus one more call, after which the search has reported and stopped.
    for (int step = 1; step <= DeviceSearch::kLastStep + 1; ++step)
        f.search->Timer3_Timer();

    // Collapsed to a set, because every step asks for the same port 1.
    EXPECT_EQ(std::set<int>(map.asked.begin(), map.asked.end()), std::set<int>{1}) << "every step tries port 1";
    // Nothing was logged or counted, since no opening succeeded.
    EXPECT_TRUE(f.RichTextBox2->text().isEmpty());
    EXPECT_EQ(f.Label44->text(), QStringLiteral("0"));
    ASSERT_EQ(c.dialogs->shown.size(), 1) << "the search's own openings are silent";
    EXPECT_EQ(c.dialogs->shown.front().text, QStringLiteral("没有发现在线设备，请转换COM口重新测试！"));
    EXPECT_EQ(c.dialogs->shown.front().title, QStringLiteral("不同波特率自动查找在线设备"));
    EXPECT_EQ(f.ScanStep, 0);
    EXPECT_EQ(f.ScanFound, 0);
    EXPECT_FALSE(f.Timer3->enabled());
    EXPECT_EQ(PanelState(f), kClosed);
}

// In PLC mode with a register base beyond 65535 no probe can be rendered:
// the refusal is told once, then the search runs its steps in silence and
// ends with its own report.
TEST_F(SerialPanelTest, SearchInPlcModeTellsOfTheRefusedProbeOnce)
{
    f.Check2->setChecked(true);
    // 99999 lies beyond 65535, so no probe can be rendered at any step.
    c.type(QStringLiteral("Text34"), QStringLiteral("99999"));
    c.click(QStringLiteral("Command119"));
    f.Timer3->setEnabled(false);   // the steps are run by hand
    for (int step = 1; step <= DeviceSearch::kLastStep + 1; ++step)
        f.search->Timer3_Timer();

    ASSERT_EQ(c.dialogs->shown.size(), 2);
    EXPECT_EQ(c.dialogs->shown[0].text, QStringLiteral("该命令无法转换为PLC标准格式(寄存器地址超出0-65535)，命令未发送。"));
    EXPECT_EQ(c.dialogs->shown[1].text, QStringLiteral("没有发现在线设备，请转换COM口重新测试！"));
    EXPECT_EQ(c.dialogs->shown[1].title, QStringLiteral("不同波特率自动查找在线设备"));
    EXPECT_TRUE(c.sentHexLines().isEmpty());
    EXPECT_EQ(f.ScanStep, 0);
    EXPECT_FALSE(f.Timer3->enabled());
    EXPECT_EQ(PanelState(f), kClosed);

    // A second search tells of it once again; a button pressed after the
    // search still has its notice.
    c.click(QStringLiteral("Command119"));
    f.Timer3->setEnabled(false);
    for (int step = 1; step <= DeviceSearch::kLastStep + 1; ++step)
        f.search->Timer3_Timer();
    // The second search adds its own refusal notice and its own report: 4 in all.
    ASSERT_EQ(c.dialogs->shown.size(), 4);
    EXPECT_EQ(c.dialogs->shown[2].text, c.dialogs->shown[0].text);
    // After opening the port, a pressed button gets the refusal notice again, as the fifth notice.
    c.click(QStringLiteral("Command32"));
    c.click(QStringLiteral("Command13"));
    ASSERT_EQ(c.dialogs->shown.size(), 5);
    EXPECT_EQ(c.dialogs->shown[4].text, c.dialogs->shown[0].text);
}

TEST(LineLoss, EachCauseInEachLanguage)
{
    using Cause = SerialControl::Loss::Cause;
    const struct {
        Cause cause;
        const char* chinese;
        const char* english;
    } cases[] = {
        {Cause::DeviceGone, "COM170 (/dev/ttyUSB70)：设备已不存在", "COM170 (/dev/ttyUSB70): the device is gone"},
        {Cause::HungUp, "COM170 (/dev/ttyUSB70)：线路已挂断，设备已断开", "COM170 (/dev/ttyUSB70): the line hung up, the device is gone"},
        {Cause::IoError, "COM170 (/dev/ttyUSB70)：输入输出错误，设备已断开", "COM170 (/dev/ttyUSB70): I/O error, the device is gone"},
    };
    for (const auto& tc : cases) {
        // The message starts with COM and the port number, followed by the device path in
        // brackets.
        const SerialControl::Loss loss{tc.cause, 170, QStringLiteral("/dev/ttyUSB70")};
        EXPECT_EQ(LineLossText(loss, TextsFor(Language::Chinese, LinkKind::Serial)).toStdString(), tc.chinese);
        EXPECT_EQ(LineLossText(loss, TextsFor(Language::English, LinkKind::Serial)).toStdString(), tc.english);
    }
}

TEST(SearchTables, StepsAndReports)
{
    // Steps 1 to 13 follow the Combo2 rate list in order; for example, step 7 is its seventh
    // entry, 14400. Steps 0 and 14 give an empty string.
    EXPECT_EQ(SearchStepSettings(1), QStringLiteral("300,n,8,1"));
    EXPECT_EQ(SearchStepSettings(7), QStringLiteral("14400,n,8,1"));
    EXPECT_EQ(SearchStepSettings(13), QStringLiteral("128000,n,8,1"));
    EXPECT_EQ(SearchStepSettings(0), QString());
    EXPECT_EQ(SearchStepSettings(14), QString());
    const WindowTexts& zh = TextsFor(Language::Chinese, LinkKind::Serial);
    // Step 6 reports the sixth rate, 9600; any step outside 1 to 13 gives the none-found text.
    EXPECT_EQ(SearchReportText(6, zh), QStringLiteral("在波特率为9600有在线设备"));
    EXPECT_EQ(SearchReportText(12, zh), QStringLiteral("在波特率为115200有在线设备"));
    for (int none : {0, -1, 14})
        EXPECT_EQ(SearchReportText(none, zh), QStringLiteral("没有发现在线设备，请转换COM口重新测试！")) << none;

    // The English serial edition's fourteen results.
    const WindowTexts& en = TextsFor(Language::English, LinkKind::Serial);
    const char* english[] = {
        "The baud rate for the 300 have online equipment!",    "The baud rate for the 600 have online equipment!",
        "The baud rate for the 1200 have online equipment!",   "The baud rate for the 2400 have online equipment!",
        "The baud rate for the 4800 have online equipment!",   "The baud rate for the 9600 have online equipment!",
        "The baud rate for the 14400 have online equipment!",  "The baud rate for the 19200 have online equipment!",
        "The baud rate for the 38400 have online equipment!",  "The baud rate for the 56000 have online equipment!",
        "The baud rate for the 57600 have online equipment!",  "The baud rate for the 115200 have online equipment!",
        "The baud rate for the 128000 have online equipment!",
    };
    for (int step = 1; step <= 13; ++step)
        EXPECT_EQ(SearchReportText(step, en), QLatin1String(english[step - 1])) << step;
    for (int none : {0, -1, 14})
        EXPECT_EQ(SearchReportText(none, en),
            QStringLiteral("Did not find online equipment, please convert the COM port test again!"))
            << none;
    EXPECT_EQ(en.message(Msg::SearchTitle), QStringLiteral("Find online driver"));
}

// ---------------------------------------------------------------- legend

Bytes WithCrc(Bytes frame)
{
    // Only the first two bytes and the bytes after the third are passed to RtuReply; the frame it
    // returns is copied into Bytes.
    const QByteArray whole = DriveResponder::RtuReply(frame[0], frame[1], ByteView(frame).subspan(3));
    return Bytes(whole.begin(), whole.end());
}

uint32_t LampColour(const FrmMain& f, int n)
{
    auto* lamp = f.control<Lamp>(QStringLiteral("Shape%1").arg(n));
    // A lamp that is not found yields 0xFFFFFFFF instead of a null dereference.
    return lamp ? lamp->colour() : 0xFFFFFFFFu;
}

TEST(SerialReplyLegend, MotionStateRewritesTheLegendInBothSerialEditions)
{
    // Shorthand for the two lamp colours the table uses.
    constexpr uint32_t W = kWindowTextColour, R = kRedColour;
    const QString standing = QStringLiteral("停止左限右限零点");
    const QString moving = QStringLiteral("运动左限右限零点");
    // One window per edition; each batch is decoded after the ones before it.
    const struct {
        const char* name;
        Bytes batch;
        QString legend;
        std::array<uint32_t, 4> lamps;
    } steps[] = {
        {"moving", WithCrc({0x01, 0x3B, 0x04, 0x01, 0x00, 0x01, 0x00}), moving, {R, R, W, R}},
        {"standing", WithCrc({0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01}), standing, {W, W, W, W}},
        {"byte 3 = 2", WithCrc({0x01, 0x3B, 0x04, 0x02, 0x01, 0x01, 0x01}), moving, {R, W, W, W}},
        {"4 bytes", {0x01, 0x3B, 0x04, 0x00}, moving, {R, W, W, W}},
        {"7 bytes", {0x01, 0x3B, 0x04, 0x00, 0x00, 0x00, 0x00}, moving, {R, W, W, W}},
    };
    // Each edition gets a fresh window, and the steps run in order inside it, so each step's state
    // carries into the next.
    for (const Edition& edition : {SerialCnEdition(), SerialCn636Edition()}) {
        SCOPED_TRACE(edition.program.toStdString());
        test::ConsoleFixture c(edition);
        FrmMain& f = *c.f;
        // The legend starts as the standing text.
        EXPECT_EQ(c.text("Label41"), standing);
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            const QString before = f.RichTextBox1->text();
            // The batch is fed straight to the decoder, with no port involved.
            f.CommRec(s.batch, int(s.batch.size()));
            EXPECT_TRUE(f.RichTextBox1->text().startsWith(QStringLiteral("RecAsc:")));
            // The decoded text is put ahead of the earlier log: it begins with RecAsc and ends
            // with the query heading followed by the previous contents.
            EXPECT_TRUE(f.RichTextBox1->text().endsWith(QStringLiteral("查询运动状态:\n\r") + before));
            EXPECT_EQ(c.text("Label41"), s.legend);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(LampColour(f, i + 1), s.lamps[size_t(i)]) << "Shape" << i + 1;
        }
    }
}

TEST(SerialReplyLegend, NetworkEditionKeepsItsLegend)
{
    test::ConsoleFixture c(NetCnEdition());
    const Bytes moving = WithCrc({0x01, 0x3B, 0x04, 0x01, 0x00, 0x01, 0x00});
    // Lamp 1 still turns red in the network edition, but its legend keeps the standing text.
    c.f->CommRec(moving, int(moving.size()));
    EXPECT_EQ(LampColour(*c.f, 1), kRedColour);
    EXPECT_EQ(c.text("Label41"), QStringLiteral("停止左限右限零点"));
}

} // namespace
} // namespace koriva
