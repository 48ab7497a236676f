/*
 * Constructs the raw-tools object, owned by its area widget, holding the main window.
 */
#include "console/link/rawtools.h"
#include "console/link/frmmain.h"

namespace koriva {

RawTools::RawTools(FrmMain& f, QWidget* area) : QObject(area), f_(f) {}

} // namespace koriva
