#pragma once
// PLC register mapping: a drive request rendered as the standard Modbus
// register access at RegisterMapBase + function code (read: function 03,
// write: function 10 hex), always RTU-framed.
#include "common/bytes.h"
#include <QString>
#include <optional>

namespace koriva {

enum class PlcDirection { Read, Write };

// Why a request has no rendering.
enum class PlcRefusal { None, BadAsciiFrame, FrameTooShort, RegisterOutOfRange, TooMuchData };

struct PlcRendering {
    Bytes frame;                            // empty when the request has no rendering
    PlcRefusal refusal = PlcRefusal::None;  // why not, for the notice
    bool ok() const { return refusal == PlcRefusal::None; }
};

// `frame` as handed to SendComm (RTU, or a well-formed ASCII frame, which is
// decoded back to its request first); `baseText` the text of Text34.
// Refused: a frame too short for address, code and length, an ASCII frame
// that is not well formed, a write of more than 20 data bytes, a register
// number outside 0..65535.
PlcRendering PlcRender(const Bytes& frame, PlcDirection direction, const QString& baseText);

// The 13 codes that a register read asks two registers for.
bool PlcReadsTwoRegisters(uint8_t code);

} // namespace koriva
