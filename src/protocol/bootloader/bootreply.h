#pragma once
// The boot loader's replies as the update tool reads them, and what each one
// asks the tool to do. A reply is ":" + letter + hex pairs (address high,
// address low, length, status, ...) + CRC digits + ";"; only the letter and
// the first four pairs are read. Nothing else is checked: not the colon,
// not the semicolon, not the length byte and not the CRC.
#include "common/bytes.h"
#include <QString>
#include <optional>

namespace koriva::boot {

struct BootReply {
    uint8_t letter = 0;       // the second received byte, undecoded
    int pairs = 0;            // hex pairs decoded: (L - 3) / 2, halves to even, at most 128
    bool hasHeader = false;   // at least three pairs: address and length were there
    uint16_t address = 0;     // pairs 0 and 1, high byte first, unsigned
    uint8_t length = 0;       // pair 2
    uint8_t status = 0;       // pair 3; 0 when the reply has fewer than four pairs
};

// The value of one reply character as a hex digit: "0".."9" and "A".."F" as
// such, a code above 40 hex as the code minus 55, one below 30 hex as itself
// (so "a" counts 42 and is no digit).
int ReplyDigitValue(uint8_t c);

// Decodes a batch of received bytes; nullopt when it has fewer than three
// (such a batch is ignored). A pair worth more than 255 decodes as 0.
std::optional<BootReply> ParseBootReply(ByteView received);

// What a reply asks of the tool.
enum class ReplyAction {
    None,
    RunUserProgram,       // "S": stop the update-mode poll, tell the user
    EnteredUpdateMode,    // "U": stop the update-mode poll, tell the user
    EraseFailure,         // "K" address 0 status 0
    EraseSuccess,         // "K" address 0 status 3
    EraseCheckEmptyError, // "K" address 0, any other status
    AnnouncementAccepted, // "W"/"O" address 0 status 1: send the first line
    BlockAccepted,        // "W"/"O" address 1 or more, status 1: send the next line
    BlockRepeat,          // "W"/"O" address 1 or more, status 0: send the line again
    BlockOtherStatus,     // "W"/"O" address 1 or more, another status: nothing is sent
    AnnouncementOther,    // "W"/"O" address 0, another status: nothing is sent
};

// The action of a parsed reply; None for a reply without its three pairs
// and for letters the tool does not act on ("M", "T", "R", any other).
ReplyAction ActionOf(const BootReply& reply);

// The message a reply action shows; empty when it shows none.
QString ReplyMessage(ReplyAction action);

// The texts of the tool's boxes, as the boot loader's users know them.
namespace text {
inline const char* const kRunUserProgram = "Run user program!";
inline const char* const kEnterUpdateMode = "Enter Update mode,first step Erase flash,second step Download!";
inline const char* const kEraseFailure = "Erase flash failure,please try again!";
inline const char* const kEraseSuccess = "Erase flash success!";
inline const char* const kEraseCheckEmpty = "Erase flash success,but check empty error! please try again!";
inline const char* const kPowerUp = "Please power up!";
inline const char* const kOpenFileToDownload = "Please open the file to download!";
inline const char* const kUpdateFailure = "Update program failure, please reset power and try again !!";
inline const char* const kUpdateSuccess = "Update program success,please reset power!";
inline const char* const kInvalidFileName = "Invalid file name,please re open the file!";
inline const char* const kOverwrite = "Do you want to overwrite the file?";
inline const char* const kSaveFileTitle = "Save file";
} // namespace text

} // namespace koriva::boot
