#pragma once
// The TCP control of the network editions: one connection at a time, made
// as a client or taken as a server from the one host allowed to connect.
#include "common/bytes.h"
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace koriva {

class TcpLink : public QObject {
    Q_OBJECT
public:
    explicit TcpLink(QObject* parent = nullptr);
    ~TcpLink() override;

    // Why the last connectTo or listenFor made no attempt, for the caller to
    // put in words: a port text that is no port number, or another reason
    // that lastError() gives.
    struct Refusal {
        enum class Kind { None, BadPort, Other };
        Kind kind = Kind::None;
        QString portText;   // BadPort: the port text as given
    };

    // Closes any connection, then starts connecting in the background. A port
    // text that is not a whole number 1..65535 makes no attempt. With the
    // loopback restriction on, a host outside 127.0.0.0/8 makes no attempt.
    // False, with lastRefusal(), when no attempt was made.
    bool connectTo(const QString& host, const QString& portText);
    // Closes any connection, then listens on the port for one client, which
    // must come from `clientHost` (an IP address); a client from any other
    // address is closed at once, before anything is read from it. The first
    // client from that host is taken (onConnect) and listening stops, so that
    // nothing more is accepted until the next listenFor. False, with
    // lastRefusal(), when the host is no IP address, the port text is not a
    // whole number 1..65535 or the system refuses the port (in use, not
    // allowed). With the loopback restriction on, the host must be in
    // 127.0.0.0/8 and only 127.0.0.1 listens.
    bool listenFor(const QString& clientHost, const QString& portText);
    bool isListening() const { return server_.isListening(); }
    Refusal lastRefusal() const { return refusal_; }
    // The last refusal in the caller's words: a BadPort refusal as
    // `badPortWords` with "%1" for the port text, any other as lastError().
    QString refusalText(const QString& badPortWords) const;
    // In words: a refusal of kind Other, or the reason of the last failed
    // attempt; "" after a BadPort refusal.
    QString lastError() const { return lastError_; }
    // Our own close (of a connection, an attempt or a listen): raises no onClose.
    void close();
    bool isConnected() const;
    // Unconnected unless an attempt or a connection is under way.
    QAbstractSocket::SocketState state() const { return socket_->state(); }
    // Hands all bytes to the connection; false (nothing sent) when not connected.
    bool send(ByteView bytes);
    // The far end: the host as given to connectTo, or the address of the
    // client taken by listenFor (an IPv4 client in IPv4 form), and its port.
    QString remoteHost() const { return host_; }
    quint16 remotePort() const { return port_; }

    std::function<void()> onConnect;                      // connection established or client taken
    std::function<void()> onClose;                        // closed by the far end only
    std::function<void(const QByteArray&)> onDataArrival; // each arrival as it comes
    // An attempt that connectTo started has failed (refused, unreachable,
    // no such host, timed out): raised once, with the reason.
    std::function<void(const QString& reason)> onError;
    // A client from another host was closed while listening.
    std::function<void(const QString& address)> onRefused;

    // A port text as the link takes it: a whole number 1..65535 in decimal
    // digits, blanks around it passed over.
    static bool ParsePort(const QString& typed, quint16* port);
    // With the loopback restriction on: "localhost" or an address in 127.0.0.0/8.
    static bool IsLoopbackHost(const QString& host);
    // Whether two addresses name the same host: an IPv4 address and its
    // IPv4-mapped IPv6 form are the same; ports play no part.
    static bool SameHost(const QHostAddress& a, const QHostAddress& b);

    // Test builds switch this on in their main(): only loopback peers.
    static void restrictToLoopback(bool on);
    static bool loopbackOnly();

private:
    void wire(QTcpSocket* socket);
    void takeClients();
    // Each returns false, for connectTo and listenFor to return.
    bool refusePort(const QString& portText);
    bool refuse(const QString& reason);
    QTcpSocket* socket_ = nullptr;
    QTcpServer server_;
    QHostAddress allowed_;     // the one client host while listening
    QString host_;
    quint16 port_ = 0;
    bool closingOurselves_ = false;
    QString lastError_;
    Refusal refusal_;
    bool attempting_ = false;   // connectTo started an attempt that has not ended
};

} // namespace koriva
