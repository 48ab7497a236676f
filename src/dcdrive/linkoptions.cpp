/*
 * Builds the "其他" group's grid of link and CAN option controls and registers it with the panel
 * host. The fixed requests are registered as rows, and three buttons get handlers written here.
 * The two toggle buttons share sendLinkMode: it reads the operating address and the Text40
 * parameter, lets the toggle flip its caption and choose the mode byte, then sends a five-byte
 * request framed by the Combo7 selector, without waiting for a reply. The CAN sender instead
 * builds its request from the hex text in Text33 and always sends it as RTU.
 */
#include "dcdrive/linkoptions.h"
#include "common/typednumber.h"
#include "console/host/panelhost.h"
#include "platform/controls.h"
#include "protocol/commandset.h"
#include "protocol/dcdrive/dccommandset.h"
#include "protocol/dcdrive/dcrequests.h"
#include <QGridLayout>
#include <QGroupBox>

namespace koriva::dcdrive {

namespace {
// These captions also hold state: Command111_Click compares the button's current text with
// kRepliesOff to decide which mode to send next, so a caption changed here changes how the toggle
// reads itself.
const QString kRepliesOff = QStringLiteral("通讯不返回");
const QString kRepliesOn = QStringLiteral("通讯有返回");
const QString kLastChr = QStringLiteral("LastChr");
const QString kNoLast = QStringLiteral("NoLast");
} // namespace

// Every control gets an object name because the handlers below reach them through the host by name
// (Text40, Text33, Combo7, Command111, Command78), so renaming a widget here breaks those lookups.
LinkOptions::LinkOptions(PanelHost& f, QGroupBox* frame) : QObject(frame), f_(f)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(6, 4, 6, 6);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    auto* text40 = MakeText(frame, "Text40", QStringLiteral("128"), 4);
    auto* combo9 = MakeCombo(frame, "Combo9", CanBaudRateTexts(), QStringLiteral("100K"), true, 6);
    auto* text33 = MakeText(frame, "Text33", QStringLiteral("01 02 03 04 05"), 12);

    g->addWidget(MakeLabel(frame, "Label11", QStringLiteral("RS232/485 MODBUS通讯相关设置：")), 0, 0, 1, 3);
    g->addWidget(MakeButton(frame, "Command102", QStringLiteral("无校验检查")), 1, 0);
    g->addWidget(MakeButton(frame, "Command103", QStringLiteral("有校验检查")), 1, 1);
    g->addWidget(text40, 1, 2);
    g->addWidget(MakeButton(frame, "Command78", kLastChr), 1, 3);
    g->addWidget(MakeButton(frame, "Command104", QStringLiteral("回8byte长")), 2, 0);
    g->addWidget(MakeButton(frame, "Command105", QStringLiteral("回协议长")), 2, 1);
    g->addWidget(MakeButton(frame, "Command111", kRepliesOff), 2, 2, 1, 2);
    g->addWidget(MakeLabel(frame, "Label65", QStringLiteral("带CAN通讯的相关设置：")), 3, 0, 1, 3);
    g->addWidget(MakeButton(frame, "Command100", QStringLiteral("标准帧")), 4, 0);
    g->addWidget(MakeButton(frame, "Command95", QStringLiteral("CAN波特率")), 4, 1);
    g->addWidget(combo9, 4, 2, 1, 2);
    g->addWidget(MakeButton(frame, "Command101", QStringLiteral("扩展帧")), 5, 0);
    g->addWidget(MakeButton(frame, "Command106", QStringLiteral("HEX到CAN发送")), 5, 1);
    g->addWidget(text33, 5, 2, 1, 2);
    g->addWidget(MakeButton(frame, "Command96", QStringLiteral("出厂设置")), 6, 0);
    g->setColumnStretch(2, 1);

    // The row table is registered first, then the three hand-written handlers; only these three
    // buttons are connected by this constructor.
    f_.RegisterRows(LinkOptionRows());
    f_.RegisterHandler(QStringLiteral("Command111"), [this] { return Command111_Click(); });
    f_.RegisterHandler(QStringLiteral("Command78"), [this] { return Command78_Click(); });
    f_.RegisterHandler(QStringLiteral("Command106"), [this] { return Command106_Click(); });
    for (const char* b : {"Command111", "Command78", "Command106"})
        f_.ConnectButton(QLatin1String(b));
}

// Worked example: with operating address 1, Text40 holding "128" and the replies toggle switching
// on, the request is 01 51 02 80 80, sent framed by Combo7's choice.
bool LinkOptions::sendLinkMode(const std::function<uint8_t()>& flip)
{
    f_.SelectOption(Opt::Read);
    // Both values are checked before anything changes: a value that does not
    // fit would otherwise go out as 00, to every drive on the line.
    const auto address = f_.OperatingAddress();
    if (!address) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text23"));
        return false;
    }
    // The typed parameter must fit in one byte; a value such as 300 fails here, and neither the
    // caption nor the flag changes.
    const auto parameter = ToByte(ReadTypedNumber(f_.textOf(QStringLiteral("Text40"))));
    if (!parameter) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text40"));
        return false;
    }
    // flip() is called only here, after both checks, so a refused value leaves the button's
    // caption and the host's flag untouched.
    const Bytes request{*address, 0x51, 0x02, flip(), *parameter};
    f_.DispatchBuiltFrame(FrameRequest(request, f_.textOf(QStringLiteral("Combo7"))), request, SendOnly);
    return true;
}

// The caption names the mode just sent: from "通讯不返回" the button switches to "通讯有返回" and sends
// 0x80, and from any other caption it switches back and sends 0x00.
bool LinkOptions::Command111_Click()
{
    return sendLinkMode([this] {
        const bool off = f_.textOf(QStringLiteral("Command111")) == kRepliesOff;
        f_.setTextOf(QStringLiteral("Command111"), off ? kRepliesOn : kRepliesOff);
        return uint8_t(off ? 0x80 : 0x00);
    });
}

bool LinkOptions::Command78_Click()
{
    return sendLinkMode([this] {
        // LastChrModeFlag alternates between 0 and -1; a nonzero flag sends mode 0x01 and shows
        // "NoLast", zero sends 0x00 and shows "LastChr".
        f_.LastChrModeFlag = f_.LastChrModeFlag ? 0 : -1;
        f_.setTextOf(QStringLiteral("Command78"), f_.LastChrModeFlag ? kNoLast : kLastChr);
        return uint8_t(f_.LastChrModeFlag ? 0x01 : 0x00);
    });
}

// An empty Text33 counts as success with nothing sent; otherwise the request is built from the
// text before the address is checked, so a bad address returns false after building but before
// sending.
bool LinkOptions::Command106_Click()
{
    f_.SelectOption(Opt::Write);
    const QString text = f_.textOf(QStringLiteral("Text33"));
    if (text.isEmpty())
        return true;
    Bytes request = CanSendRequest(text);
    const auto address = f_.OperatingAddress();
    if (!address) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text23"));
        return false;
    }
    // The first byte of the built request is replaced with the operating address.
    request[0] = *address;
    // Always RTU, whatever the framing selector says.
    f_.DispatchBuiltFrame(RtuFrame(request), request, SendOnly);
    return true;
}

} // namespace koriva::dcdrive
