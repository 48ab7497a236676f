/*
 * Holds the steps shared by a window's send and receive paths, together with the PLC
 * register-mapping controls. PrepareOutgoing decides what goes on the line: the frame as it is,
 * or, with Check2 ticked, its PLC rendering for the direction in Option3/Option4 and the base in
 * Text34. A refusal leaves nothing to send, and NoticeRefusedRendering tells the user.
 * LogSentFrame and LogReceivedBatch prepend entries to the two logs and raise their byte counters.
 * MakePlcControls creates the mapping controls disabled, ShowPlcControls enables them while Check2
 * is ticked, and SendRegisterBase turns the mapping off around its own request.
 */
#include "console/host/sendreceive.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "console/host/panelhost.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/lamp.h"
#include "platform/richlog.h"
#include "protocol/plc.h"
#include "protocol/replydecoder.h"
#include "protocol/request.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace koriva {

namespace {

// Counter text that is not a number reads as 0, so "abc" plus 5 gives "5".
QString CounterPlus(const QString& counter, long long add)
{
    return QString::number(counter.toLongLong() + add);
}

// A missing control and an unticked one both give false.
bool Ticks(const PanelHost& f, const char* name)
{
    const auto* b = f.control<QAbstractButton>(QLatin1String(name));
    return b && b->isChecked();
}

} // namespace

OutgoingFrame PrepareOutgoing(PanelHost& f, const Bytes& frame)
{
    OutgoingFrame out;
    out.plc = Ticks(f, "Check2");
    if (!out.plc) {
        out.frame = frame;
        return out;
    }
    // Write only when Option4 is ticked; otherwise Read, including when neither option exists.
    const PlcRendering r = PlcRender(frame, Ticks(f, "Option4") ? PlcDirection::Write : PlcDirection::Read,
                                     f.textOf(QStringLiteral("Text34")));
    if (!r.ok()) {
        // The frame stays empty and ok() turns false, so the caller neither logs nor sends.
        out.refusal = r.refusal;
        return out;
    }
    out.frame = r.frame;
    return out;
}

void NoticeRefusedRendering(PanelHost& f, const QString& refusal)
{
    f.dialogs().message(QStringLiteral("该命令无法转换为PLC标准格式(%1)，命令未发送。").arg(refusal), f.systemTitle(),
                        MsgButtons::Ok);
}

void LogSentFrame(PanelHost& f, const SendLogRules& rules, const Bytes& handedOver, const OutgoingFrame& out)
{
    auto* log = f.control<RichLog>(QStringLiteral("RichTextBox2"));
    auto* counter = f.control<QLabel>(QStringLiteral("Label44"));
    // In a window without these logs nothing is logged and no counter is raised.
    if (!log || !counter)
        return;
    // The limit is checked before the new entry goes in, so the log can pass it by one entry until
    // the next send empties it.
    if (log->length() > rules.limit) {
        log->clear();
        counter->setText(QStringLiteral("0"));
    }
    // describe may be null. It describes the frame as handed over, not its PLC rendering.
    const QString description = rules.describe ? rules.describe(handedOver) : QString();
    if (!description.isEmpty())
        log->prepend(description + QStringLiteral("\n\r"));
    if (out.plc)
        log->prepend(QStringLiteral("西门子标准格式:\n\r"));
    // The counter is raised by the bytes actually on the line, for example "10" plus an 8-byte
    // rendering gives "18".
    counter->setText(CounterPlus(counter->text(), qsizetype(out.frame.size())));
    log->prepend(QStringLiteral("SndHex:") + FormatHexLine(out.frame) + QLatin1Char('\n'));
    // Each line is prepended, so from the top the entry reads SndAsc, SndHex, PLC heading,
    // description: the reverse of the calls.
    log->prepend(QStringLiteral("SndAsc:") + BytesAsAnsiChars(out.frame) + QLatin1Char('\n'));
}

