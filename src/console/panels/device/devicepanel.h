#pragma once
// Frame1 "基本命令": handshake, address query and change, baud rate query
// and change, microstep query, and "↑" to take a found address over.
#include "console/link/request.h"
#include <QObject>

class QWidget;

namespace koriva {

class FrmMain;

class DevicePanel : public QObject {
    Q_OBJECT
public:
    DevicePanel(FrmMain& f, QWidget* frame);
    static const std::vector<RequestRow>& Rows();
    bool Command13_Click();    // "查地址", also the device search's probe
    bool Command118_Click();   // "↑": Text7 -> Text23

private:
    FrmMain& f_;
};

} // namespace koriva
