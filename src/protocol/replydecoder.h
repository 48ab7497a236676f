#pragma once
// Reply decoding: what one received batch asks the window to show.
#include "common/bytes.h"
#include "common/language.h"
#include <QString>
#include <functional>
#include <vector>

namespace koriva {

struct ControlWrite {
    QString control;   // object name: text box, combo box (its text) or label (caption)
    QString text;
};
struct LampWrite {
    QString lamp;      // "Shape1".."Shape9"
    uint32_t colour;   // kWindowTextColour or kRedColour
};

struct ReplyView {
    // Description (+ value) + LF + CR; empty when none. A batch of several
    // text frames has one line per frame, the last frame's on top.
    QString descriptionLine;
    QString hexLine;           // "RecHex:" + HexLine of the raw bytes + LF
    QString ascLine;           // "RecAsc:" + the raw bytes as characters + LF
    std::vector<ControlWrite> writes;
    std::vector<LampWrite> lamps;
};

struct DecoderOptions {
    // Serial editions: the motion-state case also rewrites the legend Label41.
    bool motionLegend = false;
    // The language of the description lines and of the legend.
    Language language = Language::Chinese;
};

// What a received batch is, by one rule for every drive, whatever the
// framing selector holds.
enum class BatchForm {
    TextFrames,   // nothing but complete text frames: ":", pairs of hex digits, CR LF
    TextPieces,   // only characters a text frame holds (":", hex digits, CR, LF),
                  // yet not complete frames: cut short, odd digits, a tail
    Binary,       // anything else: one reply, byte 1 its function code
};

// Hands each reply of a batch to `decode`, in order, and says what the batch
// is: every frame of a TextFrames batch (`textFrame` true: the bytes the
// frame carries, address to its one LRC byte, the LRC not checked); the
// Binary batch itself, as it came (`textFrame` false: the CRC bytes last, if
// it has them); nothing of TextPieces, whose characters are never read as
// reply bytes.
BatchForm ForEachReply(ByteView batch, const std::function<void(ByteView reply, bool textFrame)>& decode);

// The legend of the motion lamps for a standing or a moving motor.
QString MotionLegend(bool standing, Language language);

// Decodes one batch exactly as handed over (the caller has already limited it
// to the bytes it really holds); the dumps always show the raw bytes. Each
// reply of the batch (ForEachReply) is dispatched on its function code, a
// text frame's values read at the same positions as in RTU; a reply of fewer
// than 3 bytes gets the dumps only.
ReplyView DecodeReply(ByteView batch, const DecoderOptions& options = {});

// The frames of a text batch, in order: the bytes each complete frame carries
// (address, code, length, data, LRC byte; nothing is checked but the form).
// Characters outside complete frames are passed over up to the next ":".
std::vector<Bytes> ReadTextFrames(ByteView batch);

// The bytes carried by a well-formed ASCII frame: address, code, length,
// data and the LRC byte last (the LRC checked); empty when the bytes are not
// exactly one such frame (":" + pairs of hex digits + CR LF). For requests,
// which the console frames itself.
Bytes DecodeAsciiFrame(ByteView frame);

} // namespace koriva
