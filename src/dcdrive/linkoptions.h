#pragma once
// Frame5 "其他" of the DC drive setup tool: the serial link's frame check,
// reply length, reply mode and last-character mode, the CAN frame format,
// bit rate and hex-to-CAN sender, and the factory reset. The fixed requests
// are rows; the two toggles and the CAN sender are written out.
#include <QObject>
#include <cstdint>
#include <functional>

class QGroupBox;

namespace koriva {

class PanelHost;

namespace dcdrive {

class LinkOptions : public QObject {
    Q_OBJECT
public:
    LinkOptions(PanelHost& f, QGroupBox* frame);

    // Each returns false when a typed value did not fit (nothing changed or sent).
    bool Command111_Click();   // "通讯不返回" / "通讯有返回"
    bool Command78_Click();    // "LastChr" / "NoLast"
    bool Command106_Click();   // "HEX到CAN发送"

private:
    // Sends A 51 02 M P; false, with the notice, when A or P does not fit.
    // `flip` runs once both fit: it changes the caption (and flag) and says M.
    bool sendLinkMode(const std::function<uint8_t()>& flip);

    PanelHost& f_;
};

} // namespace dcdrive
} // namespace koriva
