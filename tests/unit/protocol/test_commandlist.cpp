#include "protocol/commandlist.h"
#include "common/textfile.h"

#include "common/hextext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace koriva {
namespace {

// ---------------------------------------------------------------- keyword lines

TEST(CommandList, KeywordLines)
{
    struct Case {
        const char* line;
        KeywordKind kind;
        double number;
    };
    const Case cases[] = {
        {"Delay 500", KeywordKind::Delay, 500},
        {"GoIdx 3", KeywordKind::GoIdx, 3},
        {"Delay0100", KeywordKind::Delay, 100},      // the sixth character is passed over
        {"Delay_250", KeywordKind::Delay, 250},
        {"Delay ", KeywordKind::Delay, 0},           // no number reads as 0
        {"GoIdx &H10", KeywordKind::GoIdx, 16},
        {"GoIdx 2.5", KeywordKind::GoIdx, 2},        // half to even
        {"GoIdx 3.5", KeywordKind::GoIdx, 4},
        {"GoIdx 1 0", KeywordKind::GoIdx, 10},       // blanks inside are ignored
        {"Delay 12abc", KeywordKind::Delay, 12},
        {"GoIdx -3", KeywordKind::GoIdx, -3},
        {"Delay", KeywordKind::None, 0},             // five characters only
        {"GoIdx", KeywordKind::None, 0},
        {"delay 500", KeywordKind::None, 0},         // exact case
        {"GOIDX 1", KeywordKind::None, 0},
        {" Delay 5", KeywordKind::None, 0},
        {"01 20 00 39 C0 ", KeywordKind::None, 0},
        {"", KeywordKind::None, 0},
    };
    for (const Case& c : cases) {
        const KeywordLine k = ParseKeywordLine(QString::fromUtf8(c.line));
        EXPECT_EQ(k.kind, c.kind) << c.line;
        if (c.kind != KeywordKind::None) {
            EXPECT_EQ(k.number, c.number) << c.line;
        }
    }
    // A number too large to be read stays out of every range.
    EXPECT_TRUE(std::isinf(ParseKeywordLine(QStringLiteral("GoIdx &H1234567890")).number));
}

TEST(CommandList, IntervalText)
{
    EXPECT_EQ(SequencerInterval(QStringLiteral("1000")), 1000);
    EXPECT_EQ(SequencerInterval(QStringLiteral("0")), 0);
    EXPECT_EQ(SequencerInterval(QString()), 0);                // no number: parked
    EXPECT_EQ(SequencerInterval(QStringLiteral("65535")), 65535);
    EXPECT_EQ(SequencerInterval(QStringLiteral("&H10")), 16);
    EXPECT_EQ(SequencerInterval(QStringLiteral("2.5")), 2);
    EXPECT_EQ(SequencerInterval(QStringLiteral("65536")), std::nullopt);
    EXPECT_EQ(SequencerInterval(QStringLiteral("-1")), std::nullopt);
    EXPECT_EQ(SequencerInterval(QStringLiteral("&HFFFF")), std::nullopt);   // -1
    EXPECT_EQ(SequencerInterval(QStringLiteral("1e300")), std::nullopt);
}

// ---------------------------------------------------------------- ticks

const QString A = QStringLiteral("01 20 00 39 C0 ");
const QString B = QStringLiteral("01 21 00 38 50 ");
const QString C = QStringLiteral("01 36 00 37 A0 ");

struct Step {
    QString sent;     // the line sent ("" for none)
    int atMs;         // time of the tick since the start
};

// Runs `ticks` ticks from a start with `text22`: the first tick comes one
// interval after the start, each later one after the interval the previous
// tick left. A parked timer ends the run.
std::vector<Step> Replay(const QStringList& lines, int ticks, const QString& text22 = QStringLiteral("1000"))
{
    std::vector<Step> out;
    int index = 0;
    int at = *SequencerInterval(text22);
    for (int i = 0; i < ticks && at >= 0; ++i) {
        const TickOutcome t = SequencerTick(index, LinesOf(lines), text22);
        QString sent;
        if (!t.send.empty())
            sent = FormatHexLine(t.send);
        out.push_back({sent, at});
        index = t.seqIndex;
        if (t.interval == 0)
            break;
        at += t.interval;
    }
    return out;
}

void ExpectRun(const std::vector<Step>& got, const std::vector<Step>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].sent, want[i].sent) << "tick " << i;
        EXPECT_EQ(got[i].atMs, want[i].atMs) << "tick " << i;
    }
}

TEST(SequencerTick, DelayAndJumpLoop)
{
    // A one second after the start, B 500 ms after A, A again 1000 ms after B.
    ExpectRun(Replay({A, QStringLiteral("Delay 500"), B, QStringLiteral("GoIdx 0")}, 5),
        {{A, 1000}, {B, 1500}, {A, 2500}, {B, 3000}, {A, 4000}});
}

