#include "console/panels/motion/motionpanel.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "platform/panelwidgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace koriva {

namespace {

// The same in every edition.
const QString kAddToList = QStringLiteral("加入高级命令");
const QString kCaptureTip = QStringLiteral("添加IO取代命令");

constexpr int kLeastRoom = 80;            // pixels a button's caption has at least before it wraps
constexpr int32_t kRpmLimit = 2000;       // r/min; above it the box is set back to the limit
constexpr size_t kMaxStoredCommand = 254; // the count byte holds the pattern byte and the command

QStringList InputPatternTexts()
{
    QStringList out;
    for (int v = 1; v <= 31; ++v)
        out << QString::number(v, 2).rightJustified(5, QLatin1Char('0'));
    return out;
}

} // namespace

const std::vector<RequestRow>& MotionPanel::Rows()
{
    constexpr unsigned kBoth = ListTail | CaptureTail;
    static const std::vector<RequestRow> rows = {
        // Moves and runs.
        {"Command18", Opt::Write, 0x31, AddrFrom::Text23, {I32("Text8")}, kBoth},                 // pulses, signed
        {"Command74", Opt::Write, 0x50, AddrFrom::Text23, {I32("Text8")}, kBoth},                 // absolute position
        {"Command19", Opt::Write, 0x32, AddrFrom::Text23, {Dir24("Combo3", "Text9")}, kBoth},     // direction + pulses
        {"Command20", Opt::Write, 0x33, AddrFrom::Text23, {I32("Text10")}, kBoth},                // speed, signed
        {"Command21", Opt::Write, 0x34, AddrFrom::Text23, {Dir24("Combo4", "Text11")}, kBoth},    // direction + speed
        {"Command65", Opt::Write, 0x35, AddrFrom::Text23, {I32("Text30")}, kBoth},                // change speed
        // Stops keep whichever option was selected last.
        {"Command22", Opt::Keep, 0x3D, AddrFrom::Text23, {}, kBoth},                              // decelerate
        {"Command23", Opt::Keep, 0x3C, AddrFrom::Text23, {}, kBoth},                              // at once
        // Homing: the direction box is read as hexadecimal.
        {"Command76", Opt::Write, 0x3E, AddrFrom::Text23, {U8Hex("Combo5")}, kBoth},
        {"Command7", Opt::Write, 0x4E, AddrFrom::Text23, {U8Hex("Combo5")}, kBoth},
        {"Command75", Opt::Write, 0x4F, AddrFrom::Text23, {U8Hex("Combo5")}, kBoth},
        // Speed-change factor.
        {"Command91", Opt::Keep, 0x44, AddrFrom::Text23, {I32("Text32")}, kBoth},
        {"Command92", Opt::Read, 0x45, AddrFrom::Text23, {}, CaptureTail},
        {"Command93", Opt::Read, 0x46, AddrFrom::Text23, {}, CaptureTail},
        // IO substitution: read back the stored command, set its maximum speed.
        {"Command88", Opt::PlcOff, 0x41, AddrFrom::Text23, {Pattern("Combo8")}, SendOnly},
        {"Command120", Opt::Write, 0x70, AddrFrom::Text23, {Pattern("Combo8"), I32("Text43")}, ListTail},
    };
    return rows;
}

const std::vector<CaptureButton>& MotionPanel::CaptureButtons()
{
    static const std::vector<CaptureButton> table = {
        {"Command82", "Command18"}, {"Command83", "Command19"}, {"Command84", "Command20"},
        {"Command85", "Command21"}, {"Command86", "Command7"},  {"Command87", "Command65"},
        {"Command89", "Command22"}, {"Command90", "Command23"}, {"Command97", "Command92"},
        {"Command98", "Command93"},
    };
    return table;
}

MotionPanel::MotionPanel(PanelHost& f, QWidget* area) : QObject(area), f_(f)
{
    buildLayout(area);

    f_.RegisterRows(Rows());
    f_.RegisterHandler(QStringLiteral("Command34"), [this] { return Command34_Click(); });
    f_.RegisterHandler(QStringLiteral("Command81"), [this] { return Command81_Click(); });
    f_.ConnectButton(QStringLiteral("Command34"));
    f_.ConnectButton(QStringLiteral("Command81"));

    for (const CaptureButton& c : CaptureButtons()) {
        const QString button = QLatin1String(c.button);
        const QString target = QLatin1String(c.target);
        f_.RegisterHandler(button, [this, target] { return Capture(target); });
        f_.ConnectButton(button);
    }
}

