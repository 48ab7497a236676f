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
};

} // namespace koriva
