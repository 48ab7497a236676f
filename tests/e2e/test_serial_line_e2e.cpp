// A serial console, and the DC drive tool, on a live line: the far end
// answers in short bursts at uneven pauses while the engineer keeps querying
// and the receive poll runs. The port must stay open, no message may appear,
// and every byte the drive sent must reach the receive log exactly once, in
// order.
#include "common/hextext.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/console_fixture.h"
#include "support/dcdrive_fixture.h"
#include "support/linebursts.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include "console/panels/tools/sequencerpanel.h"
#include "platform/oldtimer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace koriva {
namespace {

struct LineCase {
    const char* name;
    Edition (*edition)();
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Rounds of bursts from the far end while `button` queries at uneven pauses
// (each send polls the port once and sets the serial console's poll to
// 20 ms; the DC tool reads on its receive event).
template <class Fixture>
void LiveLineUnderQueries(Fixture& c, const QString& button)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    test::PortNumbersTo ports(pty.slavePath());
    PanelHost& f = *c.f;
    auto* log = f.control<RichLog>(QStringLiteral("RichTextBox1"));
    c.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());

    for (unsigned round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        log->clear();
        // Few enough bytes a round that the log never reaches its limit.
        const test::Bursts bursts = test::MakeBursts(12, round + 11, 3, 8, 0, 40);
        std::atomic<bool> done{false};
        std::thread farEnd = test::AnswerInBursts(pty, bursts, &done);
        unsigned seed = round;
        while (!done.load()) {
            c.click(button);
            seed = seed * 1103515245u + 12345u;
            WaitUntil([] { return false; }, 3 + int((seed >> 16) % 30));
        }
        farEnd.join();
        WaitUntil([&] { return c.receivedBytes().size() >= bursts.all.size(); }, 5000);
        WaitUntil([] { return false; }, 250);
        EXPECT_EQ(c.receivedBytes().toHex(' ').toStdString(), bursts.all.toHex(' ').toStdString());
        ASSERT_TRUE(f.MSComm1->portOpen());
        ASSERT_TRUE(c.dialogs->shown.isEmpty()) << c.dialogs->shown.front().text.toStdString();
    }
    f.MSComm1->close();
}

// A serial console whose port is open on a pseudo-terminal.
struct ConsoleOnLine {
    PtyPair pty;
    test::PortNumbersTo ports{pty.slavePath()};
    test::ConsoleFixture c;

    explicit ConsoleOnLine(const Edition& edition) : c(edition) { c.click(QStringLiteral("Command32")); }
};

class SerialLineStress : public ::testing::TestWithParam<LineCase> {};

TEST_P(SerialLineStress, LiveLineStaysOpenAndEveryByteIsReadOnce)
{
    test::ConsoleFixture c(GetParam().edition());
    LiveLineUnderQueries(c, QStringLiteral("Command117"));
}

