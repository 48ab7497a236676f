// The firmware update window's link box: controls at start, link choice,
// serial port and TCP connection, the send methods and the receive paths.
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/progressbar.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "support/fwupdate_fixture.h"
#include "support/simbootloader.h"
#include "support/simdrive.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::test;

namespace {

// Checks the firmware update window's link box: captions, defaults and timers at start, switching
// between the serial and the network link, opening and closing a serial port against a simulated
// boot loader on a pseudo-terminal, the frames the buttons send, how replies are gathered, and TCP
// connect, drop and failure. Enabled looks a widget up by object name under the window, and
// ExpectEnabled checks two name lists against it. Tests drive the window through the fixture's
// click and type, then use Spin or WaitUntil to give its timers and sockets time to act before
// checking lamps, enabled states and messages.
bool Enabled(const FwUpdateFixture& c, const char* name)
{
    auto* w = c.f->findChild<QWidget*>(QLatin1String(name));
    // A missing name records a failure here and is then counted as disabled.
    EXPECT_NE(w, nullptr) << name;
    return w && w->isEnabled();
}

void ExpectEnabled(const FwUpdateFixture& c, std::initializer_list<const char*> on, std::initializer_list<const char*> off)
{
    for (const char* n : on)
        EXPECT_TRUE(Enabled(c, n)) << n;
    for (const char* n : off)
        EXPECT_FALSE(Enabled(c, n)) << n;
}

} // namespace

TEST(FwUpdateWindow, ControlsAtStart)
{
    FwUpdateFixture c;
    fwupdate::FrmMain& f = *c.f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KORIVA UPDATE TOOL V1.16"));
    const std::pair<const char*, const char*> captions[] = {
        {"Option2", "COMM PORT"}, {"Option1", "NET LINK"}, {"Label1", "PORT NO:"}, {"Label2", "BITRATE:"},
        {"Command12", "Open port"}, {"Command11", "Close port"}, {"Label9", "IP address:"}, {"Label10", "Port:"},
        {"Command32", "connect"}, {"Command33", "close"}, {"Command13", "Link test"}, {"Command5", "Update mode"},
        {"Command15", "Erase flash"}, {"Command8", "Erase data"}, {"Command4", "Download"}, {"Command1", "O Downlaod"},
        {"Command9", "Verify crc"}, {"Command14", "Fmt_W_data"}, {"Command2", "Fmt_O_data"}, {"Command16", "Fmt_PW_data"},
        {"Label3", "File:"}, {"Command54", "Open file1"}, {"Command10", "Open file"}, {"Command55", "1Save as"},
        {"Command3", "2Save as"}, {"Command7", "Clear1"}, {"Command6", "Clear2"},
    };
    // Each control's "text" property is compared; ASSERT stops the test at the first name not
    // found.
    for (const auto& [name, caption] : captions) {
        QObject* o = f.findChild<QObject*>(QLatin1String(name));
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->property("text").toString(), QString::fromLatin1(caption)) << name;
    }
    EXPECT_EQ(f.Frame4->title(), QStringLiteral("Connect driver configuration"));
    EXPECT_EQ(f.COM_PORT->text(), QStringLiteral("1"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("9600"));
    QStringList rates;
    for (int i = 0; i < f.Combo2->count(); ++i)
        rates << f.Combo2->itemText(i);
    // The rates are joined with commas in list order, so both the order and the count are checked.
    EXPECT_EQ(rates.join(QLatin1Char(',')), QStringLiteral("300,600,1200,2400,4800,9600,14400,19200,38400,56000,57600,115200,128000"));
    EXPECT_EQ(f.IP_Addr->text(), QStringLiteral("192.168.0.50"));
    EXPECT_EQ(f.IP_Port->text(), QStringLiteral("7776"));
    EXPECT_EQ(f.Shape11->colour(), 0x808080u);
    EXPECT_TRUE(f.Option2->isChecked());
    // The serial link is chosen at start: its port controls are on, while "Close port" and all
    // network controls stay off until something is opened.
    ExpectEnabled(c, {"COM_PORT", "Combo2", "Command12"}, {"Command11", "IP_Addr", "IP_Port", "Command32", "Command33"});

    // Timers: intervals as the boot loader expects them; only Timer3 is
    // enabled, and it never fires by itself.
    const std::tuple<OldTimer*, int, bool> timers[] = {
        {f.Timer1, 50, false}, {f.Timer2, 50, false}, {f.Timer3, 0, true},
        {f.Timer4, 200, false}, {f.Timer5, 50, false}, {f.Timer6, 500, false},
    };
    // Timer3 is enabled with interval 0, yet isTicking stays false for it as for all the others.
    for (const auto& [t, interval, enabled] : timers) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_EQ(t->interval(), interval);
        EXPECT_EQ(t->enabled(), enabled);
        EXPECT_FALSE(t->isTicking());
    }
    EXPECT_EQ(f.ProgressBar1->min(), 0);
    EXPECT_EQ(f.ProgressBar1->max(), 100);
    EXPECT_EQ(f.ProgressBar1->level(), 0);
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_EQ(f.List2->count(), 0);
}

