#pragma once
// Frame3 "运动控制": moves, constant-speed runs, stops, homing, the
// speed-change factor and the IO substitution (the commands a drive stores
// per input pattern), with the "↓" buttons that capture a motion request
// into the substitution box instead of sending it.
#include "protocol/request.h"
#include <QObject>
#include <vector>

class QWidget;

namespace koriva {

class PanelHost;

// A "↓" button and the motion button whose request it captures.
struct CaptureButton {
    const char* button;
    const char* target;
};

class MotionPanel : public QObject {
    Q_OBJECT
public:
    MotionPanel(PanelHost& f, QWidget* area);

    // The buttons that are plain request rows.
    static const std::vector<RequestRow>& Rows();
    // The ten "↓" buttons.
    static const std::vector<CaptureButton>& CaptureButtons();

    // "转/分": constant speed in r/min (limited to 2000), 24-bit form.
    bool Command34_Click();
    // "下载": stores the command of Text31 in the drive for the pattern of
    // Combo8; always RTU-framed, PLC mapping switched off first.
    bool Command81_Click();
    // A "↓" click: arms the capture and runs the target; the capture is
    // disarmed again when the target abandons its request.
    bool Capture(const QString& target);

private:
    void buildLayout(QWidget* area);
    PanelHost& f_;
};

} // namespace koriva
