#include "platform/tcplink.h"

#include <QHostAddress>
#include <QtDebug>

namespace koriva {

namespace {
bool g_loopbackOnly = false;

} // namespace

// A port text is a whole number 1..65535 written with decimal digits only;
// blanks around it are passed over, as the old control's number conversion did.
bool TcpLink::ParsePort(const QString& typed, quint16* port)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.size() > 5)
        return false;
    uint value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + uint(c.unicode() - u'0');
    }
    if (value < 1 || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

// "localhost" or a literal address in 127.0.0.0/8; no name is looked up.
bool TcpLink::IsLoopbackHost(const QString& host)
{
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

TcpLink::TcpLink(QObject* parent) : QObject(parent)
{
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        attempting_ = false;
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (onConnect)
            onConnect();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (closingOurselves_)
            return;
        if (onClose)
            onClose();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.readAll();
        if (!bytes.isEmpty() && onDataArrival)
            onDataArrival(bytes);
    });
    // A failed attempt is reported; errors of an established connection end
    // in its close (onClose), a close by the far end included.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (closingOurselves_ || !attempting_)
            return;
        if (socket_.state() == QAbstractSocket::ConnectedState)
            return;
        attempting_ = false;
        lastError_ = socket_.errorString();
        if (onError)
            onError(lastError_);
    });
}

TcpLink::~TcpLink()
{
    // No events from the socket while this object goes away.
    socket_.disconnect(this);
    closingOurselves_ = true;
    socket_.abort();
}

bool TcpLink::connectTo(const QString& host, const QString& portText)
{
    close();
    quint16 port = 0;
    if (!ParsePort(portText, &port)) {
        lastError_ = QStringLiteral("port \"%1\" is no number 1..65535").arg(portText);
        return false;
    }
    if (g_loopbackOnly && !IsLoopbackHost(host)) {
        qWarning("TcpLink: %s is not a loopback address; no connection attempted", qPrintable(host));
        lastError_ = QStringLiteral("%1 is not a loopback address").arg(host);
        return false;
    }
    host_ = host;
    port_ = port;
    lastError_.clear();
    attempting_ = true;
    socket_.connectToHost(host, port);
    return true;
}

void TcpLink::close()
{
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        return;
    closingOurselves_ = true;
    attempting_ = false;
    // Hand what is queued to the system before the connection goes.
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.flush();
    socket_.abort();
    closingOurselves_ = false;
}

bool TcpLink::isConnected() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::send(ByteView bytes)
{
    if (!isConnected())
        return false;
    if (bytes.empty())
        return true;
    const qint64 written = socket_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    if (written != qint64(bytes.size()))
        return false;
    socket_.flush();
    return true;
}

} // namespace koriva
