#pragma once
// The drive command set: every function code with its name, request data,
// reply layout, minimum reply length and the two description texts (the send
// log's and the receive log's differ for several codes), plus the code tables
// that request fields use.
#include "common/bytes.h"
#include "common/language.h"
#include "protocol/request.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace koriva {

// How the console reads a reply of a code.
enum class ReplyKind {
    NotDecoded,     // only the raw dumps
    LogOnly,        // description line only
    Address,        // byte 0 -> description value and Text7
    BaudRate,       // byte 3 = BaudRateCode -> description and Combo6 (needs byte 3)
    U32At3,         // unsigned 32-bit at byte 3
    S32At3,         // signed 32-bit at byte 3
    U8At3,          // byte 3
    RpmAt3,         // unsigned 32-bit at 3, hundredths of r/min, rounded half to even
    U32At4,         // unsigned 32-bit at byte 4 (after the pattern byte)
    MotionState,    // lamps Shape1..Shape4 from bytes 3..6
    Inputs,         // lamps Shape5..Shape9 from bytes 3..7
    IoReplaceRead,  // bytes 4 .. count-3 as a HexLine into Text31
};

struct CommandInfo {
    uint8_t code;
    const char* name;         // e.g. "CmdQueryAddress"
    int dataLength;           // N of the request; -1 when it varies
    const char* requestData;  // what the console puts into the request
    const char* sentBy;       // sending controls, "" for none
    const char* sendText;     // send-log description, nullptr for none
    const char* replyText;    // receive-log description, nullptr when not described
    const char* replyTextEn;  // the same in the English editions
    ReplyKind reply;
    int minReplyBytes;        // value used only with at least this many bytes (0: no minimum)
    const char* control;      // control the decoded value goes to, nullptr for none
};

std::span<const CommandInfo> CommandTable();
const CommandInfo* FindCommand(uint8_t code);   // nullptr when the console has no row

// Send-log description of a code ("" when it has none).
QString RequestDescription(uint8_t code);
// Receive-log description of a code in a language ("" when it has none); for
// the baud-rate query the text that stands before the rate.
QString ReplyDescription(const CommandInfo& command, Language language);

// BaudRateCode 1..13 <-> rate in bit/s.
int BaudRateOfCode(int code);                 // 0 for a code outside 1..13
const QStringList& BaudRateTexts();           // the 13 rates, code order
// The rates "改波特率" offers, "2400" to "57600" (codes 4 to 11).
const QStringList& SetBaudRateTexts();
// BaudRateCode 4..11 for "2400".."57600", compared exactly; else 0 (which
// "改波特率" refuses to send).
uint8_t SetBaudRateCode(const QString& combo6Text);
// CanBaudRateCode 1..18 for "1M".."5K", compared exactly; else 0.
uint8_t CanBaudRateCode(const QString& text);
const QStringList& CanBaudRateTexts();
// The identity buttons every drive answers alike: handshake (Command12),
// query address (Command13, to address 00), set address from Text7
// (Command14), query baud rate (Command15), set baud rate from Combo6
// (Command16).
const std::vector<RequestRow>& DeviceIdentityRows();

// The power-loss modes of Combo1, list order: "掉电不保存", "掉电保存上电不运行",
// "掉电保存,上电运行" (ASCII comma); in English "Power off not saved",
// "Power off saved,power on no run", "Power off saved,power on run". Each
// mode sends the same bytes in both languages.
const QStringList& PowerLossModeTexts(Language language = Language::Chinese);
// The save byte and the run byte of a mode text of that language, compared
// exactly; nullopt for a text that is none of its modes.
std::optional<std::pair<uint8_t, uint8_t>> PowerLossModeBytes(const QString& text, Language language = Language::Chinese);
// The data bytes of a CmdCanSend request: the hex text of Text33 read as
// typed hex text is (ParseHexText), cut to the first five bytes.
constexpr size_t kCanSendMaxBytes = 5;
Bytes CanSendData(const QString& hexText);
// Five characters IN5..IN1, "1" sets the bit, anything else or missing is 0.
uint8_t InputPattern(const QString& text);

} // namespace koriva
