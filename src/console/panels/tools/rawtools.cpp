/*
 * Lays out the raw-frame and checksum tools in the given area as RawToolsStyle asks, registers
 * each tool with the host as a named handler, and connects each of their buttons that the host can
 * find to a run by name. The three hex senders share sendHex: it parses Text1, frames the bytes as
 * typed, as RTU or as ASCII, and writes the frame to List1 when the host's AddToListFlag is set.
 * It clears the flag whenever it records or finds Text1 empty, and then hands the frame to
 * SendComm. The CRC tools write the checksum of Text1 into Text2 and Text3, and the H/L tool swaps
 * what the L/H tool wrote.
 */
#include "console/panels/tools/rawtools.h"
#include "common/checksum.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "console/panels/tools/addtolist.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "protocol/request.h"
#include "platform/dialogs.h"
#include "platform/richlog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace koriva {

namespace {


// A tool button and its ">" neighbour side by side.
QHBoxLayout* WithAddButton(QPushButton* tool, QPushButton* add)
{
    // The tool gets stretch 1 and the ">" none, so the ">" keeps its own width and the tool fills
    // the rest of the cell.
    auto* h = new QHBoxLayout;
    h->setSpacing(1);
    h->addWidget(tool, 1);
    h->addWidget(add);
    return h;
}

} // namespace

