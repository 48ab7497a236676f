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
    auto logged = [&] {
        return f.control<RichLog>(QStringLiteral("RichTextBox2"))->text() + QLatin1Char('|') + f.textOf(QStringLiteral("Label44"));
    };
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

// The sequencer replays a list of 200-byte lines every 10 ms into a line
// whose far end does not read. Once the bytes waiting reach the bound, the
// send path refuses each tick's line; the sequencer passes over it in
// silence and runs on, and the engineer can stop it.
class SequencerOnAFullLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SequencerOnAFullLine, RunsOnInSilenceAndTheLineGetsWholeLinesInOrder)
{
    PtyPair pty;
    test::PortNumbersTo ports(pty.slavePath());
    test::ConsoleFixture c(GetParam().edition());
    FrmMain& f = *c.f;
    c.click(QStringLiteral("Command32"));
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

    auto logged = [&] { return f.RichTextBox2->text() + QLatin1Char('|') + c.text(QStringLiteral("Label44")); };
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
