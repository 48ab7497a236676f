#pragma once
// Frame2 — motion parameters and status queries.
#include <QObject>

class QGroupBox;

namespace koriva {

class FrmMain;

class ParamsPanel : public QObject {
    Q_OBJECT
public:
    ParamsPanel(FrmMain& f, QWidget* area);

private:
    FrmMain& f_;
};

} // namespace koriva