TEST(FwUpdateWindow, LinkChoice)
{
    FwUpdateFixture c;
    c.f->Option1->setChecked(true);
    ExpectEnabled(c, {"IP_Addr", "IP_Port", "Command32"}, {"COM_PORT", "Combo2", "Command12", "Command11", "Command33"});
    // The lamp is set green by hand to show that switching back to the serial link turns it grey.
    c.f->Shape11->setColour(0x00FF00u);
    c.f->Option2->setChecked(true);
    ExpectEnabled(c, {"COM_PORT", "Combo2", "Command12"}, {"Command11", "IP_Addr", "IP_Port", "Command32", "Command33"});
    EXPECT_EQ(c.f->Shape11->colour(), 0x808080u);
}

TEST(FwUpdateWindow, OpenPortTakesNumberAndRate)
{
    SimSerialBootLoader loader;
    ASSERT_TRUE(loader.pty().isOpen());
    FwUpdateFixture c;
    int asked = -1;
    const QString device = loader.slavePath();
    // The resolver maps the typed port number to a device path; it records the number asked for
    // and always returns the pty of the simulated loader.
    SerialControl::setResolver([&](int n) {
        asked = n;
        return device;
    });
    c.type(QStringLiteral("COM_PORT"), QStringLiteral("3"));
    c.type(QStringLiteral("Combo2"), QStringLiteral("115200"));
    c.click(QStringLiteral("Command12"));
    EXPECT_TRUE(c.f->MSComm1->portOpen());
    EXPECT_EQ(asked, 3);
    // The settings string is the chosen rate followed by ",n,8,1".
    EXPECT_EQ(c.f->MSComm1->settings(), QStringLiteral("115200,n,8,1"));
    EXPECT_EQ(loader.pty().slaveBaud(), 115200);
    ExpectEnabled(c, {"Command11"}, {"COM_PORT", "Combo2", "Command12"});
    EXPECT_TRUE(c.messages().isEmpty());

    c.click(QStringLiteral("Command11"));
    EXPECT_FALSE(c.f->MSComm1->portOpen());
    ExpectEnabled(c, {"COM_PORT", "Combo2", "Command12"}, {"Command11"});

    // An empty or zero port number opens port 1.
    for (const char* typed : {"", "0"}) {
        c.type(QStringLiteral("COM_PORT"), QString::fromLatin1(typed));
        c.click(QStringLiteral("Command12"));
        EXPECT_EQ(asked, 1);
        c.click(QStringLiteral("Command11"));
    }
    c.f.reset();
    // The resolver is reset to empty after the window is gone, so later tests do not get this pty
    // path.
    SerialControl::setResolver({});
}

TEST(FwUpdateWindow, OpenPortFailureIsReportedAndStaysClosed)
{
    FwUpdateFixture c;
    // While this object lives, port numbers resolve to a device path that does not exist.
    PortNumbersTo missing(QStringLiteral("/dev/koriva-no-such-tty"));
    c.click(QStringLiteral("Command12"));
    EXPECT_FALSE(c.f->MSComm1->portOpen());
    ASSERT_EQ(c.messages().size(), 1);
    EXPECT_TRUE(c.lastMessage().startsWith(QStringLiteral("Open port failure!\nCOM1 (/dev/koriva-no-such-tty): "))) << c.lastMessage().toStdString();
    // The failure box carries the window title as its title.
    EXPECT_EQ(c.dialogs->shown.last().title, QStringLiteral("KORIVA UPDATE TOOL V1.16"));
    ExpectEnabled(c, {"COM_PORT", "Combo2", "Command12"}, {"Command11"});

    // Settings the line cannot take.
    c.type(QStringLiteral("Combo2"), QStringLiteral("fast"));
    c.click(QStringLiteral("Command12"));
    // The settings string is built from the typed rate without a check, and the failure is only
    // found when the port is opened.
    EXPECT_EQ(c.lastMessage(), QStringLiteral("Open port failure!\nCOM1: the settings \"fast,n,8,1\" are not valid."));
    EXPECT_TRUE(Enabled(c, "Command12"));
}

