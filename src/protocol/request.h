#pragma once
// Request buttons as data: one row says which option a button selects, which
// code it sends, where the address and each data field come from and which
// dispatch tails it has. One generic handler runs every row.
#include "common/bytes.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace koriva {

// The PLC direction option a button selects before it reads any box.
enum class Opt {
    Read,     // Option3 "读"
    Write,    // Option4 "写"
    Keep,     // neither: the last selection stands
    PlcOff,   // untick Check2 (the PLC register mapping off)
};

enum class AddrFrom { Text23, Zero };

enum class FieldKind {
    U8,          // one byte from a box, decimal (or "&H...")
    U8Hex,       // one byte from a box read as hexadecimal ("&H" put in front)
    I32,         // four bytes, big-endian two's complement
    Dir24,       // direction byte from `source2`, then a count 0..16777215 from `source` in three bytes
    Const,       // a constant byte
    Coded,       // the code `codeOf` gives the text (a rate, a mode); no code: the value does not fit
    Pattern,     // InputPattern of a five-character text
    Ticked,      // 01 when the check box is ticked, else 00
};

// The code of a list item's text; nullopt when the text is none of the items.
using CodeOf = std::optional<uint8_t> (*)(const QString& text);

struct Field {
    FieldKind kind;
    const char* source = nullptr;   // control whose text is read
    const char* source2 = nullptr;  // Dir24: the direction box
    uint8_t value = 0;              // Const
    CodeOf codeOf = nullptr;        // Coded
};

inline Field U8(const char* box) { return {FieldKind::U8, box}; }
inline Field U8Hex(const char* box) { return {FieldKind::U8Hex, box}; }
inline Field I32(const char* box) { return {FieldKind::I32, box}; }
inline Field Dir24(const char* directionBox, const char* valueBox) { return {FieldKind::Dir24, valueBox, directionBox}; }
inline Field Const(uint8_t v) { return {FieldKind::Const, nullptr, nullptr, v}; }
inline Field Coded(const char* box, CodeOf codeOf) { return {FieldKind::Coded, box, nullptr, 0, codeOf}; }
// The rate texts "改波特率" can set, and the CAN bit rates: any other text is refused.
std::optional<uint8_t> SetBaudRateChoice(const QString& text);
std::optional<uint8_t> CanBaudRateChoice(const QString& text);
inline Field SetBaudRate(const char* box) { return Coded(box, SetBaudRateChoice); }
inline Field CanBaudRate(const char* box) { return Coded(box, CanBaudRateChoice); }
// The two bytes of a power-loss mode text (save, then run): any text that is
// none of the modes is refused.
std::optional<uint8_t> PowerLossSaveChoice(const QString& text);
std::optional<uint8_t> PowerLossRunChoice(const QString& text);
inline Field PowerLossSave(const char* box) { return Coded(box, PowerLossSaveChoice); }
inline Field PowerLossRun(const char* box) { return Coded(box, PowerLossRunChoice); }
inline Field Pattern(const char* box) { return {FieldKind::Pattern, box}; }
inline Field Ticked(const char* checkBox) { return {FieldKind::Ticked, checkBox}; }

enum Tail : unsigned {
    SendOnly = 0,
    ListTail = 1,      // AddToListFlag: add the framed request to List1, still send
    CaptureTail = 2,   // IoReplaceFlag: write code..data into Text31, send nothing
};

enum class Framing { ByCombo7, AlwaysRtu };

struct RequestRow {
    const char* button;        // the control whose Click runs the row
    Opt option;
    uint8_t code;
    AddrFrom addr;
    std::vector<Field> fields;
    unsigned tails;
    Framing framing = Framing::ByCombo7;
};

// Reads the text of a control by name.
using TextOf = std::function<QString(const char* control)>;
// Whether the check box of that name is ticked.
using IsTicked = std::function<bool(const char* control)>;

struct BuiltRequest {
    Bytes request;                     // empty when abandoned
    QString failedControl;             // the box whose value did not fit
    bool ok() const { return failedControl.isEmpty(); }
};

// Address, code, length and the fields in order; abandons at the first value
// that does not fit its field. A row without Ticked fields needs no isTicked.
BuiltRequest BuildRequest(const RequestRow& row, const TextOf& textOf, const IsTicked& isTicked = {});

bool IsRtuFramingText(const QString& combo7Text);   // exactly "Modbus RTU"
Bytes RtuFrame(ByteView request);                   // request, CrcLo, CrcHi
Bytes AsciiFrame(ByteView request);                 // ":" hex pairs, LRC pair, CR LF
Bytes FrameRequest(ByteView request, const QString& combo7Text);

} // namespace koriva
