#pragma once
// The TCP control of the network editions: one client connection at a time.
#include "common/bytes.h"
#include <QObject>
#include <QTcpSocket>
#include <functional>

namespace koriva {

class TcpLink : public QObject {
    Q_OBJECT
public:
    explicit TcpLink(QObject* parent = nullptr);
    ~TcpLink() override;

    // Closes any connection, then starts connecting in the background. A port
    // text that is not a whole number 1..65535 makes no attempt. With the
    // loopback restriction on, a host outside 127.0.0.0/8 makes no attempt.
    // False, with lastError(), when no attempt was made.
    bool connectTo(const QString& host, const QString& portText);
    QString lastError() const { return lastError_; }
    // Our own close: raises no onClose.
    void close();
    bool isConnected() const;
    // Unconnected unless an attempt or a connection is under way.
    QAbstractSocket::SocketState state() const { return socket_.state(); }
    // Hands all bytes to the connection; false (nothing sent) when not connected.
    bool send(ByteView bytes);
    QString remoteHost() const { return host_; }
    quint16 remotePort() const { return port_; }

    std::function<void()> onConnect;                      // connection established
    std::function<void()> onClose;                        // closed by the far end only
    std::function<void(const QByteArray&)> onDataArrival; // each arrival as it comes
    // An attempt that connectTo started has failed (refused, unreachable,
    // no such host, timed out): raised once, with the reason.
    std::function<void(const QString& reason)> onError;

    // A port text as the link takes it: a whole number 1..65535 in decimal
    // digits, blanks around it passed over.
    static bool ParsePort(const QString& typed, quint16* port);
    // With the loopback restriction on: "localhost" or an address in 127.0.0.0/8.
    static bool IsLoopbackHost(const QString& host);

    // Test builds switch this on in their main(): only loopback peers.
    static void restrictToLoopback(bool on);
    static bool loopbackOnly();

private:
    QTcpSocket socket_;
    QString host_;
    quint16 port_ = 0;
    bool closingOurselves_ = false;
    QString lastError_;
    bool attempting_ = false;   // connectTo started an attempt that has not ended
};

} // namespace koriva
