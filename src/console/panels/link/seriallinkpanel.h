#pragma once
// Frame4 of the serial editions: port number, rate, open, close, search.
#include "console/panels/link/linkpanel.h"

class QGroupBox;

namespace koriva {

class SerialLinkPanel : public LinkPanel {
    Q_OBJECT
public:
    SerialLinkPanel(PanelHost& f, QGroupBox* frame);
    void Command32_Click() override;   // "打开"
    void Command33_Click() override;   // "关闭"
    void Command119_Click();           // "用不同波特率查询设备": starts the device search
    // The open port went away by itself (an unplugged adapter, a line hung
    // up): one message, and the panel is back in its closed state. Silent
    // while the device search runs: it reopens the port at every step and
    // ends with its own report and the panel closed.
    void MSComm1_Gone(const QString& reason);

private:
    // COM_PORT, Combo2 and "打开" usable, "关闭" not (closed), or the reverse.
    void showOpen(bool open) { LinkPanel::showOpen(open, {"COM_PORT", "Combo2"}); }
};

} // namespace koriva
