#pragma once
// The frames of the DC drive setup tool's working page that hold request
// buttons: their controls and layout. The buttons run the request rows of
// protocol/dcdrive once the window registers them.
class QGroupBox;
class QObject;
class QTabWidget;

namespace koriva {
class PanelHost;
}

namespace koriva::dcdrive {

// Frame1 "基本命令": handshake, address and baud rate.
void BuildBasicFrame(QGroupBox* frame);
// Frame2 "RTU通讯运动控制": the three motion modes, speed change, stop,
// alarm reset, the two status queries and their lamps.
void BuildMotionFrame(QGroupBox* frame);
// Frame5 "其他": the serial link's frame check, reply length, reply mode and
// last-character mode, the CAN frame format, bit rate and hex-to-CAN sender,
// and the factory reset; their requests are the console's settings requests
// without input polarity, power loss, relays and the save button. Registers
// them with `host`; the handlers live as long as `owner`.
void BuildOptionsFrame(QGroupBox* frame, PanelHost& host, QObject* owner);
// SSTab2's three parameter pages.
void BuildParameterPages(QTabWidget* pages);

} // namespace koriva::dcdrive