// Must be built after the other panels: WireAddToListButtons at the end looks up every ">" button
// of the window by name.
RawTools::RawTools(PanelHost& f, QWidget* area, const RawToolsStyle& style) : QObject(area), f_(f), style_(style)
{
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);

    // With one shared caption, Label4 carries the host's caption over both boxes. With a caption
    // per box, it gets fixed text and Label3 is created as well.
    Label4 = MakeLabel(area, "Label4", style_.captionPerBox ? QStringLiteral("字符串：") : f_.caption("Label4"));
    if (style_.captionPerBox)
        Label3 = MakeLabel(area, "Label3", QStringLiteral("16进制："));
    Text5 = MakeText(area, "Text5", QString(), 8);
    Text1 = MakeText(area, "Text1", QString(), 14);
    Text2 = MakeText(area, "Text2", QString(), 3);
    Text3 = MakeText(area, "Text3", QString(), 3);
    Text5->setToolTip(f_.texts().tip(QStringLiteral("Text5")));
    Text1->setToolTip(f_.texts().tip(QStringLiteral("Text1")));

    auto button = [this, area](const char* name) { return MakeButton(area, name, f_.caption(name)); };
    auto* cmd1 = button("Command1");
    auto* cmd11 = button("Command11");
    auto* cmd10 = button("Command10");
    auto* cmd37 = button("Command37");
    auto* cmd8 = MakeButton(area, "Command8", QStringLiteral("CRC-L/H"));
    auto* cmd2 = MakeButton(area, "Command2", QStringLiteral("CRC-H/L"));
    auto* cmd5 = button("Command5");
    QPushButton* cmd36 = nullptr;
    QPushButton* cmd6 = nullptr;
    // When the window makes its own clear buttons, cmd36 and cmd6 stay null. Row 4 is then left
    // out, and the handler loop finds the window's buttons by name instead.
    if (style_.clearButtonsHere) {
        cmd36 = style_.clearReceiveCaption ? MakeButton(area, "Command36", QString::fromUtf8(style_.clearReceiveCaption))
                                           : button("Command36");
        cmd6 = style_.clearSendCaption ? MakeButton(area, "Command6", QString::fromUtf8(style_.clearSendCaption))
                                       : button("Command6");
    }
    // A ">" button beside a hex sender, where the window has a command list.
    auto withAdd = [&](QPushButton* tool, const char* addName) -> QLayoutItem* {
        // Both branches return a QLayoutItem, so the grid can place a wrapped button and a bare
        // one with the same addItem call.
        if (!style_.addToListButtons) {
            return new QWidgetItem(tool);
        }
        // The same in every edition.
        auto* add = MakeSmallButton(area, addName, QStringLiteral(">"), QStringLiteral("添加高级命令"));
        return WithAddButton(tool, add);
    };
    auto* crc = new QHBoxLayout;
    crc->setSpacing(3);
    crc->addWidget(Text2);
    crc->addWidget(Text3);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(3);
    if (style_.captionPerBox) {
        // Each box behind its caption, the buttons in rows below.
        g->addWidget(Label4, 0, 0);
        g->addWidget(Text5, 0, 1, 1, 3);
        g->addWidget(Label3, 1, 0);
        g->addWidget(Text1, 1, 1, 1, 3);
        g->addWidget(cmd37, 2, 0);
        g->addWidget(cmd5, 2, 1);
        g->addItem(withAdd(cmd1, "Command79"), 2, 2);
        g->addItem(withAdd(cmd11, "Command80"), 2, 3);
        g->addWidget(cmd8, 3, 0);
        g->addWidget(cmd2, 3, 1);
        g->addLayout(crc, 3, 2);
        g->addItem(withAdd(cmd10, "Command77"), 3, 3);
        if (cmd36) {
            g->addWidget(cmd6, 4, 0);
            g->addWidget(cmd36, 4, 1);
        }
        for (int c = 0; c < 4; ++c)
            g->setColumnStretch(c, 1);
        v->addLayout(g);
    } else {
        // Text entry: the plain text on the left, the hex text on the right.
        // The label's blanks place its second word over the hex box.
        v->addWidget(Label4);
        auto* entries = new QHBoxLayout;
        entries->setSpacing(3);
        // Chopping off as many characters as the second word has leaves the part of the caption
        // that stands before that word.
        const QString overText5 = Label4->text().chopped(SplitAtWidestGap(Label4->text()).second.size());
        // Subtracting the spacing lets Text1 start under the second word. The 60 px floor keeps
        // the box usable when the caption is short or has no gap.
        Text5->setFixedWidth(std::max(Label4->fontMetrics().horizontalAdvance(overText5) - entries->spacing(), 60));
        entries->addWidget(Text5);
        entries->addWidget(Text1, 1);
        v->addLayout(entries);

        g->addWidget(cmd37, 0, 0);
        g->addItem(withAdd(cmd1, "Command79"), 0, 1);
        g->addWidget(cmd5, 1, 0);
        g->addItem(withAdd(cmd11, "Command80"), 1, 1);
        g->addWidget(cmd8, 2, 0);
        g->addItem(withAdd(cmd10, "Command77"), 2, 1);
        g->addWidget(cmd2, 3, 0);
        g->addLayout(crc, 3, 1);
        if (cmd36) {
            g->addWidget(cmd6, 4, 0);
            g->addWidget(cmd36, 4, 1);
        }
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
        v->addLayout(g);
    }
    v->addStretch(1);

    struct Handler {
        const char* name;
        std::function<bool()> run;
    };
    // The void tools are wrapped to return true, so all nine fit the host's bool() handler type.
    const Handler handlers[] = {
        {"Command1", [this] { return Command1_Click(); }},
        {"Command11", [this] { return Command11_Click(); }},
        {"Command10", [this] { return Command10_Click(); }},
        {"Command37", [this] { return Command37_Click(); }},
        {"Command8", [this] { return Command8_Click(); }},
        {"Command2", [this] { return Command2_Click(); }},
        {"Command5", [this] { Command5_Click(); return true; }},
        {"Command36", [this] { Command36_Click(); return true; }},
        {"Command6", [this] { Command6_Click(); return true; }},
    };
    for (const Handler& h : handlers) {
        const QString name = QLatin1String(h.name);
        // All nine are registered even when the clear buttons are not here. A click goes through
        // RunButton, so it takes the same path as a run by name.
        f_.RegisterHandler(name, h.run);
        // The clear buttons may stand beside the logs, outside the area.
        if (auto* b = f_.control<QPushButton>(name))
            connect(b, &QPushButton::clicked, this, [this, name] { f_.RunButton(name); });
    }

    // The panels are built by now: every ">" button of the window can be wired.
    if (style_.addToListButtons)
        WireAddToListButtons(f_);
}

void RawTools::addListLine(const QString& line)
{
    // List1 is found by name, so a window without a command list simply records nothing.
    if (auto* list = f_.control<QListWidget>(QStringLiteral("List1")))
        list->addItem(line);
}

