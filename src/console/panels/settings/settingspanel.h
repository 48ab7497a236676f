#pragma once
// Frame5 "其他" of the drive console: input polarity, the link options
// (frame check, reply length, reply mode, last-character mode), the CAN
// bridge, the power-loss mode, the brake and relay outputs, and saving or
// restoring the drive's settings. The requests are SettingsRequests; this
// class lays the frame out as the console edition wants it.
#include <QObject>

class QWidget;

namespace koriva {

class PanelHost;

class SettingsPanel : public QObject {
    Q_OBJECT
public:
    SettingsPanel(PanelHost& f, QWidget* frame);

private:
    void buildLayout(QWidget* frame);
    PanelHost& f_;
};

} // namespace koriva
