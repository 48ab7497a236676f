#pragma once
// The link panel of Frame4: TCP in the network editions, serial in the
// serial editions. Both open with Command32 and close with Command33; both
// are registered by name, so that the device search can close the port.
#include "console/host/panelhost.h"
#include <QObject>
#include <QWidget>
#include <initializer_list>

namespace koriva {

class LinkPanel : public QObject {
    Q_OBJECT
public:
    explicit LinkPanel(PanelHost& f) : QObject(nullptr), f_(f)
    {
        f_.RegisterHandler(QStringLiteral("Command32"), [this] { Command32_Click(); return true; });
        f_.RegisterHandler(QStringLiteral("Command33"), [this] { Command33_Click(); return true; });
    }
    virtual void Command32_Click() = 0;   // open / connect
    virtual void Command33_Click() = 0;   // close

protected:
    PanelHost& f_;
};

// A link panel's shown state: "打开"/"连接" (Command32) and the link's input
// boxes usable while closed, "关闭" (Command33) while open.
inline void ShowLinkOpen(PanelHost& f, bool open, std::initializer_list<const char*> inputs)
{
    for (const char* name : inputs)
        if (QWidget* w = f.control(QLatin1String(name)))
            w->setEnabled(!open);
    if (QWidget* w = f.control(QStringLiteral("Command32")))
        w->setEnabled(!open);
    if (QWidget* w = f.control(QStringLiteral("Command33")))
        w->setEnabled(open);
}

} // namespace koriva
