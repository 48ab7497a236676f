#pragma once
// Reply decoding: what one received batch asks the window to show.
#include "common/bytes.h"
#include "common/language.h"
#include <QString>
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
    QString descriptionLine;   // description (+ value) + LF + CR; empty when none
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

// The legend of the motion lamps for a standing or a moving motor.
QString MotionLegend(bool standing, Language language);

// Decodes one batch exactly as handed over (the caller has already limited it
// to the bytes it really holds). Fewer than 3 bytes: dumps only. A batch that
// is one well-formed ASCII frame (":" hex pairs, correct LRC, CR LF) is
// dispatched on the function code inside it, its values read at the same
// positions as in RTU; the dumps always show the raw bytes.
ReplyView DecodeReply(ByteView batch, const DecoderOptions& options = {});

// The bytes carried by a well-formed ASCII frame: address, code, length,
// data and the LRC byte last (the LRC checked); empty when the bytes are not
// exactly one such frame (":" + pairs of hex digits + CR LF).
Bytes DecodeAsciiFrame(ByteView frame);

} // namespace koriva
