#pragma once
// What one batch of received bytes from the DC motor drive asks the window
// to show: description lines keyed on the reply's function code, the alarm,
// motion and PS1..PS5 lamps of the two status replies, and the dump lines.
#include "protocol/replydecoder.h"

namespace koriva::dcdrive {

// Each reply of the batch (ForEachReply: every complete text frame, or a
// binary batch of three or more bytes) is decoded by its function code,
// whatever the framing selector holds; text that is not complete frames
// shows as its dump lines only. A reply too short for its value (a baud-rate
// reply without byte 3) shows no description; a status reply too short for
// its lamps keeps them.
ReplyView DecodeDcReply(ByteView batch);

// The lamps' colours: the alarm and motion lamps are in the window-text
// colour for 00, red otherwise; a PS lamp for 01, red otherwise.
uint32_t AlarmOrMotionLamp(uint8_t value);
uint32_t PsInputLamp(uint8_t value);

} // namespace koriva::dcdrive
