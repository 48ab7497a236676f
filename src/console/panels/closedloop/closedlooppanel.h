#pragma once
// Frame7 "闭环控制": the closed-loop drive's accumulated-error mode, gear
// ratio (set and read back), control and encoder direction, its absolute and
// relative closed-loop positions (query and clear) and the three closed-loop
// moves. Every button is a plain request row.
#include "protocol/request.h"
#include <QObject>
#include <vector>

class QWidget;

namespace koriva {

class PanelHost;

class ClosedLoopPanel : public QObject {
    Q_OBJECT
public:
    ClosedLoopPanel(PanelHost& f, QWidget* frame);

    static const std::vector<RequestRow>& Rows();

private:
    void buildLayout(QWidget* frame);
    PanelHost& f_;
};

} // namespace koriva
