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

#include <QCoreApplication>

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

} // namespace
} // namespace koriva
