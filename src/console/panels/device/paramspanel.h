#pragma once
// Frame2 "参数设置与查询": the six motion parameters with their set and
// read-back buttons on the left, the status and position queries with their
// displays and lamps on the right.
#include "protocol/request.h"
#include <QObject>
#include <vector>

class QWidget;

namespace koriva {

class PanelHost;

class ParamsPanel : public QObject {
    Q_OBJECT
public:
    ParamsPanel(PanelHost& f, QWidget* area);

    // Every button of the frame is a plain request row.
    static const std::vector<RequestRow>& Rows();

private:
    PanelHost& f_;
};

} // namespace koriva