void MotionPanel::buildLayout(QWidget* area)
{
    auto* g = new QGridLayout(area);
    g->setContentsMargins(4, 2, 4, 4);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(3);

    auto caption = [this](const char* name) { return f_.caption(name); };
    auto button = [this, area, &caption](const char* name) {
        return MakeFitButton(area, name, caption(name), QString(), f_.captionRoom(area, name, kLeastRoom));
    };
    auto text = [area](const char* name, const char* initial, int chars) {
        return MakeFixedText(area, name, QString::fromUtf8(initial), chars);
    };
    auto direction = [area](const char* name) { return MakeDirectionCombo(area, name); };
    auto capture = [area](const char* name) { return MakeSmallButton(area, name, QStringLiteral("↓"), kCaptureTip); };
    auto addToList = [area](const char* name) { return MakeSmallButton(area, name, QStringLiteral(">"), kAddToList); };
    auto hbox = [] {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(3);
        return h;
    };

    // Columns of the move rows: 0 caption, 1 value, 2 "绝对位置", 3 "↓",
    // 4 the motion button, 5 ">", 6 the stop buttons, 7 their ">" and "↓".
    enum { kCaption, kValue, kAbs, kCapture, kRun, kAdd, kStop, kStopSide };

    // Row 1: move by a signed pulse count, or to an absolute position.
    g->addWidget(MakeLabel(area, "Label20", caption("Label20")), 0, kCaption);
    g->addWidget(text("Text8", "10000", 5), 0, kValue);
    g->addWidget(button("Command74"), 0, kAbs);
    g->addWidget(capture("Command82"), 0, kCapture);
    g->addWidget(button("Command18"), 0, kRun);
    g->addWidget(addToList("Command38"), 0, kAdd);

    // Row 2: direction and pulse count.
    auto* label21 = new GapLabel(area, "Label21", caption("Label21"));
    label21->embed({direction("Combo3")});
    g->addWidget(label21, 1, kCaption);
    g->addWidget(text("Text9", "1000", 5), 1, kValue);
    g->addWidget(capture("Command83"), 1, kCapture);
    g->addWidget(button("Command19"), 1, kRun);
    g->addWidget(addToList("Command39"), 1, kAdd);

    // Row 3: constant speed, signed.
    g->addWidget(MakeLabel(area, "Label24", caption("Label24")), 2, kCaption);
    g->addWidget(text("Text10", "10000", 5), 2, kValue);
    g->addWidget(capture("Command84"), 2, kCapture);
    g->addWidget(button("Command20"), 2, kRun);
    g->addWidget(addToList("Command40"), 2, kAdd);

    // Row 4: direction, then r/min (its own button) or pulses per second.
    auto* row4 = hbox();
    row4->addWidget(direction("Combo4"));
    auto* label25 = new GapLabel(area, "Label25", caption("Label25"));
    label25->embed({text("Text41", "500", 4), button("Command34")});
    row4->addWidget(label25);
    row4->addStretch(1);
    // The pulse speed ends the row, under the column of "绝对位置", so that a
    // long caption does not widen the caption column.
    row4->addWidget(text("Text11", "10000", 5));
    g->addLayout(row4, 3, kCaption, 1, 3);
    g->addWidget(capture("Command85"), 3, kCapture);
    g->addWidget(button("Command21"), 3, kRun);
    g->addWidget(addToList("Command41"), 3, kAdd);

    // Row 5: homing; "归零2" stands in the column of the motion buttons.
    auto* row5 = hbox();
    row5->addWidget(MakeLabel(area, "Label37", caption("Label37")));
    row5->addWidget(direction("Combo5"));
    row5->addWidget(button("Command76"));
    row5->addWidget(button("Command75"));
    row5->addStretch(1);
    g->addLayout(row5, 4, kCaption, 1, 3);
    g->addWidget(capture("Command86"), 4, kCapture);
    g->addWidget(button("Command7"), 4, kRun);
    g->addWidget(addToList("Command42"), 4, kAdd);

    // Row 6: change the speed while moving.
    auto* label27 = new GapLabel(area, "Label27", caption("Label27"));
    label27->embed({text("Text30", "10000", 5)});
    g->addWidget(label27, 5, kCaption, 1, 3);
    g->addWidget(capture("Command87"), 5, kCapture);
    g->addWidget(button("Command65"), 5, kRun);
    g->addWidget(addToList("Command68"), 5, kAdd);

    // The two stop buttons, each as tall as three rows.
    auto stopSide = [&](const char* add, const char* cap) {
        auto* v = new QVBoxLayout;
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(3);
        v->addStretch(1);
        v->addWidget(addToList(add));
        v->addWidget(capture(cap));
        v->addStretch(1);
        return v;
    };
    g->addWidget(new WrapButton(area, "Command22", caption("Command22"), 2), 0, kStop, 3, 1);
    g->addLayout(stopSide("Command44", "Command89"), 0, kStopSide, 3, 1);
    g->addWidget(new WrapButton(area, "Command23", caption("Command23"), 2), 3, kStop, 3, 1);
    g->addLayout(stopSide("Command45", "Command90"), 3, kStopSide, 3, 1);

    // Speed-change factor.
    auto* factor = hbox();
    factor->addWidget(button("Command91"));
    factor->addWidget(text("Text32", "500", 5));
    factor->addWidget(button("Command92"));
    factor->addWidget(capture("Command97"));
    factor->addWidget(button("Command93"));
    factor->addWidget(capture("Command98"));
    factor->addStretch(1);
    g->addLayout(factor, 6, 0, 1, 8);

    // IO substitution: pattern, stored command, read back, download.
    auto* ioLabel = MakeLabel(area, "Label61", caption("Label61"));
    auto* combo8 = MakeCombo(area, "Combo8", InputPatternTexts(), QStringLiteral("00001"), true, 0);
    FixWidthChars(combo8, 5);
    auto* patternHeading = new GapLabel(area, "Label64", caption("Label64"));
    patternHeading->anchorColumns({ioLabel, combo8});
    g->addWidget(patternHeading, 7, 0, 1, 8);

    auto* io = hbox();
    io->addWidget(ioLabel);
    io->addWidget(combo8);
    io->addWidget(MakeLabel(area, "Label3", caption("Label3")));
    io->addWidget(MakeText(area, "Text31", QString(), 10), 1);
    io->addWidget(MakeSmallButton(area, "Command88", QStringLiteral("?")));
    auto* download = MakeButton(area, "Command81", caption("Command81"));
    download->setFixedWidth(download->fontMetrics().horizontalAdvance(download->text()) + 10);
    io->addWidget(download);
    g->addLayout(io, 8, 0, 1, 8);

    auto* maxSpeed = hbox();
    maxSpeed->addWidget(MakeLabel(area, "Label2", caption("Label2")));
    maxSpeed->addWidget(text("Text43", "10000", 5));
    maxSpeed->addWidget(button("Command120"));
    maxSpeed->addStretch(1);
    g->addLayout(maxSpeed, 9, 0, 1, 8);

    std::vector<QWidget*> runButtons;
    for (const char* name : {"Command18", "Command19", "Command20", "Command21", "Command7", "Command65"})
        runButtons.push_back(area->findChild<QWidget*>(QLatin1String(name)));
    MatchWidths(runButtons);

    g->setRowStretch(10, 1);
    g->setColumnStretch(8, 1);
}

