#include "platform/tcplink.h"
#include "support/simdrive.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace koriva;

namespace {

class TcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        link.onConnect = [this] { ++connects; };
        link.onClose = [this] { ++closes; };
        link.onDataArrival = [this](const QByteArray& b) { arrivals.append(b); };
    }

    QTcpSocket* connectAndAccept()
    {
        link.connectTo(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
        if (!WaitUntil([&] { return link.isConnected() && server.hasPendingConnections(); }))
            return nullptr;
        return server.nextPendingConnection();
    }

    QTcpServer server;
    TcpLink link;
    int connects = 0;
    int closes = 0;
    QList<QByteArray> arrivals;
};

} // namespace

TEST_F(TcpLinkTest, ConnectSendReceiveAndFarEndClose)
{
    QTcpSocket* peer = connectAndAccept();
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(link.remoteHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.remotePort(), server.serverPort());

    const Bytes frame{0x01, 0x20, 0x00, 0x39, 0xC0};
    EXPECT_TRUE(link.send(frame));
    ASSERT_TRUE(WaitUntil([&] { return peer->bytesAvailable() >= 5; }));
    EXPECT_EQ(peer->readAll(), ToQByteArray(frame));

    peer->write("\x01\x26\x04", 3);
    peer->flush();
    ASSERT_TRUE(WaitUntil([&] { return !arrivals.isEmpty(); }));
    EXPECT_EQ(arrivals.join(), QByteArray("\x01\x26\x04", 3));

    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(link.send(frame));
    delete peer;
}

TEST_F(TcpLinkTest, OwnCloseAndReconnectRaiseNoCloseEvent)
{
    QTcpSocket* first = connectAndAccept();
    ASSERT_NE(first, nullptr);
    // Connecting again closes the old connection first, quietly.
    QTcpSocket* second = connectAndAccept();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(connects, 2);
    EXPECT_TRUE(WaitUntil([&] { return first->state() == QAbstractSocket::UnconnectedState; }));

    link.close();
    EXPECT_FALSE(link.isConnected());
    EXPECT_TRUE(WaitUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; }));
    Spin(20);
    EXPECT_EQ(closes, 0);
    link.close();   // closing a closed link is harmless
    delete first;
    delete second;
}

TEST_F(TcpLinkTest, DestroyedWhileConnectedCallsNothing)
{
    auto* doomed = new TcpLink;
    int calls = 0;
    doomed->onClose = [&] { ++calls; };
    doomed->connectTo(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
    ASSERT_TRUE(WaitUntil([&] { return doomed->isConnected(); }));
    delete doomed;
    EXPECT_EQ(calls, 0);
}

TEST_F(TcpLinkTest, PortTextsThatAreNotAPortMakeNoAttempt)
{
    for (const char* text : {"50a", "", "0", "70000", "65536", "-1", "50 00", "5e3", "+5000", "5000.0", "１２３"}) {
        SCOPED_TRACE(text);
        link.connectTo(QStringLiteral("127.0.0.1"), QString::fromUtf8(text));
        EXPECT_EQ(link.state(), QAbstractSocket::UnconnectedState);
    }
    // Control case: a good port text, also with blanks around it, does start
    // an attempt at once.
    for (const QString& text : {QString::number(server.serverPort()), QStringLiteral(" %1 ").arg(server.serverPort())}) {
        link.connectTo(QStringLiteral("127.0.0.1"), text);
        EXPECT_NE(link.state(), QAbstractSocket::UnconnectedState);
        link.close();
    }
    Spin(10);
    EXPECT_EQ(connects, 0);
}

TEST_F(TcpLinkTest, LoopbackRestrictionRefusesOtherHostsBeforeAnySocketCall)
{
    ASSERT_TRUE(TcpLink::loopbackOnly());
    // TEST-NET and a name: refused before any lookup or connect.
    for (const char* host : {"192.0.2.1", "example.invalid", "0.0.0.0", "::1x", "128.0.0.1", ""}) {
        SCOPED_TRACE(host);
        link.connectTo(QString::fromUtf8(host), QStringLiteral("5000"));
        EXPECT_EQ(link.state(), QAbstractSocket::UnconnectedState);
    }
    for (const char* host : {"127.0.0.1", "127.3.2.1", "localhost"}) {
        SCOPED_TRACE(host);
        link.connectTo(QString::fromUtf8(host), QString::number(server.serverPort()));
        EXPECT_NE(link.state(), QAbstractSocket::UnconnectedState);
        link.close();
    }
}

TEST_F(TcpLinkTest, FailedAttemptIsReportedOnceAndOwnCloseIsSilent)
{
    QStringList errors;
    link.onError = [&](const QString& r) { errors << r; };
    // A port nobody listens on: the attempt is refused.
    const QString port = QString::number(server.serverPort());
    server.close();
    ASSERT_TRUE(link.connectTo(QStringLiteral("127.0.0.1"), port));
    ASSERT_TRUE(WaitUntil([&] { return !errors.isEmpty(); }));
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(closes, 0);

    // No attempt at all: reported by the result, not by the event.
    errors.clear();
    EXPECT_FALSE(link.connectTo(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    EXPECT_FALSE(link.lastError().isEmpty());
    // An attempt we end ourselves is no failure.
    ASSERT_TRUE(link.connectTo(QStringLiteral("127.0.0.1"), port));
    link.close();
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(errors.isEmpty());
}
