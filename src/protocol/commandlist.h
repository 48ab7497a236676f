#pragma once
// The command list of the sequencer without widgets: keyword lines, the
// decision of one sequencer tick (the file is a text-lines file).
#include "common/bytes.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace koriva {

// ---------------------------------------------------------------- lines

enum class KeywordKind { None, Delay, GoIdx };

struct KeywordLine {
    KeywordKind kind = KeywordKind::None;
    double number = 0;   // rounded to a whole number (half to even); may be infinite
};

// A keyword line has at least six characters and starts with exactly "Delay"
// or "GoIdx"; the sixth character is passed over whatever it is, the number
// is the rest of the line, read as a typed number. Anything else is None.
KeywordLine ParseKeywordLine(const QString& line);

// The interval text of the sequencer: a whole number of milliseconds 0..65535
// (rounded half to even); nullopt when outside.
std::optional<int> SequencerInterval(const QString& text);

// ---------------------------------------------------------------- one tick

// The highest line index the sequencer's 16-bit index can name.
inline constexpr int kMaxSeqIndex = 32767;
// The most lines a command-list file may hold: its line count is a 16-bit
// number as well, and a longer file is refused whole.
inline constexpr int kMaxListLines = 32767;
// Interval of a tick that found nothing to do, in milliseconds.
inline constexpr int kIdleInterval = 1000;

// The list as a tick sees it: its line count and a reader for one line.
struct ListLines {
    int count = 0;
    std::function<QString(int)> at;   // called only with 0 <= index < count
};
ListLines LinesOf(const QStringList& lines);

struct TickOutcome {
    Bytes send;            // the bytes handed to the send path; empty: nothing is sent
    int interval = kIdleInterval;   // the timer's interval after the tick (0 parks it)
    int seqIndex = 0;      // the line the next tick processes (negative: a line that never exists)
};

// One tick of the sequencer on the line at `seqIndex`:
//  - an empty line, or an index outside the list, sends nothing, keeps the
//    index and makes the next tick come after 1000 ms (held);
//  - a keyword line sends nothing, any other line is sent as hex text;
//  - the interval becomes the one of `intervalText` (when 0..65535, else 1000);
//  - a "Delay" line just below sets the interval (when 0..65535) and is
//    passed over; a "GoIdx" line just below jumps to its line when that is
//    below the line count (a negative one holds for good);
//  - otherwise the index moves on, back to 0 after the last line.
TickOutcome SequencerTick(int seqIndex, const ListLines& lines, const QString& intervalText);

} // namespace koriva