bool RawTools::sendHex(HexFraming framing)
{
    // PlcOff is selected before the emptiness check, so it is selected even when nothing is sent.
    f_.SelectOption(Opt::PlcOff);
    if (Text1->text().isEmpty()) {
        // Nothing typed, nothing sent: a flag set by ">" must not record the
        // next unrelated request in its place.
        f_.AddToListFlag = 0;
        return true;
    }
    const Bytes request = ParseHexText(Text1->text());
    // The text is non-empty but gives no bytes. Returning false lets RunAddToList clear the flag.
    if (request.empty()) {
        f_.dialogs().message(f_.message(Msg::HexEmptyNotSent), f_.systemTitle(), MsgButtons::Ok);
        return false;
    }
    Bytes frame;
    switch (framing) {
    case HexFraming::AsTyped:
        frame = request;
        break;
    case HexFraming::Rtu:
        frame = RtuFrame(request);
        break;
    case HexFraming::Ascii:
        frame = AsciiFrame(request);
        break;
    }
    // The list gets the framed bytes rather than the typed ones, so replaying the line sends the
    // same frame.
    if (f_.AddToListFlag) {
        f_.AddToListFlag = 0;
        addListLine(FormatHexLine(frame));
    }
    // The result of SendComm is not passed on: this returns false only for hex text that gives no
    // bytes.
    f_.SendComm(frame);
    return true;
}

bool RawTools::Command1_Click()
{
    return sendHex(HexFraming::AsTyped);
}

bool RawTools::Command11_Click()
{
    return sendHex(HexFraming::Rtu);
}

bool RawTools::Command10_Click()
{
    return sendHex(HexFraming::Ascii);
}

bool RawTools::Command37_Click()
{
    const QString text = Text5->text();
    f_.SelectOption(Opt::PlcOff);
    if (text.isEmpty())
        return true;
    // The text is written to the list before the double-byte check, so a text refused below is
    // still recorded.
    if (f_.AddToListFlag) {
        f_.AddToListFlag = 0;
        addListLine(text);
    }
    // Name the character and its bytes: a letter such as "é" is two bytes in
    // the code page too, which the user may not expect.
    if (const std::optional<CodePageChar> wide = FirstDoubleByteChar(text)) {
        f_.dialogs().message(
            f_.message(Msg::StringNotSingleByte).arg(wide->character, FormatHexLine(ToBytes(wide->code)).trimmed()),
            f_.systemTitle(), MsgButtons::Ok);
        return false;
    }
    // When SingleByteChars gives nothing, nothing is sent, yet the tool still reports true.
    if (const std::optional<Bytes> bytes = SingleByteChars(text))
        f_.SendComm(*bytes);
    return true;
}

bool RawTools::Command8_Click()
{
    const Bytes bytes = ParseHexText(Text1->text());
    // Emptiness is judged on the parsed bytes, so text that yields no hex bytes is treated like an
    // empty box.
    if (bytes.empty() && style_.emptyChecksumClears) {
        Text2->clear();
        Text3->clear();
        return true;
    }
    if (bytes.empty()) {
        f_.dialogs().message(f_.message(Msg::HexEmptyNoCrc), f_.systemTitle(), MsgButtons::Ok);
        return false;
    }
    // The four hex digits are split in two, low byte first. For example, "A1B2" puts "A1" into
    // Text2 and "B2" into Text3.
    const QString digits = CalcCrc16(bytes).text();   // low byte first
    Text2->setText(digits.left(2));
    Text3->setText(digits.mid(2, 2));
    return true;
}

bool RawTools::Command2_Click()
{
    // When L/H fails, the boxes are left as they were. When it cleared both boxes, the swap below
    // exchanges two empty strings.
    if (!Command8_Click())
        return false;
    const QString low = Text2->text();
    Text2->setText(Text3->text());
    Text3->setText(low);
    return true;
}

void RawTools::Command5_Click()
{
    // Only converts Text5 into Text1; nothing is sent.
    Text1->setText(StrToHexText(Text5->text()));
}

void RawTools::Command36_Click()
{
    // The log is looked up by name because it may stand beside the logs, outside this area.
    // Label45 is its byte counter and is reset to "0".
    if (auto* log = f_.control<RichLog>(QStringLiteral("RichTextBox1")))
        log->clear();
    f_.setTextOf(QStringLiteral("Label45"), QStringLiteral("0"));
}

void RawTools::Command6_Click()
{
    // Same as for the receive log: RichTextBox2 is cleared and its counter, Label44, is reset to
    // "0".
    if (auto* log = f_.control<RichLog>(QStringLiteral("RichTextBox2")))
        log->clear();
    f_.setTextOf(QStringLiteral("Label44"), QStringLiteral("0"));
}

} // namespace koriva
