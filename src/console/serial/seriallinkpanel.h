#pragma once
// Frame4 of the serial editions: port number, rate, open, close, search.
#include "console/link/linkpanel.h"

class QGroupBox;

namespace koriva {

class SerialLinkPanel : public LinkPanel {
    Q_OBJECT
public:
    SerialLinkPanel(FrmMain& f, QGroupBox* frame);
    void Command32_Click() override;   // "打开"
    void Command33_Click() override;   // "关闭"
};

} // namespace koriva
