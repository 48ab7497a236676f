#pragma once
// The drive settings, link options, brake and relay outputs and CAN bridge
// requests of a settings frame ("其他"): the plain buttons as request rows,
// the toggles (reply mode, last-character mode, relays K1 and K2) and the
// hex-to-CAN button written out. Any window that implements PanelHost and
// names its controls the same way can host them; what a window has of them
// is a parameter, and the layout is the window's own.
#include "protocol/request.h"
#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace koriva {

class PanelHost;

// Which of the requests a window offers.
struct SettingsParts {
    bool inputPolarity = true;     // Command113, Command114 "输入常开" / "输入常闭"
    bool powerLoss = true;         // Command112 "掉电设置" with Combo1
    bool relays = true;            // Command109, Command110, the brake and relay outputs
    bool saveParameters = true;    // Command121 "保存当前所有设置参数"
    bool factoryReset = true;      // Command96 "出厂设置"
    // Tails of Command106 "HEX到CAN发送": a window with a command list adds
    // the frame to it when AddToListFlag asks; one without sends only.
    unsigned canSendTails = ListTail;
};

class SettingsRequests : public QObject {
    Q_OBJECT
public:
    // Registers the rows and handlers of `parts` with the host and connects
    // their buttons (the controls must exist already).
    SettingsRequests(PanelHost& host, const SettingsParts& parts, QObject* parent);

    // Every plain row: link options, CAN format and bit rate, input polarity,
    // power-loss mode, save and factory reset.
    static const std::vector<RequestRow>& Rows();
    // Whether a window with these parts has that button.
    static bool Has(const SettingsParts& parts, const QString& button);

    // Makes the control of that name with its initial caption, text, items
    // and tooltip; nullptr for a name that is not one of these controls.
    static QWidget* MakeControl(QWidget* parent, const char* name);

    // "通讯不返回" / "通讯有返回": replies off or on again.
    bool Command111_Click();
    // "LastChr" / "NoLast": the last-character mode on or off again.
    bool Command78_Click();
    // "(刹车)K1开" / "(刹车)K1关" and "K2开" / "K2关": each toggles its own
    // relay and sends the states of both.
    bool Command109_Click();
    bool Command110_Click();
    // "HEX到CAN发送": up to five bytes of Text33 to the CAN bus, always RTU.
    bool Command106_Click();

private:
    // Sends the link mode byte with the parameter of Text40; false when the
    // request was abandoned.
    bool SendLinkMode(const char* button, uint8_t modeByte, const std::function<void()>& onSend);
    bool SendRelays(const char* button, bool k1On, bool k2On);

    PanelHost& host_;
    SettingsParts parts_;
};

} // namespace koriva
