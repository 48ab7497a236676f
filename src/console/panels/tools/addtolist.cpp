#include "console/panels/tools/addtolist.h"
#include "console/host/panelhost.h"
#include <QPushButton>

namespace koriva {

namespace {

constexpr char kTipPanel[] = "加入高级命令";
constexpr char kTipTool[] = "添加高级命令";

constexpr AddToListButton kButtons[] = {
    {"Command115", "Command116", kTipPanel},   // speed in r/min
    {"Command43", "Command29", kTipPanel},     // motion state
    {"Command51", "Command28", kTipPanel},     // pulse speed
    {"Command52", "Command30", kTipPanel},     // absolute position
    {"Command53", "Command31", kTipPanel},     // relative position
    {"Command69", "Command66", kTipPanel},     // clear absolute position
    {"Command70", "Command67", kTipPanel},     // clear relative position
    {"Command99", "Command94", kTipPanel},     // inputs
    {"Command38", "Command18", kTipPanel},     // move, 32-bit pulses
    {"Command39", "Command19", kTipPanel},     // move, 24-bit pulses
    {"Command40", "Command20", kTipPanel},     // run speed, 32-bit
    {"Command41", "Command21", kTipPanel},     // run speed, 24-bit
    {"Command68", "Command65", kTipPanel},     // change run speed
    {"Command44", "Command22", kTipPanel},     // decelerating stop
    {"Command45", "Command23", kTipPanel},     // emergency stop
    {"Command42", "Command7", kTipPanel},      // homing mode 2
    {"Command79", "Command1", kTipTool},       // hex bytes as typed
    {"Command77", "Command10", kTipTool},      // hex request as ASCII frame
    {"Command80", "Command11", kTipTool},      // hex request as RTU frame
};

} // namespace

std::span<const AddToListButton> AddToListButtons()
{
    return kButtons;
}

bool RunAddToList(PanelHost& f, const QString& target)
{
    f.AddToListFlag = -1;
    const bool ran = f.RunButton(target);
    if (!ran)
        f.AddToListFlag = 0;
    return ran;
}

void WireAddToListButtons(PanelHost& f)
{
    for (const AddToListButton& b : kButtons) {
        const QString name = QLatin1String(b.button);
        const QString target = QLatin1String(b.target);
        f.RegisterHandler(name, [&f, target] { return RunAddToList(f, target); });
        auto* button = f.control<QPushButton>(name);
        if (!button)
            continue;
        if (button->toolTip().isEmpty())
            button->setToolTip(QString::fromUtf8(b.tip));
        f.ConnectButton(name);
    }
}

} // namespace koriva
