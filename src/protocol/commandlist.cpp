/*
 * Decides what one sequencer tick does on a command list: which bytes go out, the timer interval
 * after the tick, and the line the next tick reads. ParseKeywordLine and SequencerInterval turn
 * texts into whole numbers. SequencerTick combines them, looking at the line at the index and at
 * the line just below it. LinesOf wraps a QStringList as the reader the tick uses.
 */
#include "protocol/commandlist.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace koriva {

// ---------------------------------------------------------------- lines

KeywordLine ParseKeywordLine(const QString& line)
{
    KeywordLine out;
    // "Delay" alone has five characters and is None. "Delay 500" reads "500" from position 6.
    if (line.size() < 6)
        return out;
    const QStringView head = QStringView(line).left(5);
    if (head == QLatin1String("Delay"))
        out.kind = KeywordKind::Delay;
    else if (head == QLatin1String("GoIdx"))
        out.kind = KeywordKind::GoIdx;
    else
        return out;
    const double n = RoundHalfEven(ReadTypedNumber(line.mid(6)));
    out.number = std::isnan(n) ? 0.0 : n;
    return out;
}

std::optional<int> SequencerInterval(const QString& text)
{
    const double n = RoundHalfEven(ReadTypedNumber(text));
    // Written as a negated test so that NaN is refused as well.
    if (!(n >= 0.0 && n <= 65535.0))
        return std::nullopt;
    return int(n);
}

// ---------------------------------------------------------------- one tick

ListLines LinesOf(const QStringList& lines)
{
    // The reader holds a reference to `lines`, so the list must outlive the returned ListLines.
    return {int(std::min<qsizetype>(lines.size(), std::numeric_limits<int>::max())),
        [&lines](int i) { return lines.at(i); }};
}

TickOutcome SequencerTick(int seqIndex, const ListLines& lines, const QString& intervalText)
{
    TickOutcome out;
    out.interval = kIdleInterval;
    out.seqIndex = seqIndex;
    // With an empty reader the count is 0, so every index holds.
    const int count = lines.at ? std::max(lines.count, 0) : 0;
    auto lineAt = [&](int i) { return i >= 0 && i < count ? lines.at(i) : QString(); };

    // Nothing at this index: held, the next tick looks again in a second.
    const QString line = lineAt(seqIndex);
    if (line.isEmpty())
        return out;

    if (ParseKeywordLine(line).kind == KeywordKind::None)
        out.send = ParseHexText(line);

    if (const auto t = SequencerInterval(intervalText))
        out.interval = *t;

    int index = seqIndex;
    // A keyword line acts on the tick of the line just above it.
    if (index + 1 < count) {
        const KeywordLine next = ParseKeywordLine(lineAt(index + 1));
        if (next.kind == KeywordKind::Delay) {
            // A Delay out of range leaves the interval as it was, but its line is still passed
            // over.
            if (next.number >= 0.0 && next.number <= 65535.0)
                out.interval = int(next.number);
            index += 1;
        } else if (next.kind == KeywordKind::GoIdx && next.number < double(count)) {
            if (next.number < 0.0) {
                // No line has a negative index: the sequencer holds there.
                out.seqIndex = int(std::max(next.number, -32768.0));
                return out;
            }
            if (next.number <= double(kMaxSeqIndex)) {
                out.seqIndex = int(next.number);
                return out;
            }
        }
    }
    // Example: for "01 02", "Delay 200", "03", the tick at index 0 sends 01 02 with interval 200
    // and moves to 2. The tick at 2 sends 03 and wraps to 0.
    index += 1;
    if (index >= count || index > kMaxSeqIndex)
        index = 0;
    out.seqIndex = index;
    return out;
}

} // namespace koriva
