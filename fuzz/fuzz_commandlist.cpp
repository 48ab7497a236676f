// Command-list files and the sequencer over them: any bytes, as a file that
// the window's "打开文件" reads, load whole or not at all (a list longer than
// the sequencer's 16-bit index is refused), give lines that write back and
// read again alike, and the sequencer's ticks over those lines stay inside
// the list, inside the timer's range, and send exactly the hex of the line
// they process, in the window as in the widget-free tick.
//
// Byte 0 of the input: 0xFF repeats a line of the next (at most 48) bytes to
// about 32767 lines (byte 1 tunes how many); anything else: the input is the
// file.
#include "common/codepage.h"
#include "common/hextext.h"
#include "common/textfile.h"
#include "fuzzapp.h"
#include "console/editions/edition.h"
#include "console/panels/tools/sequencerpanel.h"
#include "console/window/frmmain.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "platform/tcplink.h"
#include "protocol/commandlist.h"
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace koriva;

struct Rig {
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    FrmMain f{NetCnEdition(), dialogs};   // not connected: the send log shows what was sent
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("list.txt"));
};

Rig& TheRig()
{
    EnsureFuzzApplication();
    // Never destroyed: its windows must not outlive the application object.
    static Rig* rig = new Rig;
    return *rig;
}

QStringList ItemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The file as the window's open button reads it, and a run of its ticks.
void ThroughTheWindow(Rig& r, const QByteArray& raw)
{
    {
        QFile file(r.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(raw) != raw.size())
            std::abort();
    }
    QListWidget* list = r.f.sequencer->List1;
    list->clear();
    list->addItem(QStringLiteral("01 20 00 39 C0 "));
    const QStringList before = ItemsOf(list);
    // The recorder keeps every box and chooser it is asked for: a run starts
    // it empty, or the fuzzer's memory would grow with every run.
    *r.dialogs = RecordingDialogs();
    r.dialogs->fileNames << r.path;
    r.f.sequencer->Command54_Click();

    const std::optional<QStringList> lines = ReadTextLinesFile(r.path);
    if (!lines)
        std::abort();
    if (lines->size() > kMaxListLines) {
        if (ItemsOf(list) != before || r.dialogs->shown.size() != 1)
            std::abort();   // refused whole, and said so
        return;
    }
    if (ItemsOf(list) != *lines || !r.dialogs->shown.isEmpty())
        std::abort();

    // Ticks of the real timer handler, the last line as the interval text.
    r.f.setTextOf(QStringLiteral("Text22"), lines->isEmpty() ? QString() : lines->last());
    r.f.SeqIndex = 0;
    for (int i = 0; i < 16; ++i) {
        const int index = r.f.SeqIndex;
        const qsizetype logBefore = r.f.RichTextBox2->length();
        r.f.Timer2->fire();
        const int interval = r.f.Timer2->interval();
        if (interval < 0 || interval > 65535)
            std::abort();
        const int next = r.f.SeqIndex;
        if (next >= list->count() && !(next == index && (index >= list->count() || list->item(index)->text().isEmpty())))
            std::abort();   // only a held index may lie beyond the list
        if (r.f.RichTextBox2->length() < logBefore && logBefore <= 3000)
            std::abort();
    }
    r.f.Timer2->setEnabled(false);
    r.f.RichTextBox2->clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace koriva;
    Rig& rig = TheRig();
    QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size >= 2 && data[0] == 0xFF) {
        // Many lines: about as many as a list may hold, or a few more.
        QByteArray line = raw.mid(2, 48);   // short lines: the count is what is tried here
        line.replace('\r', ' ').replace('\n', ' ');
        line += "\r\n";
        raw = line.repeated(kMaxListLines - 8 + data[1] % 16);
        ThroughTheWindow(rig, raw);
        return 0;
    }
    ThroughTheWindow(rig, raw);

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
