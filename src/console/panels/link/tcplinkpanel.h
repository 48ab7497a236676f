#pragma once
// Frame4 of the network editions: link type, host, port, connect and close.
// As a client it connects to the host and port; where the edition offers the
// server mode it listens on the port for the one host named in the host box.
#include "console/panels/link/linkpanel.h"

class QGroupBox;

namespace koriva {

class TcpLinkPanel : public LinkPanel {
    Q_OBJECT
public:
    TcpLinkPanel(PanelHost& f, QGroupBox* frame);
    // "连接": exactly "TCP CLIENT" connects, exactly "TCP SERVER" listens;
    // any other link type gets a notice and changes nothing.
    void Command32_Click() override;
    void Command33_Click() override;   // "关闭"
    // A connection attempt failed (refused, unreachable, no such host, timed
    // out): one message, and the panel is back in its closed state.
    void Winsock1_Error(const QString& reason);

private:
    // Host, port and "连接" usable, "关闭" not (closed), or the reverse.
    void showConnecting(bool connecting) { ShowLinkOpen(f_, connecting, {"COM_PORT", "Text44"}); }
    // The link could not be started: the message, and the panel closed.
    void failed(Msg message, const QString& reason);
};

} // namespace koriva
