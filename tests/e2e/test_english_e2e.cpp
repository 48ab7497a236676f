// The English network console end to end: as a client of the simulated drive
// on 127.0.0.1 and as the server the drive connects to (one client, from the
// named host only). The English serial console's device search runs with the
// Chinese ones' (test_serial_e2e.cpp).
#include "common/hextext.h"
#include "platform/richlog.h"
#include "platform/tcplink.h"
#include "support/console_fixture.h"
#include "support/simdrive.h"
#include <QComboBox>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

int Batches(const FrmMain& f)
{
    return int(f.RichTextBox1->text().count(QLatin1String("RecHex:")));
}

// A port nobody listens on right now.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The English network console listening for the drive at 127.0.0.1.
struct Listening : ConsoleFixture {
    quint16 port = FreePort();
    Listening() : ConsoleFixture(SocketEnEdition())
    {
        type(QStringLiteral("Combo2"), QStringLiteral("TCP SERVER"));
        type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
        type(QStringLiteral("Text44"), QString::number(port));
        click(QStringLiteral("Command32"));
    }
};

} // namespace

TEST(EnglishNetworkE2E, ClientTalksToTheDriveInEnglish)
{
    ConsoleFixture t(SocketEnEdition());
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));
    EXPECT_EQ(t.f->windowTitle(), QStringLiteral("Connect to:127.0.0.1(port: %1)").arg(drive.port()));
    for (const char* locked : {"Command32", "COM_PORT", "Text44"})
        EXPECT_FALSE(t.f->control(QLatin1String(locked))->isEnabled()) << locked;
    EXPECT_TRUE(t.f->control(QStringLiteral("Command33"))->isEnabled());

    drive.setAddress(5);
    t.click(QStringLiteral("Command12"));
    ASSERT_TRUE(WaitUntil([&] { return Batches(*t.f) == 1; }));
    EXPECT_EQ(FormatHexLine(drive.requests().at(0)), QStringLiteral("01 20 00 39 C0 "));
    EXPECT_TRUE(t.f->RichTextBox1->text().endsWith(QStringLiteral("Hand command:\n\r")));
    // The send log names no request.
    EXPECT_EQ(t.f->RichTextBox2->text().count(QLatin1Char('\r')), 0);

    t.click(QStringLiteral("Command13"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text7")) == QLatin1String(" 5"); }));
    EXPECT_TRUE(t.f->RichTextBox1->text().contains(QStringLiteral("The current address is: 5\n\r")));

    drive.setAnswer(0x3B, {0x01, 0x00, 0x00, 0x00});
    t.click(QStringLiteral("Command29"));
    ASSERT_TRUE(WaitUntil([&] { return Batches(*t.f) == 3; }));
    EXPECT_EQ(t.text(QStringLiteral("Label41")), QStringLiteral("Run  LL  RL Zero"));
    drive.setAnswer(0x3B, {0x00, 0x01, 0x01, 0x01});
    t.click(QStringLiteral("Command29"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Label41")) == QLatin1String("Stop LL  RL Zero"); }));

    // The drive ends the connection: only the caption changes.
    drive.closeClient();
    ASSERT_TRUE(WaitUntil([&] { return t.f->windowTitle() == QLatin1String("Close connect"); }));
    EXPECT_FALSE(t.f->control(QStringLiteral("Command32"))->isEnabled());
    t.click(QStringLiteral("Command33"));
    EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
}

TEST(EnglishNetworkE2E, ServerTakesTheDriveFromTheNamedHostOnly)
{
    Listening t;
    ASSERT_TRUE(t.dialogs->shown.isEmpty()) << t.dialogs->shown.front().text.toStdString();
    ASSERT_TRUE(t.f->Winsock1->isListening());
    for (const char* locked : {"Command32", "COM_PORT", "Text44"})
        EXPECT_FALSE(t.f->control(QLatin1String(locked))->isEnabled()) << locked;
    const QString captionBefore = t.f->windowTitle();

    // A client from another loopback address is closed at once and hears nothing.
    SimDriveClient stranger;
    ASSERT_TRUE(stranger.connectFrom(QStringLiteral("127.0.0.2"), t.port));
    ASSERT_TRUE(WaitUntil([&] { return stranger.closedByPeer(); }));
    EXPECT_EQ(t.f->windowTitle(), captionBefore);
    EXPECT_TRUE(t.f->Winsock1->isListening());

    // The drive at the named host is taken.
    auto drive = std::make_unique<SimDriveClient>();
    drive->setAddress(7);
    ASSERT_TRUE(drive->connectFrom(QStringLiteral("127.0.0.1"), t.port));
    ASSERT_TRUE(WaitUntil([&] { return drive->isConnected() && t.f->Winsock1->isConnected(); }));
    ASSERT_TRUE(WaitUntil([&] { return t.f->windowTitle() != captionBefore; }));
    EXPECT_EQ(t.f->windowTitle(), QStringLiteral("Connect to:127.0.0.1(port: %1)").arg(drive->localPort()));
    EXPECT_FALSE(t.f->Winsock1->isListening());

    t.click(QStringLiteral("Command13"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text7")) == QLatin1String(" 7"); }));
    EXPECT_EQ(FormatHexLine(drive->requests().at(0)), QStringLiteral("00 21 00 69 90 "));
    EXPECT_EQ(stranger.requestCount(), 0);

    // A second client, from the same host, is not accepted while the drive is on.
    SimDriveClient second;
    ASSERT_TRUE(second.connectFrom(QStringLiteral("127.0.0.1"), t.port));
    Spin(100);
    EXPECT_FALSE(second.everConnected());

    // The drive leaves: "Close connect", and nothing more is accepted until
    // the engineer connects again.
    drive.reset();
    ASSERT_TRUE(WaitUntil([&] { return t.f->windowTitle() == QLatin1String("Close connect"); }));
    SimDriveClient late;
    ASSERT_TRUE(late.connectFrom(QStringLiteral("127.0.0.1"), t.port));
    Spin(100);
    EXPECT_FALSE(late.everConnected());

    t.click(QStringLiteral("Command33"));
    t.click(QStringLiteral("Command32"));
    SimDriveClient again;
    ASSERT_TRUE(again.connectFrom(QStringLiteral("127.0.0.1"), t.port));
    EXPECT_TRUE(WaitUntil([&] { return again.isConnected() && t.f->Winsock1->isConnected(); }));
}

TEST(EnglishNetworkE2E, ListenOnlyForExactlyTcpServerAndReportAFailedListen)
{
    // Any other link type: the notice, and the panel stays as it was.
    for (const char* type : {"TCP server", "TCP SERVER ", "SERVER", ""}) {
        ConsoleFixture t(SocketEnEdition());
        t.type(QStringLiteral("Combo2"), QLatin1String(type));
        t.type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
        t.type(QStringLiteral("Text44"), QString::number(FreePort()));
        t.click(QStringLiteral("Command32"));
        ASSERT_EQ(t.dialogs->shown.size(), 1) << type;
        EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Socket type must be TCP CLIENT or TCP SERVER!"));
        EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("KORIVA SOCKET TOOL V6.6"));
        EXPECT_FALSE(t.f->Winsock1->isListening());
        EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
    }

    // A port in use, a host that is no address, a port text that is no port:
    // reported, and the panel back in its closed state.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const struct {
        const char* host;
        QString port;
        QString reason;   // "": the system's words
    } failures[] = {
        {"127.0.0.1", QString::number(taken.serverPort()), QString()},
        {"drive.local", QStringLiteral("7776"), QStringLiteral("\"drive.local\" is no IP address")},
        {"127.0.0.1", QStringLiteral("0"), QStringLiteral("port \"0\" is no number 1..65535")},
        {"127.0.0.1", QStringLiteral("70000"), QStringLiteral("port \"70000\" is no number 1..65535")},
        {"127.0.0.1", QStringLiteral("abc"), QStringLiteral("port \"abc\" is no number 1..65535")},
    };
    for (const auto& [host, port, reason] : failures) {
        ConsoleFixture t(SocketEnEdition());
        t.type(QStringLiteral("Combo2"), QStringLiteral("TCP SERVER"));
        t.type(QStringLiteral("COM_PORT"), QLatin1String(host));
        t.type(QStringLiteral("Text44"), port);
        t.click(QStringLiteral("Command32"));
        ASSERT_EQ(t.dialogs->shown.size(), 1) << host;
        EXPECT_TRUE(t.dialogs->shown[0].text.startsWith(QStringLiteral("Listen failed!\n") + reason)) << host;
        EXPECT_FALSE(t.f->Winsock1->isListening());
        EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
        EXPECT_FALSE(t.f->control(QStringLiteral("Command33"))->isEnabled());
    }

    // As a client, a port text that is no port makes no attempt.
    for (const char* port : {"70000", "abc"}) {
        ConsoleFixture t(SocketEnEdition());
        t.type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
        t.type(QStringLiteral("Text44"), QLatin1String(port));
        t.click(QStringLiteral("Command32"));
        ASSERT_EQ(t.dialogs->shown.size(), 1) << port;
        EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Connect failed!\nport \"%1\" is no number 1..65535").arg(QLatin1String(port)));
    }

    // A client attempt that fails later is reported in English too.
    ConsoleFixture t(SocketEnEdition());
    t.type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    t.type(QStringLiteral("Text44"), QString::number(FreePort()));
    t.click(QStringLiteral("Command32"));
    ASSERT_TRUE(WaitUntil([&] { return !t.dialogs->shown.isEmpty(); }));
    EXPECT_TRUE(t.dialogs->shown[0].text.startsWith(QStringLiteral("Connect failed!\n")));
    EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
}
