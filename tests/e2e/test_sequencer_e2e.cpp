// The command sequencer against the simulated drive: record requests with
// the ">" buttons, save the list, clear it, load it again, then replay a list
// with a pause and a jump, and check what the drive received and in which order.
#include "console_fixture.h"

#include "common/hextext.h"
#include "console/panels/tools/sequencerpanel.h"
#include "platform/oldtimer.h"
#include "platform/tcplink.h"
#include "support/simdrive.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

TEST(SequencerE2e, RecordSaveLoadReplay)
{
    SimDrive drive;
    ConsoleFixture t;
    ASSERT_TRUE(t.connectTo(drive));

    // Record three requests; each is sent as it is recorded.
    t.click(QStringLiteral("Command43"));                        // motion state
    t.click(QStringLiteral("Command51"));                        // pulse speed
    t.type(QStringLiteral("Text1"), QStringLiteral("01 20 00"));
    t.click(QStringLiteral("Command80"));                        // handshake, typed
    ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() == 3; }));
    const QStringList recorded = t.listLines();
    ASSERT_EQ(recorded.size(), 3);
    const std::vector<Bytes> received = drive.requests();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FormatHexLine(received[size_t(i)]), recorded[i]) << i;
    EXPECT_EQ(recorded[0], QStringLiteral("01 3B 00 33 30 "));
    EXPECT_EQ(recorded[2], QStringLiteral("01 20 00 39 C0 "));

    // Save, clear, load.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("recorded.txt"));
    t.dialogs->fileNames << saved;
    t.click(QStringLiteral("Command55"));
    t.f->sequencer->DelectAll->trigger();
    ASSERT_TRUE(t.listLines().isEmpty());
    t.dialogs->fileNames << saved;
    t.click(QStringLiteral("Command54"));
    EXPECT_EQ(t.listLines(), recorded);

    // A list with a pause after the first line and a jump back to the second.
    QFile in(saved);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    ASSERT_EQ(lines.size(), 4);   // three lines and what follows the last line end
    const QString looped = dir.filePath(QStringLiteral("looped.txt"));
    QFile out(looped);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines[0] + "\nDelay 30000\r\n" + lines[1] + "\n" + lines[2] + "\nGoIdx 2\r\n");
    out.close();
    t.dialogs->fileNames << looped;
    t.click(QStringLiteral("Command54"));
    ASSERT_EQ(t.listLines().size(), 5);
    EXPECT_TRUE(t.dialogs->shown.isEmpty());

    // Run: the real timer is on, but its intervals are far beyond the test;
    // the ticks are run by hand.
    drive.clearReceived();
    t.type(QStringLiteral("Text22"), QStringLiteral("60000"));
    t.f->sequencer->Check1->setChecked(true);
    const struct {
        int line;       // list line sent by the tick
        int interval;   // the timer's interval after it
    } ticks[] = {{0, 30000}, {2, 60000}, {3, 60000}, {2, 60000}, {3, 60000}, {2, 60000}};
    int n = 0;
    for (const auto& tick : ticks) {
        t.f->Timer2->fire();
        ++n;
        ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() == n; })) << n;
        EXPECT_EQ(FormatHexLine(drive.requests().back()), t.listLines()[tick.line]) << n;
        EXPECT_EQ(t.f->Timer2->interval(), tick.interval) << n;
    }
    t.f->sequencer->Check1->setChecked(false);
    EXPECT_FALSE(t.f->Timer2->enabled());

    // Every byte the drive got belongs to those frames, in that order.
    QByteArray expected;
    for (const auto& tick : ticks)
        expected += ToQByteArray(ParseHexText(t.listLines()[tick.line]));
    EXPECT_EQ(drive.received(), expected);
}

TEST(SequencerE2e, RealTimerKeepsTheRhythm)
{
    // A, "Delay 40", B, "GoIdx 0" run by the real timer at 120 ms: A and B
    // alternate, and unticking the box stops the run.
    SimDrive drive;
    ConsoleFixture t;
    ASSERT_TRUE(t.connectTo(drive));

    const QString a = QStringLiteral("01 20 00 39 C0 ");
    const QString b = QStringLiteral("01 36 00 37 A0 ");
    t.f->sequencer->List1->addItems({a, QStringLiteral("Delay 40"), b, QStringLiteral("GoIdx 0")});
    t.type(QStringLiteral("Text22"), QStringLiteral("120"));
    t.f->sequencer->Check1->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() >= 4; }, 5000));
    t.f->sequencer->Check1->setChecked(false);
    const std::vector<Bytes> got = drive.requests();
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(FormatHexLine(got[i]).toStdString(), (i % 2 == 0 ? a : b).toStdString()) << i;

    // Stopped: nothing more arrives.
    const int count = drive.requestCount();
    Spin(300);
    EXPECT_EQ(drive.requestCount(), count);
}

} // namespace
} // namespace koriva::test
