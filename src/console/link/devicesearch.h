#pragma once
// device search by baud rate (Timer3).
#include <QObject>

class QGroupBox;

namespace koriva {

class FrmMain;

class DeviceSearch : public QObject {
    Q_OBJECT
public:
    DeviceSearch(FrmMain& f, QWidget* area);

private:
    FrmMain& f_;
};

} // namespace koriva
