/*
 * Serves one loopback TCP client at a time for simulated peers. acceptClients makes each new
 * socket the client and routes its readyRead to onData. The destructor, setListening(false) and
 * dropClient all disconnect the socket's signals from this object before aborting it, so no
 * handler runs for a socket that has been let go. The port is read once at construction and reused
 * whenever listening resumes.
 */
#include "support/loopbackserver.h"

#include <QTcpSocket>

namespace koriva {

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] { acceptClients(); });
    server_.listen(QHostAddress::LocalHost, 0);
    // Kept so that setListening(true) can listen on the same port again after close().
    port_ = server_.serverPort();
}

LoopbackServer::~LoopbackServer()
{
    if (client_) {
        client_->disconnect(this);
        client_->abort();
        delete client_;
        client_ = nullptr;
    }
}

void LoopbackServer::setListening(bool on)
{
    if (on) {
        if (!server_.isListening())
            server_.listen(QHostAddress::LocalHost, port_);
        return;
    }
    server_.close();
    dropClient();
}

void LoopbackServer::dropClient()
{
    if (!client_)
        return;
    client_->disconnect(this);
    client_->abort();
    client_->deleteLater();
    client_ = nullptr;
}

bool LoopbackServer::hasClient() const
{
    return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

void LoopbackServer::acceptClients()
{
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        // Each later connection drops the earlier one, so when several connections are pending
        // only the last stays as client_, while connections_ counts all of them.
        dropClient();
        client_ = s;
        ++connections_;
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (onClient)
            onClient();
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s == client_ && onData)
                onData(s->readAll());
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // This check stops a late disconnect from an already replaced socket from clearing the
            // current client.
            if (s == client_)
                client_ = nullptr;
            s->deleteLater();
        });
    }
}

void LoopbackServer::closeClient()
{
    if (client_)
        client_->disconnectFromHost();
}

void LoopbackServer::send(const QByteArray& bytes)
{
    if (!hasClient())
        return;
    client_->write(bytes);
    client_->flush();
}

} // namespace koriva
