/*
 * Constructs the sequencer panel object, owned by its area widget, holding the main window.
 */
#include "console/link/sequencerpanel.h"
#include "console/link/frmmain.h"

namespace koriva {

SequencerPanel::SequencerPanel(FrmMain& f, QWidget* area) : QObject(area), f_(f) {}

} // namespace koriva
