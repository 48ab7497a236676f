#pragma once
// The steps every window's SendComm and CommRec share, and the PLC register
// mapping controls around them (Check2, Option3/Option4, Text34, Command3).
// A window keeps what is its own: when it may send at all, its transport,
// what it does around a transmission, how it decodes a reply; it hands in
// how long its logs may grow and which description a frame gets.
#include "common/bytes.h"
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;


namespace koriva {

class PanelHost;
struct ReplyView;

struct SendLogRules {
    int limit;                                  // characters; a longer log is emptied with its counter first
    QString (*describe)(const Bytes& frame);    // description of the frame handed over ("" for none)
};

// What goes on the line for a frame handed to SendComm.
struct OutgoingFrame {
    Bytes frame;        // the frame itself, or its PLC rendering
    bool plc = false;   // Check2 ticked: `frame` is the rendering
    QString refusal;    // why the frame has no rendering: nothing is to be logged or sent
    bool ok() const { return refusal.isEmpty(); }
};

// With Check2 ticked the frame's PLC rendering (Option4: a register write,
// else a read) at the base typed in Text34, otherwise the frame unchanged.
OutgoingFrame PrepareOutgoing(PanelHost& f, const Bytes& frame);
// Tells the user that a frame has no PLC rendering and was not sent.
void NoticeRefusedRendering(PanelHost& f, const QString& refusal);
// The send-log entry of one frame, newest on top: the log (RichTextBox2)
// and its counter (Label44) emptied first when the log is longer than the
// limit; the description of the frame handed over; the PLC heading; the
// counter raised by the bytes on the line; their "SndHex:" and "SndAsc:"
// lines.
void LogSentFrame(PanelHost& f, const SendLogRules& rules, const Bytes& handedOver, const OutgoingFrame& out);

// The receive-log entry of one batch of `count` bytes, newest on top: the
// log (RichTextBox1) and its counter (Label45) emptied first when the log is
// longer than `limit`; the description line, the values written into their
// controls, the lamps, the "RecHex:" and "RecAsc:" lines; the counter raised
// by `count`.
void LogReceivedBatch(PanelHost& f, int limit, const ReplyView& view, size_t count);

// The PLC register mapping's controls as a window opens: Check2 (with the
// window's caption) unticked, the base Text34 "0", Command3, and the
// direction options Option3 "读" (selected) and Option4 "写" in one group;
// all but Check2 disabled. The window lays them out and connects Check2.
struct PlcControls {
    QCheckBox* Check2;
    QLineEdit* Text34;
    QPushButton* Command3;
    QRadioButton* Option3;
    QRadioButton* Option4;
};
PlcControls MakePlcControls(QWidget* parent, const QString& check2Caption);

// Check2's click: Command3, Option3, Option4 and Text34 usable only while
// the PLC mapping is on.
void ShowPlcControls(PanelHost& f);
// Command3 "设寄存器映射地址": unticks Check2, sends the register base typed
// in Text34 (3F hex, four bytes, most significant first) to the operating
// address in the drive's own framing, then ticks Check2 again. A base above
// 65503 is refused with the range message (nothing sent); a value that does
// not fit its field abandons the request, which is when the result is false.
bool SendRegisterBase(PanelHost& f);

} // namespace koriva
