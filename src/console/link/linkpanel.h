#pragma once
// The link panel of Frame4: TCP in the network editions, serial in the
// serial editions. Both open with Command32 and close with Command33.
#include <QObject>

namespace koriva {

class FrmMain;

class LinkPanel : public QObject {
    Q_OBJECT
public:
    explicit LinkPanel(FrmMain& f) : QObject(nullptr), f_(f) {}
    virtual void Command32_Click() = 0;   // open / connect
    virtual void Command33_Click() = 0;   // close

protected:
    FrmMain& f_;
};

} // namespace koriva
