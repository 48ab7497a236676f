/*
 * Exercises TcpLink over real loopback sockets: in client mode against a QTcpServer that the
 * fixture opens, and in server mode against QTcpSockets dialled from chosen loopback addresses.
 * The fixture wires counters and an arrivals list into the link's callbacks, so each test can read
 * how often onConnect and onClose fired and which bytes onDataArrival delivered. The return values
 * of connectTo, listenFor and send, and the link's state, show what was refused at once. Socket
 * events come through the event loop, so every check of a far-end effect waits with WaitUntil
 * instead of asserting straight after the call.
 */
#include "platform/tcplink.h"
#include "support/simdrive.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <gtest/gtest.h>

using namespace koriva;

namespace {

class TcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, which is read back with serverPort(); if
        // listening fails, the ASSERT ends the test before any link is used.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        link.onConnect = [this] { ++connects; };
        link.onClose = [this] { ++closes; };
        link.onDataArrival = [this](const QByteArray& b) { arrivals.append(b); };
    }

    // Returns the server side of a new connection, or nullptr when both conditions do not hold
    // within WaitUntil's wait; per Qt the socket is a child of the server, so a test that deletes
    // it only frees it early.
    QTcpSocket* connectAndAccept()
    {
        link.connectTo(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
        // Both sides are awaited because the link's connected state and the server's pending
        // connection are raised by separate events, in either order.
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

    // Five bytes that must come out at the peer exactly as they were sent.
    const Bytes frame{0x01, 0x20, 0x00, 0x39, 0xC0};
    EXPECT_TRUE(link.send(frame));
    // TCP may hand the five bytes over in more than one piece, so the test waits for all of them
    // before reading.
    ASSERT_TRUE(WaitUntil([&] { return peer->bytesAvailable() >= 5; }));
    EXPECT_EQ(peer->readAll(), ToQByteArray(frame));

    peer->write("\x01\x26\x04", 3);
    peer->flush();
    ASSERT_TRUE(WaitUntil([&] { return !arrivals.isEmpty(); }));
    // The list is joined because the three bytes may arrive over more than one onDataArrival call.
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
    // The old connection must really be closed, as seen from the server side, even though onClose
    // stays silent.
    EXPECT_TRUE(WaitUntil([&] { return first->state() == QAbstractSocket::UnconnectedState; }));

    link.close();
    EXPECT_FALSE(link.isConnected());
    EXPECT_TRUE(WaitUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; }));
    // A short pause lets any late onClose from either close arrive before closes is checked.
    Spin(20);
    EXPECT_EQ(closes, 0);
    link.close();   // closing a closed link is harmless
    delete first;
    delete second;
}

TEST_F(TcpLinkTest, DestroyedWhileConnectedCallsNothing)
{
    // Allocated on the heap so it can be destroyed while still connected; its onClose counts into
    // a local, so a call from the destructor would show.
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
    // Letters, nothing, zero, values above 65535, a sign, a blank inside, an exponent, a fraction
    // and non-ASCII digits; each must leave the link unconnected straight after the call, so no
    // attempt was started.
    for (const char* text : {"50a", "", "0", "70000", "65536", "-1", "50 00", "5e3", "+5000", "5000.0", "１２３"}) {
        SCOPED_TRACE(text);
        link.connectTo(QStringLiteral("127.0.0.1"), QString::fromUtf8(text));
        EXPECT_EQ(link.state(), QAbstractSocket::UnconnectedState);
    }
    // Control case: a good port text, also with blanks around it, does start
    // an attempt at once.
    for (const QString& text : {QString::number(server.serverPort()), QStringLiteral(" %1 ").arg(server.serverPort())}) {
        link.connectTo(QStringLiteral("127.0.0.1"), text);
        // Any state other than unconnected, such as a lookup or connect in progress, shows that
        // the attempt started during the call.
        EXPECT_NE(link.state(), QAbstractSocket::UnconnectedState);
        link.close();
    }
    Spin(10);
    // Each attempt was closed before the event loop ran, so none may reach onConnect.
    EXPECT_EQ(connects, 0);
}

