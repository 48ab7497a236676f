/*
 * Passes the window to LinkPanel; the open and close click handlers run no code.
 */
#include "console/serial/seriallinkpanel.h"
#include "console/link/frmmain.h"

namespace koriva {

SerialLinkPanel::SerialLinkPanel(FrmMain& f, QGroupBox*) : LinkPanel(f) {}

void SerialLinkPanel::Command32_Click() {}
void SerialLinkPanel::Command33_Click() {}

} // namespace koriva
