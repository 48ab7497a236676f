/*
 * Wraps one TCP connection that is either dialled out with connectTo or accepted from a single
 * named host with listenFor, and reports through the on* callbacks. Both entry points first close
 * whatever was open, then check the port text and, under the loopback switch, the host; a failed
 * check records a refusal instead of connecting. An accepted socket replaces socket_ and is wired
 * like the first, and every handler ignores signals from any socket that is no longer socket_.
 * closingOurselves_ and attempting_ decide which socket signals reach onClose and onError.
 */
#include "platform/tcplink.h"

#include <QHostAddress>
#include <QtDebug>

namespace koriva {

namespace {
// Process-wide switch set by restrictToLoopback and read by connectTo and listenFor, so it is
// shared by every TcpLink.
bool g_loopbackOnly = false;

} // namespace

// A port text is a whole number 1..65535 written with decimal digits only;
// blanks around it are passed over, as the old control's number conversion did.
bool TcpLink::ParsePort(const QString& typed, quint16* port)
{
    const QString text = typed.trimmed();
    // Five digits bound the value at 99999, so the uint cannot overflow before the range check.
    if (text.isEmpty() || text.size() > 5)
        return false;
    uint value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + uint(c.unicode() - u'0');
    }
    // Zero and 65536..99999 are refused here; " 080 " trims to "080" and gives 80.
    if (value < 1 || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

// "localhost" or a literal address in 127.0.0.0/8; no name is looked up.
bool TcpLink::IsLoopbackHost(const QString& host)
{
    // Any other name fails setAddress below and counts as not loopback.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 && (v4 >> 24) == 127;
}

void TcpLink::restrictToLoopback(bool on) { g_loopbackOnly = on; }
bool TcpLink::loopbackOnly() { return g_loopbackOnly; }

bool TcpLink::SameHost(const QHostAddress& a, const QHostAddress& b)
{
    auto plain = [](const QHostAddress& x) {
        bool isV4 = false;
        const quint32 v4 = x.toIPv4Address(&isV4);   // also the IPv4 inside ::ffff:a.b.c.d
        return isV4 ? QHostAddress(v4) : x;
    };
    const QHostAddress pa = plain(a);
    const QHostAddress pb = plain(b);
    return !pa.isNull() && pa.isEqual(pb, QHostAddress::StrictConversion);
}

TcpLink::TcpLink(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    wire(socket_);
    // Up to eight connections wait to be taken; takeClients drains them all on each newConnection.
    server_.setMaxPendingConnections(8);
    connect(&server_, &QTcpServer::newConnection, this, [this] { takeClients(); });
}

void TcpLink::wire(QTcpSocket* s)
{
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(s, &QTcpSocket::connected, this, [this, s] {
        // Signals from a socket that takeClients has replaced are dropped.
        if (s != socket_)
            return;
        // The attempt is over, so later errors belong to the connection and onError stays silent.
        attempting_ = false;
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (onConnect)
            onConnect();
    });
    connect(s, &QTcpSocket::disconnected, this, [this, s] {
        // Our own close raises no onClose.
        if (s != socket_ || closingOurselves_)
            return;
        if (onClose)
            onClose();
    });
    connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (s != socket_)
            return;
        const QByteArray bytes = s->readAll();
        if (!bytes.isEmpty() && onDataArrival)
            onDataArrival(bytes);
    });
    // A failed attempt is reported; errors of an established connection end
    // in its close (onClose), a close by the far end included.
    connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
        // Only an error during a pending attempt is reported, and only once, since attempting_ is
        // cleared below.
        if (s != socket_ || closingOurselves_ || !attempting_)
            return;
        if (s->state() == QAbstractSocket::ConnectedState)
            return;
        attempting_ = false;
        lastError_ = s->errorString();
        if (onError)
            onError(lastError_);
    });
}

TcpLink::~TcpLink()
{
    // No events from the sockets while this object goes away.
    socket_->disconnect(this);
    server_.disconnect(this);
    closingOurselves_ = true;
    socket_->abort();
    server_.close();
}

