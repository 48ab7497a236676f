#pragma once
// Frame4 of the network editions: link type, host, port, connect and close.
#include "console/panels/link/linkpanel.h"

class QGroupBox;

namespace koriva {

class TcpLinkPanel : public LinkPanel {
    Q_OBJECT
public:
    TcpLinkPanel(PanelHost& f, QGroupBox* frame);
    void Command32_Click() override;   // "连接"
    void Command33_Click() override;   // "关闭"
    // A connection attempt failed (refused, unreachable, no such host, timed
    // out): one message, and the panel is back in its closed state.
    void Winsock1_Error(const QString& reason);

private:
    // Host, port and "连接" usable, "关闭" not (closed), or the reverse.
    void showConnecting(bool connecting) { ShowLinkOpen(f_, connecting, {"COM_PORT", "Text44"}); }
};

} // namespace koriva
