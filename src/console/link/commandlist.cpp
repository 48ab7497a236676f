/*
 * Parses and stores the command sequencer's list. Each line is either a hex frame or a keyword
 * line, "Delay" or "GoIdx" followed by a number. SequencerTick takes the current index and the
 * list and returns what to send, the next timer interval and the next index; a keyword line acts
 * on the tick of the line above it. Files are read as code page 936 text split at any line break,
 * and written back with CRLF endings and empty lines dropped.
 */
#include "console/link/commandlist.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace koriva {

// ---------------------------------------------------------------- lines

KeywordLine ParseKeywordLine(const QString& line)
{
    KeywordLine out;
    // The keyword takes five characters, one separator and at least one more; anything shorter is
    // None.
    if (line.size() < 6)
        return out;
    const QStringView head = QStringView(line).left(5);
    if (head == QLatin1String("Delay"))
        out.kind = KeywordKind::Delay;
    else if (head == QLatin1String("GoIdx"))
        out.kind = KeywordKind::GoIdx;
    else
        return out;
    // The character after the keyword is not checked, so "Delay 500" and "Delay=500" both give
    // 500. An unreadable number counts as 0, and halves round to even (2.5 gives 2).
    const double n = RoundHalfEven(ReadTypedNumber(line.mid(6)));
    out.number = std::isnan(n) ? 0.0 : n;
    return out;
}

std::optional<int> SequencerInterval(const QString& text)
{
    const double n = RoundHalfEven(ReadTypedNumber(text));
    // NaN fails both comparisons, so unreadable text is refused along with values out of range:
    // "70000" gives nullopt, "12.5" gives 12.
    if (!(n >= 0.0 && n <= 65535.0))
        return std::nullopt;
    return int(n);
}

// ---------------------------------------------------------------- one tick

ListLines LinesOf(const QStringList& lines)
{
    // The count is capped at the int range. The accessor holds `lines` by reference, so the
    // ListLines must not outlive that list.
    return {int(std::min<qsizetype>(lines.size(), std::numeric_limits<int>::max())),
        [&lines](int i) { return lines.at(i); }};
}

TickOutcome SequencerTick(int seqIndex, const ListLines& lines, const QString& intervalText)
{
    TickOutcome out;
    out.interval = kIdleInterval;
    out.seqIndex = seqIndex;
    // A missing accessor counts as an empty list.
    const int count = lines.at ? std::max(lines.count, 0) : 0;
    auto lineAt = [&](int i) { return i >= 0 && i < count ? lines.at(i) : QString(); };

    // Nothing at this index: held, the next tick looks again in a second.
    const QString line = lineAt(seqIndex);
    if (line.isEmpty())
        return out;

    // Keyword lines send nothing; any other non-empty line is parsed as hex.
    if (ParseKeywordLine(line).kind == KeywordKind::None)
        out.send = ParseHexText(line);

    // Unreadable or out-of-range interval text leaves the idle interval.
    if (const auto t = SequencerInterval(intervalText))
        out.interval = *t;

    int index = seqIndex;
    // A keyword line acts on the tick of the line just above it.
    if (index + 1 < count) {
        const KeywordLine next = ParseKeywordLine(lineAt(index + 1));
        if (next.kind == KeywordKind::Delay) {
            if (next.number >= 0.0 && next.number <= 65535.0)
                out.interval = int(next.number);
            index += 1;
        } else if (next.kind == KeywordKind::GoIdx && next.number < double(count)) {
            if (next.number < 0.0) {
                // No line has a negative index: the sequencer holds there.
                out.seqIndex = int(std::max(next.number, -32768.0));
                return out;
            }
            // A target past kMaxSeqIndex falls through to the plain advance, as one past the list
            // does; that advance lands on the GoIdx line itself.
            if (next.number <= double(kMaxSeqIndex)) {
                out.seqIndex = int(next.number);
                return out;
            }
        }
    }
    index += 1;
    // Wraps to the start, for example three lines at index 2 go back to 0.
    if (index >= count || index > kMaxSeqIndex)
        index = 0;
    out.seqIndex = index;
    return out;
}

// ---------------------------------------------------------------- files

bool FileExists(const QString& path)
{
    // An empty path is false without asking the file system.
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList SplitCommandListBytes(const QByteArray& bytes)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        // CR LF counts as one break, and a lone CR or LF is a break too; empty lines between
        // breaks are kept, so "A\r\n\nB" gives "A", "", "B".
        out << FromCodePage936(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break is still kept; a trailing break adds no empty line.
    if (start < n)
        out << FromCodePage936(bytes.mid(start));
    return out;
}

QByteArray CommandListFileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        // Empty lines are dropped, and each kept line ends with CR LF.
        if (line.isEmpty())
            continue;
        out += ToCodePage936(line);
        out += "\r\n";
    }
    return out;
}

std::optional<QStringList> ReadCommandListFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    // A directory, an unopenable file or a read error gives nullopt; an empty file gives an empty
    // list.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return SplitCommandListBytes(bytes);
}

bool WriteCommandListFile(const QString& path, const QStringList& lines)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = CommandListFileBytes(lines);
    // A list with no non-empty line removes the file instead of writing an empty one.
    if (bytes.isEmpty()) {
        // Nothing to write: the old file goes, no new one is made.
        if (!QFileInfo::exists(path))
            return true;
        // A path that exists but is not a regular file gives false.
        return QFileInfo(path).isFile() && QFile::remove(path);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace koriva
