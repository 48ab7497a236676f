#include "console/panels/motion/motionpanel.h"
#include "console/link/frmmain.h"

namespace koriva {

MotionPanel::MotionPanel(FrmMain& f, QWidget* area) : QObject(area), f_(f) {}

} // namespace koriva
