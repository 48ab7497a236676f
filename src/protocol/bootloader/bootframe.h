#pragma once
// Request texts of the drive's boot loader: ":" + command letter + body bytes
// as upper-case hex + CRC-16 (low byte, then high byte, as hex) + ";". The
// CRC covers the body bytes themselves, not their hex text. The characters
// go out as single bytes, with no line end.
#include "common/bytes.h"
#include <QByteArray>
#include <QString>

namespace koriva::boot {

// The link test (also the update-mode poll): the one request without body.
inline constexpr char kLinkTestFrame[] = ":U;";

// Command letters of the requests and of the download lines.
inline constexpr char kLetterW = 'W';
inline constexpr char kLetterO = 'O';

// Data bytes one download line carries at most, and the most lines a
// download may have (the block number is a positive 16-bit count).
inline constexpr int kMaxBlockData = 128;
inline constexpr int kMaxBlocks = 32767;

// Any request: ":" letter, the body as hex, its CRC, ";".
QByteArray BootFrame(char letter, ByteView body);

// Erase requests: body 00 00 01 02 (flash) and 00 00 01 01 (data area).
QByteArray EraseFlashFrame();   // ":K000001028075;"
QByteArray EraseDataFrame();    // ":K00000101C074;"

// The announcement of a download of `lineCount` lines (0..65535): body
// 00 00 02, count high byte, count low byte; 17 characters.
QByteArray AnnounceFrame(char letter, int lineCount);

// One download line: body block number (high, low), N, the N data bytes
// (N at most 128). 13 + 2N characters.
QString BlockLine(char letter, int blockNumber, ByteView data);

// Upper-case hex digits of the bytes, two per byte, nothing between.
void AppendHexDigits(QByteArray& out, ByteView bytes);

} // namespace koriva::boot
