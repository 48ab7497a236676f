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
    // The framing selector asks for ASCII frames: a batch that does not begin
    // with ":" is then the tail of a frame split over two arrivals.
    bool asciiFraming = false;
};

// The legend of the motion lamps for a standing or a moving motor.
QString MotionLegend(bool standing, Language language);

// Decodes one batch exactly as handed over (the caller has already limited it
// to the bytes it really holds); the dumps always show the raw bytes.
// - A batch that begins with ":" is text: each complete frame in it (":",
//   pairs of hex digits, CR LF) is dispatched on the function code it carries,
//   its values read at the same positions as in RTU, its LRC not checked (as
//   the CRC of an RTU reply is not). An incomplete frame, an odd number of
//   digits or a character that is no hex digit adds nothing; the characters
//   are never read as reply bytes.
// - Any other batch is read by its raw bytes, byte 1 being the function code
//   (fewer than 3 bytes: dumps only), unless `asciiFraming` is set: then it is
//   the tail of a split text frame and gets the dumps only.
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
