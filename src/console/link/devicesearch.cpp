/*
 * Constructs the device-search object, owned by its area widget, holding the main window.
 */
#include "console/link/devicesearch.h"
#include "console/link/frmmain.h"

namespace koriva {

DeviceSearch::DeviceSearch(FrmMain& f, QWidget* area) : QObject(area), f_(f) {}

} // namespace koriva