void LogReceivedBatch(PanelHost& f, int limit, const ReplyView& view, size_t count)
{
    auto* log = f.control<RichLog>(QStringLiteral("RichTextBox1"));
    auto* counter = f.control<QLabel>(QStringLiteral("Label45"));
    if (!log || !counter)
        return;
    // The limit is checked before this batch, as on the send side.
    if (log->length() > limit) {
        log->clear();
        counter->setText(QStringLiteral("0"));
    }
    log->prepend(view.descriptionLine);
    // Decoded values and lamp colours are applied between the description and the hex lines; a
    // lamp that the window lacks is skipped.
    for (const ControlWrite& w : view.writes)
        f.setTextOf(w.control, w.text);
    for (const LampWrite& l : view.lamps)
        if (auto* lamp = f.control<Lamp>(l.lamp))
            lamp->setColour(l.colour);
    log->prepend(view.hexLine);
    // After the prepends the entry reads, from the top, the ASCII line, the hex line, then the
    // description.
    log->prepend(view.ascLine);
    counter->setText(CounterPlus(counter->text(), qsizetype(count)));
}

PlcControls MakePlcControls(QWidget* parent, const QString& check2Caption)
{
    PlcControls c;
    c.Check2 = MakeCheck(parent, "Check2", check2Caption);
    c.Text34 = MakeText(parent, "Text34", QStringLiteral("0"), 6);
    // Pins Text34 to its minimum width so the layout cannot stretch it.
    c.Text34->setMaximumWidth(c.Text34->minimumWidth());
    c.Command3 = MakeButton(parent, "Command3", QStringLiteral("设寄存器映射地址"));
    c.Option3 = MakeOption(parent, "Option3", QStringLiteral("读"));
    c.Option4 = MakeOption(parent, "Option4", QStringLiteral("写"));
    // An exclusive group, owned by the parent, so only one direction can be ticked.
    auto* group = new QButtonGroup(parent);
    group->addButton(c.Option3);
    group->addButton(c.Option4);
    c.Option3->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{c.Option3, c.Option4, c.Text34, c.Command3})
        w->setEnabled(false);
    return c;
}

void ShowPlcControls(PanelHost& f)
{
    const bool on = Ticks(f, "Check2");
    for (const char* name : {"Command3", "Option3", "Option4", "Text34"})
        if (QWidget* w = f.control(QLatin1String(name)))
            w->setEnabled(on);
}

bool SendRegisterBase(PanelHost& f)
{
    // Check2 is unticked first so that this request itself goes out unrendered; PrepareOutgoing
    // reads Check2 at send time.
    auto* check2 = f.control<QCheckBox>(QStringLiteral("Check2"));
    if (check2)
        check2->setChecked(false);
    auto addr = f.OperatingAddress();
    if (!addr) {
        f.NoticeValueDoesNotFit(QStringLiteral("Text23"));
        return false;
    }
    auto base = ToInt32(ReadTypedNumber(f.textOf(QStringLiteral("Text34"))));
    if (!base) {
        f.NoticeValueDoesNotFit(QStringLiteral("Text34"));
        return false;
    }
    // An out-of-range base is only refused, not abandoned, so the result is still true and Check2
    // stays unticked.
    if (*base > 65503) {
        f.dialogs().message(QStringLiteral("偏移地址超出范围,请设置0-65500之间"), f.systemTitle(), MsgButtons::Ok);
        return true;
    }
    // Address, 0x3F, byte count 4, then four placeholder bytes for the base; for example base 100
    // to address 1 gives 01 3F 04 00 00 00 64.
    Bytes req{*addr, 0x3F, 4, 0, 0, 0, 0};
    PutInt32BE(req, 3, *base);
    const Bytes frame = FrameRequest(req, f.textOf(QStringLiteral("Combo7")));
    // Framed by Combo7 with the list tail only; whether it was refused or sent does not change the
    // result.
    f.DispatchBuiltFrame(frame, req, ListTail);
    // Check2 is ticked again whatever became of the frame.
    if (check2)
        check2->setChecked(true);
    return true;
}

} // namespace koriva
