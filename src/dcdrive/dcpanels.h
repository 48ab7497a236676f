#pragma once
// The frames of the DC drive setup tool's working page that hold request
// buttons: their controls and layout. The buttons run the request rows of
// protocol/dcdrive once the window registers them.
class QGroupBox;
class QTabWidget;

namespace koriva::dcdrive {

// Frame1 "基本命令": handshake, address and baud rate.
void BuildBasicFrame(QGroupBox* frame);
// Frame2 "RTU通讯运动控制": the three motion modes, speed change, stop,
// alarm reset, the two status queries and their lamps.
void BuildMotionFrame(QGroupBox* frame);
// SSTab2's three parameter pages.
void BuildParameterPages(QTabWidget* pages);

} // namespace koriva::dcdrive