TEST(FwUpdateWindow, SerialSendAndReceive)
{
    SimSerialBootLoader loader;
    loader.setPowered(false);   // the test answers by hand
    FwUpdateFixture c;
    // Nothing goes out while the port is closed, and nothing is said.
    c.click(QStringLiteral("Command13"));
    // Time for any stray bytes to reach the loader before checking that none arrived.
    Spin(30);
    EXPECT_TRUE(loader.received().isEmpty());
    EXPECT_TRUE(c.messages().isEmpty());

    ASSERT_TRUE(c.openPort(loader));
    // Waits up to 1000 ms for at least as many bytes as the expected frame, then clears the
    // record; on timeout it returns empty, so the comparison fails.
    auto sent = [&](const char* frame) {
        const bool got = WaitUntil([&] { return loader.received().size() >= qsizetype(qstrlen(frame)); }, 1000);
        const QByteArray bytes = loader.received();
        loader.clearRecords();
        return got ? bytes : QByteArray();
    };
    c.click(QStringLiteral("Command13"));
    EXPECT_EQ(sent(":U;"), QByteArray(":U;"));
    c.click(QStringLiteral("Command15"));
    EXPECT_EQ(sent(":K000001028075;"), QByteArray(":K000001028075;"));
    c.click(QStringLiteral("Command8"));
    EXPECT_EQ(sent(":K00000101C074;"), QByteArray(":K00000101C074;"));
    // SendSTRComm sends the given text as it stands.
    c.f->SendSTRComm(QStringLiteral(":W0001;"));
    EXPECT_EQ(sent(":W0001;"), QByteArray(":W0001;"));

    // A reply in two pieces 20 ms apart is read as one, 50 ms after its
    // first byte; a second reply within those 50 ms joins the batch and is
    // not interpreted.
    ASSERT_TRUE(loader.pty().writeMaster(":K0000"));
    Spin(20);
    ASSERT_TRUE(loader.pty().writeMaster(QByteArray("0103;") + BootLoaderResponder::Reply('K', 0, 0)));
    ASSERT_TRUE(WaitUntil([&] { return !c.messages().isEmpty(); }, 1000));
    // Time for a second reply to be interpreted, if it were; only one message may appear.
    Spin(150);
    EXPECT_EQ(c.messages(), QStringList{QStringLiteral("Erase flash success!")});
    // Timer1 is off again once the batch has been read.
    EXPECT_FALSE(c.f->Timer1->enabled());
}

TEST(FwUpdateWindow, SerialPortGoneIsReported)
{
    SimSerialBootLoader loader;
    FwUpdateFixture c;
    ASSERT_TRUE(c.openPort(loader));
    loader.pty().closeMaster();
    ASSERT_TRUE(WaitUntil([&] {
        // A read is made on every check so the closed master side is noticed as well.
        c.f->MSComm1->inBufferCount();   // a read notices the hang-up too
        return !c.messages().isEmpty();
    }, 3000));
    // The message names the port and says how it went, whatever errno the
    // last failed call left ("Resource temporarily unavailable" is none).
    EXPECT_EQ(c.lastMessage(),
        QStringLiteral("The serial port is gone!\nCOM1 (%1): the device is gone").arg(loader.pty().slavePath()));
    EXPECT_FALSE(c.f->MSComm1->portOpen());
    // After the loss the port controls come back as if "Close port" had been clicked.
    ExpectEnabled(c, {"COM_PORT", "Combo2", "Command12"}, {"Command11"});
}

