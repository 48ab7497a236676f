// Command-list files and the sequencer over them: any bytes read as a file
// give lines that write back and read again alike, and the sequencer's ticks
// over those lines stay inside the list, inside the timer's range, and send
// exactly the hex of the line they process.
#include "common/codepage.h"
#include "common/hextext.h"
#include "protocol/commandlist.h"
#include "common/textfile.h"
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace koriva;
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));

    // The file reader, and the writer on what it read.
    const QStringList lines = SplitTextLines(raw);
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            std::abort();
    }
    const QByteArray written = TextLinesFileBytes(lines);
    QStringList expected;
    for (const QString& line : lines) {
        if (!line.isEmpty())
            expected << FromCodePage936(ToCodePage936(line));
    }
    if (SplitTextLines(written) != expected)
        std::abort();
    if (!written.isEmpty() && !written.endsWith("\r\n"))
        std::abort();

    // The keyword reading of every line.
    for (const QString& line : lines) {
        const KeywordLine k = ParseKeywordLine(line);
        if (k.kind != KeywordKind::None && (line.size() < 6 || std::isnan(k.number)))
            std::abort();
    }

    // A run of ticks over the lines; the last line doubles as the interval text.
    const QString intervalText = lines.isEmpty() ? QString() : lines.last();
    const ListLines list = LinesOf(lines);
    int index = 0;
    for (int i = 0; i < 64; ++i) {
        const QString line = index >= 0 && index < lines.size() ? lines.at(index) : QString();
        const TickOutcome t = SequencerTick(index, list, intervalText);
        if (t.interval < 0 || t.interval > 65535)
            std::abort();
        if (t.seqIndex < -32768 || t.seqIndex > kMaxSeqIndex)
            std::abort();
        if (t.seqIndex >= 0 && t.seqIndex >= lines.size() && !(t.seqIndex == index && line.isEmpty()))
            std::abort();   // only a held index may lie beyond the list
        const bool keyword = ParseKeywordLine(line).kind != KeywordKind::None;
        const Bytes want = line.isEmpty() || keyword ? Bytes() : ParseHexText(line);
        if (t.send != want)
            std::abort();
        if (line.isEmpty() && (t.seqIndex != index || t.interval != kIdleInterval))
            std::abort();
        index = t.seqIndex;
    }
    return 0;
}