TEST_F(TcpLinkTest, LoopbackRestrictionRefusesOtherHostsBeforeAnySocketCall)
{
    // The host lists below hold only while the restriction is on, so the test stops if it is off.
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
    // The port text was taken while the server still listened; after close nothing answers on that
    // port, so the attempt is refused.
    server.close();
    // connectTo returns true because an attempt did start; its failure arrives later through
    // onError.
    ASSERT_TRUE(link.connectTo(QStringLiteral("127.0.0.1"), port));
    ASSERT_TRUE(WaitUntil([&] { return !errors.isEmpty(); }));
    // The condition never holds, so this only waits a fixed time, giving a second error report the
    // chance to show.
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(closes, 0);

    // No attempt at all: reported by the result, not by the event.
    errors.clear();
    // A bad port text starts no attempt: connectTo returns false, and lastRefusal keeps the kind
    // and the text as it was given.
    EXPECT_FALSE(link.connectTo(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    EXPECT_EQ(link.lastRefusal().kind, TcpLink::Refusal::Kind::BadPort);
    EXPECT_EQ(link.lastRefusal().portText, QStringLiteral("0"));
    // An attempt we end ourselves is no failure.
    ASSERT_TRUE(link.connectTo(QStringLiteral("127.0.0.1"), port));
    // Closing the pending attempt ourselves must not reach onError.
    link.close();
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(errors.isEmpty());
}

// ---------------------------------------------------------------- server mode

namespace {

// A port nobody listens on right now.
quint16 FreePort()
{
    // Listening on port 0 yields a port that is free at this moment; the probe closes it when it
    // goes out of scope.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A client dialling 127.0.0.1:port from one loopback address of its own.
std::unique_ptr<QTcpSocket> Dial(const char* from, quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    // Binding first fixes the source address the server sees as the peer; a failed bind gives
    // nullptr, which the callers assert against.
    if (!s->bind(QHostAddress(QString::fromLatin1(from)), 0))
        return nullptr;
    s->connectToHost(QHostAddress::LocalHost, port);
    return s;
}

} // namespace

// The table pairs IPv4-mapped IPv6 forms, which must match their plain IPv4 address, with near
// misses that must not match; both argument orders are checked.
TEST(TcpLinkHosts, SameHostComparesAddressesNotTheirForm)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "::ffff:127.0.0.1", true},        // an IPv4 peer on a dual-stack socket
        {"::ffff:192.168.0.50", "192.168.0.50", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"::ffff:127.0.0.2", "127.0.0.1", false},
        {"::1", "::1", true},
        {"::1", "127.0.0.1", false},
        {"fe80::1", "fe80::2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(TcpLink::SameHost(QHostAddress(QLatin1String(c.a)), QHostAddress(QLatin1String(c.b))), c.same);
        EXPECT_EQ(TcpLink::SameHost(QHostAddress(QLatin1String(c.b)), QHostAddress(QLatin1String(c.a))), c.same);
    }
    EXPECT_FALSE(TcpLink::SameHost(QHostAddress(), QHostAddress()));
}

TEST(TcpLinkServer, TakesOneClientFromTheNamedHostAndRefusesEveryOther)
{
    TcpLink link;
    int connects = 0, closes = 0;
    QStringList refused;
    QByteArray arrived;
    link.onConnect = [&] { ++connects; };
    link.onClose = [&] { ++closes; };
    link.onRefused = [&](const QString& a) { refused << a; };
    link.onDataArrival = [&](const QByteArray& b) { arrived += b; };
    const quint16 port = FreePort();
    ASSERT_TRUE(link.listenFor(QStringLiteral("127.0.0.1"), QString::number(port))) << link.lastError().toStdString();
    EXPECT_TRUE(link.isListening());

    // Another loopback address: closed at once, before a byte is read.
    auto stranger = Dial("127.0.0.2", port);
    ASSERT_NE(stranger, nullptr);
    // These bytes must never reach onDataArrival, because the stranger is refused before anything
    // is read.
    stranger->write("\x01\x20\x00\x39\xC0", 5);
    ASSERT_TRUE(WaitUntil([&] { return !refused.isEmpty(); }));
    EXPECT_EQ(refused.front().endsWith(QLatin1String("127.0.0.2")), true) << refused.front().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return stranger->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(connects, 0);
    EXPECT_TRUE(arrived.isEmpty());
    EXPECT_TRUE(link.isListening());

    // The named host is taken; listening stops.
    auto drive = Dial("127.0.0.1", port);
    ASSERT_NE(drive, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return connects == 1 && drive->state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(link.isConnected());
    // Taking the client ends the listening, so no second client can come in.
    EXPECT_FALSE(link.isListening());
    EXPECT_EQ(link.remoteHost(), QStringLiteral("127.0.0.1"));
    // The remote port is the client's own ephemeral port, not the listening port.
    EXPECT_EQ(link.remotePort(), drive->localPort());
    EXPECT_TRUE(link.send(Bytes{0x01, 0x21, 0x00}));
    ASSERT_TRUE(WaitUntil([&] { return drive->bytesAvailable() >= 3; }));
    EXPECT_EQ(drive->readAll(), QByteArray("\x01\x21\x00", 3));
    drive->write("\x05\x21\x00", 3);
    ASSERT_TRUE(WaitUntil([&] { return arrived.size() == 3; }));

    // Nothing more is accepted, from the same host neither.
    auto second = Dial("127.0.0.1", port);
    ASSERT_NE(second, nullptr);
    // Even the named host is turned away while a client is held, and onConnect stays at one.
    EXPECT_TRUE(WaitUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(connects, 1);

    // The client leaves: a far-end close, and still nothing is accepted.
    drive->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    EXPECT_FALSE(link.isListening());
}

TEST(TcpLinkServer, ListenNeedsAnAddressAPortAndAFreePort)
{
    TcpLink link;
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    using Kind = TcpLink::Refusal::Kind;
    const struct {
        const char* host;
        QString port;
        Kind kind;
    } refusals[] = {
        {"127.0.0.1", QString::number(taken.serverPort()), Kind::Other},   // port in use
        {"localhost", QStringLiteral("7776"), Kind::Other},                 // a name, not an address
        {"", QStringLiteral("7776"), Kind::Other},
        {"127.0.0.1", QStringLiteral("0"), Kind::BadPort},
        {"127.0.0.1", QStringLiteral("65536"), Kind::BadPort},
        {"127.0.0.1", QStringLiteral("port"), Kind::BadPort},
        {"192.168.0.50", QStringLiteral("7776"), Kind::Other},              // test builds: loopback peers only
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::string(r.host) + ":" + r.port.toStdString());
        // Each refusal must return false and leave the link not listening, whatever the earlier
        // rows did.
        EXPECT_FALSE(link.listenFor(QLatin1String(r.host), r.port));
        EXPECT_FALSE(link.isListening());
        EXPECT_EQ(link.lastRefusal().kind, r.kind);
        // A port text that is no port is handed back for the window to word;
        // every other refusal comes in words.
        if (r.kind == Kind::BadPort)
            EXPECT_EQ(link.lastRefusal().portText, r.port);
        else
            EXPECT_FALSE(link.lastError().isEmpty());
    }
    // Our own close ends the listening.
    ASSERT_TRUE(link.listenFor(QStringLiteral("127.0.0.1"), QString::number(FreePort())));
    link.close();
    EXPECT_FALSE(link.isListening());
}