TEST(FwUpdateWindow, TcpConnectLampAndWatchdog)
{
    SimBootLoader loader;
    FwUpdateFixture c;
    ASSERT_TRUE(c.connectTo(loader));
    ASSERT_TRUE(WaitUntil([&] { return c.f->Shape11->colour() == 0x00FF00u; }));
    ExpectEnabled(c, {"Command33"}, {"Command32", "IP_Addr", "IP_Port"});
    // The watchdog timer runs only while the link is up.
    EXPECT_TRUE(c.f->Timer6->enabled());

    c.click(QStringLiteral("Command13"));
    ASSERT_TRUE(WaitUntil([&] { return loader.frames().size() == 1; }));
    EXPECT_EQ(loader.frames().first(), QByteArray(":U;"));
    ASSERT_TRUE(WaitUntil([&] { return !c.messages().isEmpty(); }));
    EXPECT_EQ(c.lastMessage(), QStringLiteral("Enter Update mode,first step Erase flash,second step Download!"));

    // The loader drops the link: the lamp turns grey at once, the watchdog
    // gives the buttons back within 500 ms. Nothing is said.
    loader.closeClient();
    ASSERT_TRUE(WaitUntil([&] { return c.f->Shape11->colour() == 0x808080u; }));
    EXPECT_FALSE(Enabled(c, "Command32"));
    ASSERT_TRUE(WaitUntil([&] { return Enabled(c, "Command32"); }, 1500));
    ExpectEnabled(c, {"Command32", "IP_Addr", "IP_Port"}, {"Command33"});
    EXPECT_FALSE(c.f->Timer6->enabled());
    // The only message is the one from the link test; the drop itself shows none.
    EXPECT_EQ(c.messages().size(), 1);
}

TEST(FwUpdateWindow, TcpFailuresAreReported)
{
    FwUpdateFixture c;
    // A port nobody listens on.
    quint16 freePort = 0;
    {
        // Listening on port 0 gets a free port, and the server closes at the end of this block, so
        // nobody listens there.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    c.f->Option1->setChecked(true);
    c.type(QStringLiteral("IP_Addr"), QStringLiteral("127.0.0.1"));
    c.type(QStringLiteral("IP_Port"), QString::number(freePort));
    c.click(QStringLiteral("Command32"));
    // Waits up to 3000 ms for the refused connection to be reported.
    ASSERT_TRUE(WaitUntil([&] { return !c.messages().isEmpty(); }, 3000));
    EXPECT_TRUE(c.lastMessage().startsWith(QStringLiteral("Connect failure!\n127.0.0.1:%1: ").arg(freePort))) << c.lastMessage().toStdString();
    ExpectEnabled(c, {"Command32", "IP_Addr", "IP_Port"}, {"Command33"});
    EXPECT_EQ(c.f->Shape11->colour(), 0x808080u);

    // A port text that names no port: no attempt, the box stays idle.
    c.type(QStringLiteral("IP_Port"), QStringLiteral("77x6"));
    // An invalid port text is refused at once, with no connect attempt.
    c.click(QStringLiteral("Command32"));
    EXPECT_EQ(c.messages().size(), 2);
    EXPECT_EQ(c.lastMessage(), QStringLiteral("Connect failure!\nport \"77x6\" is no number 1..65535"));
    ExpectEnabled(c, {"Command32", "IP_Addr", "IP_Port"}, {"Command33"});
}

TEST(FwUpdateWindow, ConnectWhileCommPortIsSelected)
{
    // "Update mode" closes the TCP box, which enables "connect" on the
    // serial link too; a click there starts nothing and only flips the box.
    FwUpdateFixture c;
    // "Update mode" on the serial link asks for power and turns Timer4 on.
    c.click(QStringLiteral("Command5"));
    EXPECT_EQ(c.lastMessage(), QStringLiteral("Please power up!"));
    EXPECT_TRUE(c.f->Timer4->enabled());
    // Timer4 is turned off by hand, so nothing more runs from it during the check.
    c.f->Timer4->setEnabled(false);
    c.click(QStringLiteral("Command32"));
    // The socket stays unconnected, though the box below shows the connected state.
    EXPECT_EQ(c.f->Winsock1->state(), QAbstractSocket::UnconnectedState);
    ExpectEnabled(c, {"Command33"}, {"Command32", "IP_Addr", "IP_Port"});
}
