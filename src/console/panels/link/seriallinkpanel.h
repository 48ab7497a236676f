#pragma once
// Frame4 of the serial editions: port number, rate, open, close, search.
#include "console/panels/link/linkpanel.h"
#include "platform/serialcontrol.h"

class QGroupBox;

namespace koriva {

struct PortOpenError;

// Why a port did not open, in the words of the edition's language.
QString PortOpenErrorText(const PortOpenError& error, const WindowTexts& texts);
// How an open port went away, naming it as the user knows it
// ("COM170 (/dev/ttyUSB70)"), in the words of the edition's language.
QString LineLossText(const SerialControl::Loss& loss, const WindowTexts& texts);

// The port steps of a serial link panel (COM_PORT, Combo2, Command32 "打开",
// Command33 "关闭"), shared by every window with one.
// Opens MSComm1 at the port number typed in COM_PORT with the rate of Combo2
// (",n,8,1" after it) and shows the panel open; a port that cannot be
// opened leaves the panel closed and `error` saying why.
bool OpenPortFromPanel(PanelHost& f, QString* error);
// Closes MSComm1 and shows the panel closed.
void ClosePortPanel(PanelHost& f);
// The tooltip of COM_PORT: which port numbers name which devices, in the
// language of the host's edition.
QString PortNumberHelp(const PanelHost& f);
// "串口打开失败！" and why.
void ReportOpenFailure(PanelHost& f, const QString& error);
// The open port went away, or a write to it failed: the port is closed, the
// panel shows it closed and the user is told why (a write failure: how the
// line went away, or the system's reason).
void ReportPortGone(PanelHost& f, const SerialControl::Loss& loss);
void ReportWriteFailure(PanelHost& f);
// A request the serial output refused (`why` NoRoom: the line has not yet
// taken what waits for it; TooLong: its `length` bytes never fit): the port
// stays open, the user is told.
void ReportOutputRefusal(PanelHost& f, SerialControl::Written why, qsizetype length);

class SerialLinkPanel : public LinkPanel {
    Q_OBJECT
public:
    SerialLinkPanel(PanelHost& f, QGroupBox* frame);
    void Command32_Click() override;   // "打开"
    void Command33_Click() override;   // "关闭"
    void Command119_Click();           // "用不同波特率查询设备": starts the device search
    // The open port went away by itself (an unplugged adapter, a line hung
    // up): one message, and the panel is back in its closed state. Silent
    // while the device search runs.
    void MSComm1_Gone(const SerialControl::Loss& loss);

};

} // namespace koriva
