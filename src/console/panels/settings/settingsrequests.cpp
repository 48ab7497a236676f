/*
 * Makes the settings frame's controls from a table of names and kinds, and registers the frame's
 * requests with the PanelHost. Most buttons are fixed rows, built once per language. The toggles
 * whose bytes depend on current state (reply mode, last-character mode, the two relays) and the
 * CAN send have their own handlers. Both rows and handlers are filtered through Has with the
 * SettingsParts, so a button the edition lacks gets neither. The toggles pass a callback to
 * SendToggle that updates the host's flags and the captions.
 */
#include "console/panels/settings/settingsrequests.h"
#include "console/host/panelhost.h"
#include "platform/controls.h"
#include "platform/panelwidgets.h"
#include "protocol/commandset.h"

namespace koriva {

namespace {

// The last-character toggle's caption names what its next click does, the
// same in every edition; the other toggles' captions are the language's.
constexpr const char* kTurnLastChrOn = "LastChr";
constexpr const char* kTurnLastChrOff = "NoLast";

constexpr int kLeastRoom = 80;   // pixels a button's caption has at least before it wraps

constexpr uint8_t kCmdSetLinkMode = 0x51;
constexpr uint8_t kCmdSetRelayOutputs = 0x52;
constexpr uint8_t kCmdCanSend = 0x4C;
constexpr uint8_t kRepliesOffByte = 0x80;   // LinkModeByte of "通讯不返回"
constexpr uint8_t kLastChrByte = 0x01;      // LinkModeByte of "LastChr"

// Host flags hold -1 for on and 0 for off. They are read with != 0 or !, so any non-zero value
// counts as on.
int16_t Flag(bool on)
{
    return on ? int16_t(-1) : int16_t(0);
}

enum class Kind { Button, Text, Combo, Label, GapHeading };

struct ControlSpec {
    const char* name;
    Kind kind;
    // Caption or initial text where every edition has the same; nullptr:
    // the language's text of the control.
    const char* caption = nullptr;
};

// MakeControl searches this table in order and uses the first entry whose name matches. A name
// missing from the table yields nullptr. For texts and combos the caption is the initial text.
const ControlSpec kControls[] = {
    // Input polarity and the link options. Label16 holds two headings; the
    // blanks between them push the second one down to the link-option buttons.
    {"Label16", Kind::GapHeading},
    {"Command113", Kind::Button},
    {"Command114", Kind::Button},
    {"Command102", Kind::Button},
    {"Command103", Kind::Button},
    {"Command104", Kind::Button},
    {"Command105", Kind::Button},
    {"Command111", Kind::Button},
    {"Command78", Kind::Button, kTurnLastChrOn},
    {"Text40", Kind::Text, "128"},
    // CAN bridge.
    {"Label65", Kind::Label},
    {"Command100", Kind::Button},
    {"Command101", Kind::Button},
    {"Command95", Kind::Button},
    {"Combo9", Kind::Combo, "100K"},
    {"Command106", Kind::Button},
    {"Text33", Kind::Text, "01 02 03 04 05"},
    // Power loss.
    {"Label14", Kind::Label},
    {"Command112", Kind::Button},
    {"Combo1", Kind::Combo},
    // Brake and relay outputs.
    {"Label15", Kind::Label},
    {"Command109", Kind::Button},
    {"Command110", Kind::Button},
    // Stored settings.
    {"Command121", Kind::Button},
    {"Command96", Kind::Button},
};

// Only Combo1's items depend on the language. Any combo other than these two gets an empty list.
QStringList ItemsOf(const char* combo, Language language)
{
    if (qstrcmp(combo, "Combo9") == 0)
        return CanBaudRateTexts();
    if (qstrcmp(combo, "Combo1") == 0)
        return PowerLossModeTexts(language);
    return {};
}

} // namespace

// Both tables are built on the first call and kept. Any language other than English gets the
// Chinese table.
const std::vector<RequestRow>& SettingsRequests::Rows(Language language)
{
    static const std::vector<RequestRow> chinese = RowsOf(Language::Chinese);
    static const std::vector<RequestRow> english = RowsOf(Language::English);
    return language == Language::English ? english : chinese;
}

// The language only affects the two Combo1 fields of Command112. That is the reason a separate
// table is kept per language.
std::vector<RequestRow> SettingsRequests::RowsOf(Language language)
{
    const Field one = Const(1);
    const Field zero = Const(0);
    return {
        // Link options: frame check off / on, 8-byte replies / protocol length.
        {"Command102", Opt::Read, 0x48, AddrFrom::Text23, {one}, SendOnly},
        {"Command103", Opt::Read, 0x48, AddrFrom::Text23, {zero}, SendOnly},
        {"Command104", Opt::Read, 0x49, AddrFrom::Text23, {one}, SendOnly},
        {"Command105", Opt::Read, 0x49, AddrFrom::Text23, {zero}, SendOnly},
        // CAN frame format standard / extended, and the CAN bit rate.
        {"Command100", Opt::Read, 0x4A, AddrFrom::Text23, {zero}, SendOnly},
        {"Command101", Opt::Read, 0x4A, AddrFrom::Text23, {one}, SendOnly},
        {"Command95", Opt::Write, 0x4B, AddrFrom::Text23, {CanBaudRate("Combo9")}, SendOnly},
        // Inputs normally open / normally closed: nine equal bytes.
        {"Command113", Opt::Read, 0x43, AddrFrom::Text23, std::vector<Field>(9, one), SendOnly},
        {"Command114", Opt::Read, 0x43, AddrFrom::Text23, std::vector<Field>(9, zero), SendOnly},
        // Power-loss mode: save byte, run byte.
        {"Command112", Opt::Read, 0x53, AddrFrom::Text23, {PowerLossSave("Combo1", language), PowerLossRun("Combo1", language)},
         SendOnly},
        // Save all parameters; restore the factory settings.
        {"Command121", Opt::Read, 0x47, AddrFrom::Text23, {one, one}, SendOnly},
        {"Command96", Opt::Read, 0x47, AddrFrom::Text23, {}, SendOnly},
    };
}

// Buttons not named here are present in every edition. The constructor uses this both for the rows
// and for the handlers.
bool SettingsRequests::Has(const SettingsParts& parts, const QString& button)
{
    if (button == QLatin1String("Command113") || button == QLatin1String("Command114"))
        return parts.inputPolarity;
    if (button == QLatin1String("Command112"))
        return parts.powerLoss;
    if (button == QLatin1String("Command109") || button == QLatin1String("Command110"))
        return parts.relays;
    if (button == QLatin1String("Command121"))
        return parts.saveParameters;
    if (button == QLatin1String("Command96"))
        return parts.factoryReset;
    return true;
}

// The tip always comes from the window texts. The caption comes from the table where it gives one,
// and otherwise from the window texts.
QWidget* SettingsRequests::MakeControl(QWidget* parent, const char* name, const PanelHost& host)
{
    const WindowTexts& texts = host.texts();
    for (const ControlSpec& c : kControls) {
        if (qstrcmp(c.name, name) != 0)
            continue;
        const QString caption = c.caption ? QString::fromUtf8(c.caption) : texts.text(QLatin1String(name));
        const QString tip = texts.tip(QLatin1String(name));
        switch (c.kind) {
        case Kind::Button:
            return MakeFitButton(parent, name, caption, tip, host.captionRoom(parent, name, kLeastRoom));
        case Kind::Text:
            return MakeText(parent, name, caption, 0);
        case Kind::Combo: {
            const QStringList items = ItemsOf(name, texts.language());
            auto* combo = MakeCombo(parent, name, items, caption, true, 0);
            // If the caption is not among the items, the index becomes -1 and nothing is selected.
            // setEditText still shows the caption, for example "100K" for Combo9.
            combo->setCurrentIndex(int(items.indexOf(caption)));
            combo->setEditText(caption);
            return combo;
        }
        case Kind::Label:
            return MakeLabel(parent, name, caption);
        case Kind::GapHeading:
            return new GapLabel(parent, name, caption);
        }
    }
    return nullptr;
}

SettingsRequests::SettingsRequests(PanelHost& host, const SettingsParts& parts, QObject* parent)
    : QObject(parent), host_(host), parts_(parts)
{
    // A copy of the language's rows is filtered, so the shared static table is never changed.
    std::vector<RequestRow> rows;
    for (const RequestRow& row : Rows(host_.texts().language()))
        if (Has(parts_, QLatin1String(row.button)))
            rows.push_back(row);
    host_.RegisterRows(rows);

    const std::pair<const char*, std::function<bool()>> handlers[] = {
        {"Command111", [this] { return Command111_Click(); }},
        {"Command78", [this] { return Command78_Click(); }},
        {"Command109", [this] { return Command109_Click(); }},
        {"Command110", [this] { return Command110_Click(); }},
        {"Command106", [this] { return Command106_Click(); }},
    };
    for (const auto& [button, handler] : handlers) {
        const QString name = QLatin1String(button);
        if (!Has(parts_, name))
            continue;
        host_.RegisterHandler(name, handler);
        host_.ConnectButton(name);
    }
}

// Command 0x51 carries the mode byte followed by the byte of Text40. Both Command111 and Command78
// send through here.
bool SettingsRequests::SendLinkMode(const char* button, uint8_t modeByte, const std::function<void()>& onSend)
{
    const RequestRow row{button, Opt::Read, kCmdSetLinkMode, AddrFrom::Text23, {Const(modeByte), U8("Text40")}, SendOnly};
    return host_.SendToggle(row, onSend);
}

bool SettingsRequests::Command111_Click()
{
    // The state lives in the caption. If the caption reads the replies-off text, this click sends
    // 0x80 and the caption becomes the replies-on text. Otherwise it sends 0x00 and the caption
    // becomes the replies-off text.
    const bool switchOff = host_.textOf(QStringLiteral("Command111")) == host_.message(Msg::RepliesOffCaption);
    return SendLinkMode("Command111", switchOff ? kRepliesOffByte : 0x00, [&] {
        host_.setTextOf(QStringLiteral("Command111"),
            host_.message(switchOff ? Msg::RepliesOnCaption : Msg::RepliesOffCaption));
    });
}

bool SettingsRequests::Command78_Click()
{
    // The state lives in LastChrModeFlag rather than the caption. With the flag at 0, this click
    // sends 0x01, then sets the flag to -1 and the caption to "NoLast".
    const bool on = !host_.LastChrModeFlag;
    return SendLinkMode("Command78", on ? kLastChrByte : 0x00, [&] {
        host_.LastChrModeFlag = Flag(on);
        host_.setTextOf(QStringLiteral("Command78"), QString::fromUtf8(on ? kTurnLastChrOff : kTurnLastChrOn));
    });
}

// One frame carries both relay states, so clicking either button also resends the other relay's
// current state. The callback sets both flags and both captions.
bool SettingsRequests::SendRelays(const char* button, bool k1On, bool k2On)
{
    const RequestRow row{button, Opt::Read, kCmdSetRelayOutputs, AddrFrom::Text23,
                         {Const(k1On ? 1 : 0), Const(k2On ? 1 : 0)}, SendOnly};
    return host_.SendToggle(row, [&] {
        host_.RelayK1On = Flag(k1On);
        host_.RelayK2On = Flag(k2On);
        host_.setTextOf(QStringLiteral("Command109"), host_.message(k1On ? Msg::RelayK1OnCaption : Msg::RelayK1OffCaption));
        host_.setTextOf(QStringLiteral("Command110"), host_.message(k2On ? Msg::RelayK2OnCaption : Msg::RelayK2OffCaption));
    });
}

bool SettingsRequests::Command109_Click()
{
    // For example, with K1 off and K2 on, this sends the bytes 1, 1.
    return SendRelays("Command109", !host_.RelayK1On, host_.RelayK2On != 0);
}

bool SettingsRequests::Command110_Click()
{
    return SendRelays("Command110", host_.RelayK1On != 0, !host_.RelayK2On);
}

bool SettingsRequests::Command106_Click()
{
    // The write option is selected even when the click then stops at an empty Text33, which
    // returns false without a notice.
    host_.SelectOption(Opt::Write);
    const QString hexText = host_.textOf(QStringLiteral("Text33"));
    if (hexText.isEmpty())
        return false;
    const Bytes data = CanSendData(hexText);
    const auto address = host_.OperatingAddress();
    if (!address) {
        host_.NoticeValueDoesNotFit(QStringLiteral("Text23"));
        return false;
    }
    // If CanSendData yields five bytes, the request is the address, 0x4C, 5, then the five bytes.
    Bytes request(3 + data.size());
    request[0] = *address;
    request[1] = kCmdCanSend;
    request[2] = uint8_t(data.size());
    std::copy(data.begin(), data.end(), request.begin() + 3);
    // The CAN data always go out RTU-framed, whatever the framing selector says.
    host_.DispatchBuiltFrame(RtuFrame(request), request, parts_.canSendTails);
    return true;
}

} // namespace koriva
