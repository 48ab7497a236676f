#pragma once
// Frame4 of the serial editions: port number, rate, open, close, search.
#include "console/panels/link/linkpanel.h"

class QGroupBox;

namespace koriva {

struct PortOpenError;

// Why a port did not open, in the words of the edition's language.
QString PortOpenErrorText(const PortOpenError& error, const WindowTexts& texts);

class SerialLinkPanel : public LinkPanel {
    Q_OBJECT
public:
    SerialLinkPanel(PanelHost& f, QGroupBox* frame);
    void Command32_Click() override;   // "打开"
    void Command33_Click() override;   // "关闭"
    void Command119_Click();           // "用不同波特率查询设备": starts the device search

private:
    // COM_PORT, Combo2 and "打开" usable, "关闭" not (closed), or the reverse.
    void showOpen(bool open);
};

} // namespace koriva