bool TcpLink::connectTo(const QString& host, const QString& portText)
{
    // The earlier connection or listening server goes first, even when this request is then
    // refused.
    close();
    quint16 port = 0;
    if (!ParsePort(portText, &port))
        return refusePort(portText);
    if (g_loopbackOnly && !IsLoopbackHost(host)) {
        qWarning("TcpLink: %s is not a loopback address; no connection attempted", qPrintable(host));
        return refuse(QStringLiteral("%1 is not a loopback address").arg(host));
    }
    host_ = host;
    port_ = port;
    lastError_.clear();
    // A refusal left by an earlier call is cleared; from here the outcome comes through onConnect
    // or onError.
    refusal_ = {};
    attempting_ = true;
    socket_->connectToHost(host, port);
    return true;
}

bool TcpLink::refusePort(const QString& portText)
{
    // The port text is kept so that refusalText can put it into the caller's words.
    refusal_ = {Refusal::Kind::BadPort, portText};
    lastError_.clear();
    return false;
}

bool TcpLink::refuse(const QString& reason)
{
    refusal_ = {Refusal::Kind::Other, QString()};
    lastError_ = reason;
    return false;
}

QString TcpLink::refusalText(const QString& badPortWords) const
{
    // badPortWords carries a %1 for the port text: "bad port %1" with "70000" gives "bad port
    // 70000".
    if (refusal_.kind == Refusal::Kind::BadPort)
        return badPortWords.arg(refusal_.portText);
    return lastError_;
}

bool TcpLink::listenFor(const QString& clientHost, const QString& portText)
{
    close();
    QHostAddress client;
    // The client must be a literal address; no name is resolved here.
    if (!client.setAddress(clientHost.trimmed()))
        return refuse(QStringLiteral("\"%1\" is no IP address").arg(clientHost));
    quint16 port = 0;
    if (!ParsePort(portText, &port))
        return refusePort(portText);
    if (g_loopbackOnly && !IsLoopbackHost(client.toString()))
        return refuse(QStringLiteral("%1 is not a loopback address").arg(clientHost));
    // Every interface of the machine, IPv4 peers arriving as IPv4-mapped
    // IPv6 addresses; test builds only on the loopback interface.
    const QHostAddress local = g_loopbackOnly ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::Any);
    if (!server_.listen(local, port))
        return refuse(QStringLiteral("port %1: %2").arg(port).arg(server_.errorString()));
    // allowed_ is set only after listen succeeds; takeClients compares each peer with it.
    allowed_ = client;
    lastError_.clear();
    refusal_ = {};
    return true;
}

void TcpLink::takeClients()
{
    // Drains every pending connection, so when several arrive at once each one is either refused
    // or taken.
    while (server_.hasPendingConnections()) {
        QTcpSocket* s = server_.nextPendingConnection();
        s->setParent(this);
        const QHostAddress peer = s->peerAddress();
        // Once a client is taken the server is closed, so connections still queued in this loop
        // are refused as well.
        if (!server_.isListening() || !SameHost(peer, allowed_)) {
            // Not the host the engineer named: closed before a byte is read.
            s->abort();
            s->deleteLater();
            if (onRefused)
                onRefused(peer.toString());
            continue;
        }
        // The one client: nothing more is accepted.
        server_.close();
        // The old socket is unwired before it is aborted, so its disconnected signal reaches no
        // handler.
        QTcpSocket* old = socket_;
        socket_ = s;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
        wire(s);
        bool isV4 = false;
        const quint32 v4 = peer.toIPv4Address(&isV4);
        host_ = isV4 ? QHostAddress(v4).toString() : peer.toString();
        port_ = s->peerPort();
        if (onConnect)
            onConnect();
        // Bytes may have come with the connection.
        if (s->bytesAvailable() > 0 && onDataArrival)
            onDataArrival(s->readAll());
    }
}

void TcpLink::close()
{
    server_.close();
    // The server was still closed above; an idle socket needs nothing more.
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    // Held only while abort runs, so any disconnected or error signal it emits reaches no
    // callback.
    closingOurselves_ = true;
    attempting_ = false;
    // Hand what is queued to the system before the connection goes.
    if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->flush();
    socket_->abort();
    closingOurselves_ = false;
}

bool TcpLink::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::send(ByteView bytes)
{
    if (!isConnected())
        return false;
    if (bytes.empty())
        return true;
    const qint64 written = socket_->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    if (written != qint64(bytes.size()))
        return false;
    // flush hands the queued bytes to the system now instead of waiting for the event loop.
    socket_->flush();
    return true;
}

} // namespace koriva
