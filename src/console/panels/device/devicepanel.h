#pragma once
// Frame1 "基本命令": handshake, address query and change, baud rate query
// and change, microstep query, and "↑" to take a found address over.
#include "protocol/request.h"
#include <QObject>

class QWidget;

namespace koriva {

class PanelHost;

class DevicePanel : public QObject {
    Q_OBJECT
public:
    DevicePanel(PanelHost& f, QWidget* frame);
    static const std::vector<RequestRow>& Rows();
    bool Command13_Click();    // "查地址", also the device search's probe
    bool Command118_Click();   // "↑": Text7 -> Text23

private:
    PanelHost& f_;
};

} // namespace koriva
