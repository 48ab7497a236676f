#pragma once
// Frame6 — command sequencer and command-list files.
#include <QObject>

class QGroupBox;

namespace koriva {

class FrmMain;

class SequencerPanel : public QObject {
    Q_OBJECT
public:
    SequencerPanel(FrmMain& f, QWidget* area);

private:
    FrmMain& f_;
};

} // namespace koriva