bool MotionPanel::Command34_Click()
{
    f_.SelectOption(Opt::Write);
    const auto address = f_.OperatingAddress();
    if (!address) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text23"));
        return false;
    }
    const auto typed = ToInt32(ReadTypedNumber(f_.textOf(QStringLiteral("Text41"))));
    if (!typed) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text41"));
        return false;
    }
    int32_t rpm = *typed;
    if (rpm > kRpmLimit) {
        // The limit is shown in the box before anything else is read.
        f_.setTextOf(QStringLiteral("Text41"), QStringLiteral("2000"));
        rpm = kRpmLimit;
    }
    // The drive takes hundredths of r/min in three bytes, the direction
    // apart: a negative speed would go out as a huge one.
    const auto hundredths = ToCount24(double(rpm) * 100);
    if (!hundredths) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text41"));
        return false;
    }
    const auto dir = ToByte(ReadTypedNumber(f_.textOf(QStringLiteral("Combo4"))));
    if (!dir) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Combo4"));
        return false;
    }
    Bytes request{*address, 0x68, 4, *dir, 0, 0, 0};
    PutInt24BE(request, 4, *hundredths);
    return f_.DispatchBuiltFrame(FrameRequest(request, f_.textOf(QStringLiteral("Combo7"))), request, ListTail | CaptureTail);
}

bool MotionPanel::Command81_Click()
{
    f_.SelectOption(Opt::PlcOff);
    const QString commandText = f_.textOf(QStringLiteral("Text31"));
    if (commandText.isEmpty())
        return false;
    const auto address = f_.OperatingAddress();
    if (!address) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text23"));
        return false;
    }
    // Blanks carry no meaning; the digits pair from the left.
    const Bytes command = ParseHexText(commandText);
    if (command.size() > kMaxStoredCommand) {
        f_.NoticeValueDoesNotFit(QStringLiteral("Text31"));
        return false;
    }
    Bytes request{*address, 0x40, uint8_t(1 + command.size()), InputPattern(f_.textOf(QStringLiteral("Combo8")))};
    request.insert(request.end(), command.begin(), command.end());
    return f_.DispatchBuiltFrame(RtuFrame(request), request, ListTail);
}

bool MotionPanel::Capture(const QString& target)
{
    f_.IoReplaceFlag = -1;
    const bool done = f_.RunButton(target);
    if (!done) {
        // Left armed, the capture would swallow the next unrelated request
        // (an emergency stop, say) instead of sending it.
        f_.IoReplaceFlag = 0;
    }
    return done;
}

} // namespace koriva
