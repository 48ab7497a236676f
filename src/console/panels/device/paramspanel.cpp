#include "console/panels/device/paramspanel.h"
#include "console/link/frmmain.h"

namespace koriva {

ParamsPanel::ParamsPanel(FrmMain& f, QWidget* area) : QObject(area), f_(f) {}

} // namespace koriva
