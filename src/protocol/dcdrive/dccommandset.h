#pragma once
// The DC motor drive's command set: every code the DC drive setup tool sends
// or decodes, with its name, the button that sends it, the PLC direction the
// button selects, the request data, the send-log and receive-log texts, and
// the byte tables of its list boxes. Codes 20 to 24, 3F, 47 to 4C and 51 hex
// mean what they mean to the console's drives; 25 to 42 hex are the DC
// drive's own, so nothing of the console's command table applies to them.
#include "protocol/request.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

namespace koriva::dcdrive {

// What the receive log shows of a reply with this code.
enum class DcReply {
    None,          // only the dump lines
    Text,          // the description line
    Address,       // the description and byte 0 in decimal with one leading blank
    BaudRateHex,   // the description and byte 3 in upper-case hex, no leading zero
    AlarmMotion,   // the description; lamps Shape1 (alarm) and Shape2 (motion) from bytes 3, 4
    PsInputs,      // the description; lamps Shape5..Shape9 (PS1..PS5) from bytes 3..7
};

struct DcCommandInfo {
    uint8_t code;
    const char* name;        // e.g. "CmdDcMotionMode1"
    const char* sentBy;      // the sending buttons
    Opt option;              // the PLC direction the sending button selects
    int dataLength;          // N; -1 when it varies (4C hex: 0 to 5)
    const char* data;        // what the request carries
    const char* sendText;    // send-log description, nullptr for none
    const char* replyText;   // receive-log description, nullptr for none
    DcReply reply;
};

std::span<const DcCommandInfo> DcCommandTable();
const DcCommandInfo* FindDcCommand(uint8_t code);   // nullptr: not a code of the DC tool

// Send-log description of the frame handed to the send path, keyed on its
// byte 1 ("" for none, and for a frame of fewer than two bytes). An ASCII
// frame's byte 1 is a hex digit's character, which has no description.
QString DcRequestDescription(ByteView frame);

// ---- Byte tables of the list boxes: the whole text compared exactly ----
// Texts that match no item have no code: the request is refused.
std::optional<uint8_t> DcDirectionCode(const QString& text);     // "正方向" 01, "负方向" 02
std::optional<uint8_t> DcPsStopInput(const QString& text);       // "PS1".."PS5" 01..05
std::optional<uint8_t> DcLstarMode(const QString& text);         // Combo11 items 01..04
std::optional<uint8_t> DcRstarMode(const QString& text);         // Combo12 items 01..04
// These always give a code: 00 stands for an unmatched text, which is one of
// their own choices (a normal stop, enable as enable-and-stop, no soft start).
std::optional<uint8_t> DcStopType(const QString& text);          // "普通停止" 00, "减速停止" 01
std::optional<uint8_t> DcEnableInputMode(const QString& text);   // Combo13 items 00, 01
std::optional<uint8_t> DcSoftStartMode(const QString& text);     // Combo14 items 00, 01

// The items of the list boxes, in code order.
const QStringList& DcDirectionTexts();
const QStringList& DcPsStopTexts();
const QStringList& DcStopTypeTexts();
const QStringList& DcLstarModeTexts();
const QStringList& DcRstarModeTexts();
const QStringList& DcEnableModeTexts();
const QStringList& DcSoftStartTexts();

} // namespace koriva::dcdrive
