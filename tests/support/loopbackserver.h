#pragma once
// The TCP side of a simulated peer: a server on 127.0.0.1 at an ephemeral
// port that serves one client at a time (a new client replaces the old one)
// and hands on what the client sends.
#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

namespace koriva {

class LoopbackServer : public QObject {
public:
    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    quint16 port() const { return port_; }
    // Off: connections are refused and the client is dropped. On again: the
    // same port.
    void setListening(bool on);
    bool hasClient() const;
    int connectionCount() const { return connections_; }
    // Closes the connection from the server's side (a far-end close).
    void closeClient();
    // To the client, if there is one.
    void send(const QByteArray& bytes);

    std::function<void()> onClient;                   // a new client was taken
    std::function<void(const QByteArray&)> onData;    // bytes from the client

private:
    void acceptClients();
    void dropClient();
    QTcpServer server_;
    quint16 port_ = 0;
    QTcpSocket* client_ = nullptr;
    int connections_ = 0;
};

} // namespace koriva
