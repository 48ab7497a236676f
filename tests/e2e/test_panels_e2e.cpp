// The parameter and motion frames against the simulated drive on 127.0.0.1:
// a set and its read-back, a status query that turns the lamps, a move, and
// the IO-substitution round trip (capture, download, read back).
#include "common/hextext.h"
#include "protocol/request.h"
#include "console_fixture.h"
#include "platform/lamp.h"
#include "platform/tcplink.h"
#include "simdrive.h"
#include <QLabel>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

struct DriveConsole : ConsoleFixture {
    SimDrive drive;
    bool connected = false;
    DriveConsole() { connected = connectTo(drive); }
    // The request frames the drive has seen, as hex lines.
    QStringList requests() const
    {
        QStringList out;
        for (const Bytes& r : drive.requests())
            out << FormatHexLine(r);
        return out;
    }
    // The console decodes each arrival by its first function code, so a test
    // waits for one reply before it sends the next request.
    bool replyBytesArrived(int n) const
    {
        return WaitUntil([&] { return f->Label45->text().toInt() >= n; });
    }
    uint32_t lamp(const char* name) const { return f->control<Lamp>(QLatin1String(name))->colour(); }
};

} // namespace

TEST(PanelsE2E, SetThenReadBackShowsTheDrivesValue)
{
    DriveConsole t;
    ASSERT_TRUE(t.connected);
    t.type(QStringLiteral("Text12"), QStringLiteral("1234"));
    t.click(QStringLiteral("Command17"));
    ASSERT_TRUE(WaitUntil([&] { return t.drive.requestCount() == 1; }));
    EXPECT_TRUE(t.requests().at(0).startsWith(QStringLiteral("01 25 04 00 00 04 D2 ")));
    ASSERT_TRUE(t.replyBytesArrived(9));

    t.drive.setAnswer(0x26, {0x00, 0x00, 0x04, 0xD2});
    t.click(QStringLiteral("Command57"));
    EXPECT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text27")) == QStringLiteral(" 1234"); }))
        << t.text(QStringLiteral("Text27")).toStdString();
    EXPECT_EQ(t.requests().at(1), QStringLiteral("01 26 00 3A 60 "));
}

TEST(PanelsE2E, MotionStateTurnsTheLamps)
{
    DriveConsole t;
    ASSERT_TRUE(t.connected);
    // Moving, left limit flag 1, zero point 0, right limit 1.
    t.drive.setAnswer(0x3B, {0x01, 0x01, 0x00, 0x01});
    t.click(QStringLiteral("Command29"));
    ASSERT_TRUE(WaitUntil([&] { return t.lamp("Shape1") == kRedColour; }));
    EXPECT_EQ(t.lamp("Shape2"), kWindowTextColour);
    EXPECT_EQ(t.lamp("Shape3"), kRedColour);
    EXPECT_EQ(t.lamp("Shape4"), kWindowTextColour);
}

TEST(PanelsE2E, MoveReachesTheDrive)
{
    DriveConsole t;
    ASSERT_TRUE(t.connected);
    t.type(QStringLiteral("Text8"), QStringLiteral("-1"));
    t.click(QStringLiteral("Command18"));
    ASSERT_TRUE(WaitUntil([&] { return t.drive.requestCount() == 1; }));
    EXPECT_EQ(t.requests().at(0), FormatHexLine(RtuFrame(Bytes{0x01, 0x31, 0x04, 0xFF, 0xFF, 0xFF, 0xFF})));
}

TEST(PanelsE2E, IoSubstitutionRoundTrip)
{
    DriveConsole t;
    ASSERT_TRUE(t.connected);

    // Capture "归零2": nothing goes to the drive.
    t.click(QStringLiteral("Command86"));
    EXPECT_EQ(t.text(QStringLiteral("Text31")), QStringLiteral("4E 01 00 "));
    Spin(50);
    EXPECT_EQ(t.drive.requestCount(), 0);

    // Download it for the pattern 00001.
    t.click(QStringLiteral("Command81"));
    ASSERT_TRUE(WaitUntil([&] { return t.drive.requestCount() == 1; }));
    const Bytes stored = t.drive.requests().at(0);
    EXPECT_EQ(FormatHexLine(stored), QStringLiteral("01 40 04 01 4E 01 00 94 BB "));
    ASSERT_TRUE(t.replyBytesArrived(9));

    // The drive answers the read-back with the pattern and the stored command.
    ASSERT_GE(stored.size(), size_t(5));
    t.drive.setAnswer(0x41, Bytes(stored.begin() + 3, stored.end() - 2));
    t.type(QStringLiteral("Text31"), QString());
    t.click(QStringLiteral("Command88"));
    EXPECT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text31")) == QStringLiteral("4E 01 00 "); }))
        << t.text(QStringLiteral("Text31")).toStdString();
    ASSERT_EQ(t.drive.requestCount(), 2);
    EXPECT_EQ(t.requests().at(1), FormatHexLine(RtuFrame(Bytes{0x01, 0x41, 0x01, 0x01})));
}
