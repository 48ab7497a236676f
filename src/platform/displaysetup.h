#pragma once
// What the programs set up before their QApplication exists.

namespace koriva {

// On X11 the window's new pixels go to the display server as plain image
// requests instead of through a shared-memory image. With the shared image,
// repainting an area that was sent before (a value box that changes on every
// reply) first waits for a round trip to the server, to be sure it has read
// the old pixels; a small box sent as an image costs no wait. A value already
// set for QT_XCB_NO_MITSHM in the environment is left as it is.
// Call before the QApplication is constructed.
void PrepareDisplay();

} // namespace koriva
