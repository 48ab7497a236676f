#pragma once
// raw-frame and checksum tools, log clearing.
#include <QObject>

class QGroupBox;

namespace koriva {

class FrmMain;

class RawTools : public QObject {
    Q_OBJECT
public:
    RawTools(FrmMain& f, QWidget* area);

private:
    FrmMain& f_;
};

} // namespace koriva