INSTANTIATE_TEST_SUITE_P(Editions, SerialLineStress,
    ::testing::Values(LineCase{"SerialCn", SerialCnEdition}, LineCase{"ModbusEn", ModbusEnEdition},
                      LineCase{"ModbusEn633", ModbusEn633Edition}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SerialLineStressDc, LiveLineStaysOpenAndEveryByteIsReadOnce)
{
    test::DcFixture c;
    LiveLineUnderQueries(c, QStringLiteral("Command12"));
}

// A far end that stops reading while requests keep coming: the line's
// buffer fills, the port stays open, and once the bytes waiting reach the
// bound each further request is refused with a notice, neither logged nor
// counted. When the far end reads again it gets every request that was
// counted as sent, whole and in order.
template <class Fixture>
void FarEndStopsReading(Fixture& c, const QString& button)
{
    PtyPair pty;
    test::PortNumbersTo ports(pty.slavePath());
    c.click(QStringLiteral("Command32"));
    PanelHost& f = *c.f;
    ASSERT_TRUE(f.MSComm1->portOpen());

    c.click(button);
    const QByteArray frame = QByteArray::fromHex(c.lastSentHex().toLatin1());
    ASSERT_FALSE(frame.isEmpty());
    auto logged = [&] { return c.sendLogAndCount(); };
    int sent = 1;
    while (c.dialogs->shown.size() < 3 && sent < 200000) {
        const QString log = logged();
        const qsizetype notices = c.dialogs->shown.size();
        c.click(button);
        if (c.dialogs->shown.size() > notices) {
            // Refused: the log and its counter are as they were.
            EXPECT_EQ(logged(), log);
        } else {
            ++sent;
        }
        if (sent % 256 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(c.dialogs->shown.size(), 3) << "the line never filled";
    EXPECT_TRUE(c.dialogs->shown.back().text.contains(QString::number(f.MSComm1->bytesPending())))
        << c.dialogs->shown.back().text.toStdString();
    WaitUntil([] { return false; }, 200);
    ASSERT_TRUE(f.MSComm1->portOpen());

    QByteArray got;
    WaitUntil([&] {
        got.append(pty.readMasterNow());
        return got.size() >= sent * frame.size();
    }, 10000);
    WaitUntil([] { return false; }, 100);
    got.append(pty.readMasterNow());
    EXPECT_EQ(got.size(), sent * frame.size());
    EXPECT_TRUE(got == frame.repeated(sent));
    EXPECT_TRUE(f.MSComm1->portOpen());
    EXPECT_EQ(c.dialogs->shown.size(), 3);
    c.f->MSComm1->close();
}

TEST(SerialLineFull, ConsoleRefusesWhatDoesNotFitAndLosesNothingCounted)
{
    test::ConsoleFixture c(SerialCnEdition());
    FarEndStopsReading(c, QStringLiteral("Command117"));
}

TEST(SerialLineFull, DcToolRefusesWhatDoesNotFitAndLosesNothingCounted)
{
    test::DcFixture c;
    FarEndStopsReading(c, QStringLiteral("Command12"));
}

// A request longer than the serial output can ever hold, on a line that
// reads and has nothing waiting: refused with a notice that says so and names
// both lengths; nothing reaches the line, the log or the counter, the port
// stays open, and a normal request then goes out.
template <class Fixture>
void RequestLongerThanTheOutput(Fixture& c, const char* notice)
{
    PtyPair pty;
    test::PortNumbersTo ports(pty.slavePath());
    c.click(QStringLiteral("Command32"));
    PanelHost& f = *c.f;
    ASSERT_TRUE(f.MSComm1->portOpen());
    auto logged = [&] { return c.sendLogAndCount(); };
    const QString before = logged();

    c.type(QStringLiteral("Text1"), FormatHexLine(ToBytes(QByteArray(5000, '\x5A'))));
    c.click(QStringLiteral("Command1"));
    ASSERT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_EQ(c.dialogs->shown[0].text, QString::fromUtf8(notice));
    EXPECT_EQ(logged(), before);
    EXPECT_EQ(f.MSComm1->bytesPending(), 0);
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(pty.readMasterNow().isEmpty());
    ASSERT_TRUE(f.MSComm1->portOpen());

    c.type(QStringLiteral("Text1"), QStringLiteral("01 03 00 10 00 02"));
    c.click(QStringLiteral("Command1"));
    EXPECT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_EQ(c.lastSentHex(), QStringLiteral("01 03 00 10 00 02 "));
    QByteArray got;
    WaitUntil([&] {
        got.append(pty.readMasterNow());
        return got.size() >= 6;
    }, 3000);
    EXPECT_EQ(got.toHex(' '), QByteArray("01 03 00 10 00 02"));
    f.MSComm1->close();
}

TEST(SerialLineFull, RequestLongerThanTheOutputIsRefusedForWhatItIs)
{
    {
        test::ConsoleFixture c(SerialCnEdition());
        RequestLongerThanTheOutput(c, "命令长度5000字节，超过串口发送缓冲区的4096字节，命令未发送！");
    }
    {
        test::ConsoleFixture c(ModbusEnEdition());
        RequestLongerThanTheOutput(
            c, "The command is 5000 bytes, more than the 4096 bytes the serial port output holds; the command is not sent!");
    }
    {
        test::DcFixture c;
        RequestLongerThanTheOutput(c, "命令长度5000字节，超过串口发送缓冲区的4096字节，命令未发送！");
    }
}

// The sequencer passes over such a line in silence and sends the next.
TEST(SerialLineFull, SequencerPassesOverALineLongerThanTheOutput)
{
    ConsoleOnLine onLine(SerialCnEdition());
    PtyPair& pty = onLine.pty;
    test::ConsoleFixture& c = onLine.c;
    FrmMain& f = *c.f;
    ASSERT_TRUE(f.MSComm1->portOpen());
    f.sequencer->List1->addItems({FormatHexLine(ToBytes(QByteArray(5000, '\x5A'))), QStringLiteral("01 03 00 10 00 02 ")});
    c.type(QStringLiteral("Text22"), QStringLiteral("10"));
    f.sequencer->Check1->setChecked(true);
    QByteArray got;
    WaitUntil([&] {
        got.append(pty.readMasterNow());
        return got.size() >= 6;
    }, 3000);
    f.sequencer->Check1->setChecked(false);
    EXPECT_TRUE(got.startsWith(QByteArray::fromHex("010300100002"))) << got.toHex(' ').toStdString();
    EXPECT_FALSE(got.contains('\x5A'));
    EXPECT_TRUE(c.dialogs->shown.isEmpty()) << c.dialogs->shown.front().text.toStdString();
    for (const QString& line : c.sentHexLines())
        EXPECT_EQ(line, QStringLiteral("01 03 00 10 00 02 "));
    EXPECT_TRUE(f.MSComm1->portOpen());
    f.MSComm1->close();
}

// A run in PLC mode whose every line has no PLC rendering: each tick's line
// is passed over, and what the drive sends meanwhile is read on the receive
// poll's own rhythm while the run goes on, whatever its interval.
struct RefusingRunCase {
    const char* name;
    Edition (*edition)();
    const char* interval;
};

void PrintTo(const RefusingRunCase& c, std::ostream* os) { *os << c.name; }

class RefusingSequencer : public ::testing::TestWithParam<RefusingRunCase> {};

TEST_P(RefusingSequencer, RepliesAreReadWhileTheRunGoesOn)
{
    ConsoleOnLine onLine(GetParam().edition());
    PtyPair& pty = onLine.pty;
    test::ConsoleFixture& c = onLine.c;
    FrmMain& f = *c.f;
    ASSERT_TRUE(f.MSComm1->portOpen());
    f.Check2->setChecked(true);
    f.sequencer->List1->addItems({QStringLiteral("01 02")});
    c.type(QStringLiteral("Text22"), QString::fromLatin1(GetParam().interval));
    f.sequencer->Check1->setChecked(true);
    WaitUntil([] { return false; }, 150);   // the run is under way

    const QByteArray reply = QByteArray::fromHex("0103040000000AFA34");
    pty.writeMaster(reply);
    const bool read = WaitUntil([&] { return c.text(QStringLiteral("Label45")) != QStringLiteral("0"); }, 1000);
    EXPECT_TRUE(f.Timer2->enabled()) << "the run stopped";
    f.sequencer->Check1->setChecked(false);
    ASSERT_TRUE(read) << "nothing was read while the run went on";
    EXPECT_EQ(c.text(QStringLiteral("Label45")), QString::number(reply.size()));
    EXPECT_EQ(c.receivedBytes(), reply);
    EXPECT_TRUE(c.dialogs->shown.isEmpty()) << c.dialogs->shown.front().text.toStdString();
    EXPECT_TRUE(c.sentHexLines().isEmpty());
    f.MSComm1->close();
}

INSTANTIATE_TEST_SUITE_P(Intervals, RefusingSequencer,
    ::testing::Values(RefusingRunCase{"SerialCn_1ms", SerialCnEdition, "1"},
                      RefusingRunCase{"SerialCn_10ms", SerialCnEdition, "10"},
                      RefusingRunCase{"ModbusEn_1ms", ModbusEnEdition, "1"},
                      RefusingRunCase{"ModbusEn_10ms", ModbusEnEdition, "10"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sequencer replays a list of 200-byte lines every 10 ms into a line
// whose far end does not read. Once the bytes waiting reach the bound, the
// send path refuses each tick's line; the sequencer passes over it in
// silence and runs on, and the engineer can stop it.
class SequencerOnAFullLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SequencerOnAFullLine, RunsOnInSilenceAndTheLineGetsWholeLinesInOrder)
{
    ConsoleOnLine onLine(GetParam().edition());
    PtyPair& pty = onLine.pty;
    test::ConsoleFixture& c = onLine.c;
    FrmMain& f = *c.f;
    ASSERT_TRUE(f.MSComm1->portOpen());

    // Line k: 200 bytes, k in the first two, then its low byte. More lines
    // than the run can reach, so that their numbers only ever rise.
    constexpr int kLines = 2000;
    constexpr int kLineBytes = 200;
    auto line = [](int k) {
        QByteArray b(kLineBytes, char(k));
        b[0] = char(k >> 8);
        return b;
    };
    QStringList lines;
    for (int k = 0; k < kLines; ++k)
        lines << FormatHexLine(ToBytes(line(k)));
    f.sequencer->List1->addItems(lines);
    c.type(QStringLiteral("Text22"), QStringLiteral("10"));
    f.sequencer->Check1->setChecked(true);

    auto logged = [&] { return c.sendLogAndCount(); };
    ASSERT_TRUE(WaitUntil([&] { return f.MSComm1->bytesPending() > SerialControl::kMaxPending - kLineBytes; }, 15000))
        << "the line never filled";
    const QString log = logged();
    const int index = f.SeqIndex;
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(c.dialogs->shown.isEmpty()) << c.dialogs->shown.front().text.toStdString();
    EXPECT_EQ(logged(), log);            // refused lines are neither logged nor counted
    EXPECT_GT(f.SeqIndex, index + 10);   // and the run goes on
    ASSERT_LT(f.SeqIndex, kLines);
    EXPECT_TRUE(f.MSComm1->portOpen());

    // A line the engineer sends by hand now is refused with its notice.
    c.type(QStringLiteral("Text1"), FormatHexLine(ToBytes(line(kLines - 1))));
    c.click(QStringLiteral("Command1"));
    ASSERT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_TRUE(c.dialogs->shown[0].text.contains(QString::number(f.MSComm1->bytesPending())))
        << c.dialogs->shown[0].text.toStdString();
    EXPECT_EQ(logged(), log);

    // The sequencer stops as it should.
    f.sequencer->Check1->setChecked(false);
    EXPECT_FALSE(f.Timer2->enabled());
    EXPECT_TRUE(f.sequencer->Text22->isEnabled());
    const int ticks = f.SeqIndex;
    const QString lastLogged = c.lastSentHex();

    // The far end reads again: what went out is whole list lines, in the
    // list's order, the last of them the last one logged.
    QByteArray got;
    WaitUntil([&] {
        got.append(pty.readMasterNow());
        return f.MSComm1->bytesPending() == 0;
    }, 15000);
    WaitUntil([] { return false; }, 200);
    got.append(pty.readMasterNow());
    ASSERT_EQ(got.size() % kLineBytes, 0) << got.size();
    const int chunks = int(got.size() / kLineBytes);
    ASSERT_GT(chunks, 0);
    EXPECT_LT(chunks, ticks);
    int previous = -1;
    for (int i = 0; i < chunks; ++i) {
        const QByteArray chunk = got.mid(qsizetype(i) * kLineBytes, kLineBytes);
        const int k = (uint8_t(chunk[0]) << 8) | uint8_t(chunk[1]);
        ASSERT_GT(k, previous) << "chunk " << i;
        ASSERT_TRUE(chunk == line(k)) << "chunk " << i << " is no whole line";
        previous = k;
    }
    EXPECT_EQ(FormatHexLine(ToBytes(got.right(kLineBytes))), lastLogged);
    EXPECT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_TRUE(f.MSComm1->portOpen());
    f.MSComm1->close();
}

INSTANTIATE_TEST_SUITE_P(Editions, SequencerOnAFullLine,
    ::testing::Values(LineCase{"SerialCn", SerialCnEdition}, LineCase{"ModbusEn", ModbusEnEdition}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace koriva
