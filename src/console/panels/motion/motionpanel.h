#pragma once
// Frame3 — moves, homing, speed factor, IO substitution.
#include <QObject>

class QGroupBox;

namespace koriva {

class FrmMain;

class MotionPanel : public QObject {
    Q_OBJECT
public:
    MotionPanel(FrmMain& f, QWidget* area);

private:
    FrmMain& f_;
};

} // namespace koriva