TEST(SequencerTick, KeywordPlacement)
{
    // A "Delay" as the last line: the pause lies between the line above it and line 0.
    ExpectRun(Replay({A, B, QStringLiteral("Delay 300")}, 4), {{A, 1000}, {B, 2000}, {A, 2300}, {B, 3300}});

    // A "GoIdx" directly below a "Delay" is no jump; it is passed over in its own tick.
    ExpectRun(Replay({A, QStringLiteral("Delay 200"), QStringLiteral("GoIdx 0"), B}, 4),
        {{A, 1000}, {"", 1200}, {B, 2200}, {A, 3200}});

    // A keyword line at index 0 is passed over in its own tick ...
    ExpectRun(Replay({QStringLiteral("Delay 50"), A, B}, 4), {{"", 1000}, {A, 2000}, {B, 3000}, {"", 4000}});
    // ... and a keyword line directly below it still acts.
    ExpectRun(Replay({QStringLiteral("GoIdx 2"), QStringLiteral("Delay 50"), A}, 3), {{"", 1000}, {A, 1050}, {"", 2050}});

    // A jump target that is a keyword line is only passed over.
    ExpectRun(Replay({A, QStringLiteral("GoIdx 2"), QStringLiteral("Delay 10"), B}, 4),
        {{A, 1000}, {"", 2000}, {B, 3000}, {A, 4000}});
}

TEST(SequencerTick, JumpTargets)
{
    // A number equal to the line count makes no jump.
    ExpectRun(Replay({A, QStringLiteral("GoIdx 2")}, 3), {{A, 1000}, {"", 2000}, {A, 3000}});
    // A jump to itself repeats one line.
    ExpectRun(Replay({A, B, QStringLiteral("GoIdx 1")}, 4), {{A, 1000}, {B, 2000}, {B, 3000}, {B, 4000}});

    // A negative number: no line has that index, the sequencer holds for good,
    // also when lines are added later.
    QStringList lines{A, QStringLiteral("GoIdx -1"), B};
    TickOutcome t = SequencerTick(0, LinesOf(lines), QStringLiteral("200"));
    EXPECT_EQ(FormatHexLine(t.send), A);
    EXPECT_LT(t.seqIndex, 0);
    lines << C << C << C;
    for (int i = 0; i < 3; ++i) {
        t = SequencerTick(t.seqIndex, LinesOf(lines), QStringLiteral("200"));
        EXPECT_TRUE(t.send.empty());
        EXPECT_EQ(t.interval, kIdleInterval);
        EXPECT_LT(t.seqIndex, 0);
    }
    // Far below the 16-bit index range it still holds at a negative index.
    t = SequencerTick(0, LinesOf({A, QStringLiteral("GoIdx -100000")}), QStringLiteral("200"));
    EXPECT_GE(t.seqIndex, -32768);
    EXPECT_LT(t.seqIndex, 0);
}

TEST(SequencerTick, IntervalsAndParking)
{
    struct Case {
        QStringList lines;
        const char* text22;
        int interval;
    };
    const Case cases[] = {
        {{A, B}, "250", 250},
        {{A, B}, "&H10", 16},
        {{A, B}, "70000", kIdleInterval},                          // not applied: 1000 stays
        {{A, QStringLiteral("Delay 70000"), B}, "250", 250},       // not applied: Text22's stays
        {{A, QStringLiteral("Delay 0"), B}, "250", 0},             // parks
        {{A, QStringLiteral("Delay "), B}, "250", 0},              // no number parks too
        {{A, QStringLiteral("Delay0100"), B}, "250", 100},
        {{A, B}, "", 0},
    };
    for (const Case& c : cases) {
        const TickOutcome t = SequencerTick(0, LinesOf(c.lines), QLatin1String(c.text22));
        EXPECT_EQ(t.interval, c.interval) << c.lines.join(QLatin1Char('|')).toStdString() << " / " << c.text22;
        EXPECT_EQ(FormatHexLine(t.send), A);
    }
    // An out-of-range "Delay" line is still passed over.
    EXPECT_EQ(SequencerTick(0, LinesOf({A, QStringLiteral("Delay 70000"), B}), QStringLiteral("1")).seqIndex, 2);
}

TEST(SequencerTick, HoldsOnEmptyLinesAndPastTheEnd)
{
    // An empty list: every tick finds nothing, 1000 ms apart, the index stays.
    TickOutcome t = SequencerTick(0, LinesOf({}), QStringLiteral("50"));
    EXPECT_TRUE(t.send.empty());
    EXPECT_EQ(t.interval, kIdleInterval);
    EXPECT_EQ(t.seqIndex, 0);

    // An empty line holds the run at that line.
    const QStringList withGap{A, QString(), B};
    t = SequencerTick(1, LinesOf(withGap), QStringLiteral("50"));
    EXPECT_TRUE(t.send.empty());
    EXPECT_EQ(t.seqIndex, 1);
    EXPECT_EQ(t.interval, kIdleInterval);

    // Cleared at line 5: nothing until the list has six lines, then line 5.
    QStringList lines;
    for (int n = 0; n < 6; ++n) {
        t = SequencerTick(5, LinesOf(lines), QStringLiteral("50"));
        EXPECT_TRUE(t.send.empty()) << n;
        EXPECT_EQ(t.seqIndex, 5);
        lines << (n == 5 ? C : A);
    }
    t = SequencerTick(5, LinesOf(lines), QStringLiteral("50"));
    EXPECT_EQ(FormatHexLine(t.send), C);
    EXPECT_EQ(t.seqIndex, 0);
    EXPECT_EQ(t.interval, 50);
}

TEST(SequencerTick, LinesAreSentAsTheyStand)
{
    struct Case {
        QString line;
        QString sent;
    };
    const Case cases[] = {
        {QStringLiteral("3A 30 31 32 30 30 30 44 46 0D 0A "), QStringLiteral("3A 30 31 32 30 30 30 44 46 0D 0A ")},
        {QStringLiteral("Delay"), FormatHexLine(ParseHexText(QStringLiteral("Delay")))},   // no keyword line
        {QStringLiteral("012000"), QStringLiteral("01 20 00 ")},
        {QStringLiteral("123"), QStringLiteral("12 03 ")},
        {QStringLiteral("   "), QString()},   // no bytes: nothing goes out, the run goes on
    };
    for (const Case& c : cases) {
        const TickOutcome t = SequencerTick(0, LinesOf({c.line, B}), QStringLiteral("1000"));
        EXPECT_EQ(FormatHexLine(t.send), c.sent) << c.line.toStdString();
        EXPECT_EQ(t.seqIndex, 1);
    }
}

TEST(SequencerTick, IndexStaysInSixteenBits)
{
    QStringList many;
    for (int i = 0; i < 40000; ++i)
        many << A;
    EXPECT_EQ(SequencerTick(kMaxSeqIndex, LinesOf(many), QStringLiteral("1")).seqIndex, 0);
    many[1] = QStringLiteral("GoIdx 35000");
    EXPECT_EQ(SequencerTick(0, LinesOf(many), QStringLiteral("1")).seqIndex, 1);
}

// ---------------------------------------------------------------- files

TEST(CommandListFile, Splitting)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"A\n\rB", {"A", "", "B"}},
        {"\r\n", {""}},
        {"", {}},
        {"  01 20  \r\n", {"  01 20  "}},   // taken as read, not trimmed
        {"\xD6\xD0\xCE\xC4\r\nDelay 5", {QStringLiteral("中文"), "Delay 5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.bytes.toHex().toStdString();
}

TEST(CommandListFile, Bytes)
{
    EXPECT_EQ(TextLinesFileBytes({A, QString(), QStringLiteral("Delay 500"), QStringLiteral("中")}),
        QByteArray("01 20 00 39 C0 \r\nDelay 500\r\n\xD6\xD0\r\n"));
    EXPECT_TRUE(TextLinesFileBytes({QString(), QString()}).isEmpty());
}

TEST(CommandListFile, WriteAndRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list"));   // no extension added

    ASSERT_TRUE(WriteTextLinesFile(path, {A, QString(), B}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("01 20 00 39 C0 \r\n01 21 00 38 50 \r\n"));
    f.close();
    EXPECT_EQ(ReadTextLinesFile(path), (QStringList{A, B}));

    // A new list replaces the old file whole.
    ASSERT_TRUE(WriteTextLinesFile(path, {C}));
    EXPECT_EQ(ReadTextLinesFile(path), QStringList{C});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list")});

    // An empty list: the old file goes and none is made.
    ASSERT_TRUE(WriteTextLinesFile(path, {QString()}));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(WriteTextLinesFile(path, {}));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CommandListFile, Failures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ReadTextLinesFile(dir.filePath(QStringLiteral("missing"))), std::nullopt);
    EXPECT_EQ(ReadTextLinesFile(dir.path()), std::nullopt);   // a folder
    EXPECT_EQ(ReadTextLinesFile(QString()), std::nullopt);
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(FileExists(dir.path()));

    // A folder in the way, or no folder to write into: false, nothing made.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(WriteTextLinesFile(dir.filePath(QStringLiteral("sub")), {A}));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
    EXPECT_FALSE(WriteTextLinesFile(dir.filePath(QStringLiteral("nowhere/list.txt")), {A}));
    EXPECT_FALSE(WriteTextLinesFile(dir.filePath(QStringLiteral("sub")), {}));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
    EXPECT_FALSE(WriteTextLinesFile(QString(), {A}));
}

} // namespace
} // namespace koriva
