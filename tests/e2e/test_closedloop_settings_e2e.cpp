// The closed-loop and settings frames against the simulated drive on
// 127.0.0.1: the gear ratio set and read back, a closed-loop position query,
// a relay toggle and hex data for the CAN bus.
#include "common/hextext.h"
#include "console_fixture.h"
#include "protocol/request.h"
#include "simdrive.h"
#include <QLabel>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

QString Frame(const Bytes& request)
{
    return FormatHexLine(RtuFrame(request));
}

// The request the drive saw last, as a hex line.
QString LastRequest(const SimDrive& drive)
{
    const std::vector<Bytes> r = drive.requests();
    return r.empty() ? QString() : FormatHexLine(r.back());
}

// One click, then the wait for the drive's answer to be shown: the console
// decodes each arrival by its first function code, so requests go one at a time.
bool ClickAndAwaitReply(ConsoleFixture& t, SimDrive& drive, const char* button)
{
    const int before = drive.requestCount();
    const int received = t.f->Label45->text().toInt();
    t.click(QLatin1String(button));
    return WaitUntil([&] { return drive.requestCount() == before + 1 && t.f->Label45->text().toInt() > received; });
}

} // namespace

TEST(ClosedLoopSettingsE2E, GearRatioIsSetAndReadBack)
{
    ConsoleFixture t;
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));

    t.type(QStringLiteral("Text4"), QStringLiteral("1234"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command63"));
    EXPECT_EQ(LastRequest(drive), Frame({0x01, 0x5F, 0x04, 0x00, 0x00, 0x04, 0xD2}));
    t.type(QStringLiteral("Text39"), QStringLiteral("-2"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command71"));
    EXPECT_EQ(LastRequest(drive), Frame({0x01, 0x61, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}));

    // Whatever the boxes hold now, the read-back shows what the drive keeps.
    t.type(QStringLiteral("Text4"), QStringLiteral("7"));
    t.type(QStringLiteral("Text39"), QStringLiteral("7"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command9"));
    EXPECT_EQ(LastRequest(drive), QStringLiteral("01 60 00 08 00 "));
    EXPECT_EQ(t.text(QStringLiteral("Text4")), QStringLiteral(" 1234"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command72"));
    EXPECT_EQ(t.text(QStringLiteral("Text39")), QStringLiteral("-2"));
}

TEST(ClosedLoopSettingsE2E, ClosedLoopPositionsAreShown)
{
    ConsoleFixture t;
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));
    drive.setAnswer(0x58, {0xFF, 0xFF, 0xFF, 0x9C});
    drive.setAnswer(0x5A, {0x00, 0x01, 0x00, 0x00});
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command46"));
    EXPECT_EQ(LastRequest(drive), QStringLiteral("01 58 00 1B C0 "));
    EXPECT_EQ(t.text(QStringLiteral("Text37")), QStringLiteral("-100"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command47"));
    EXPECT_EQ(t.text(QStringLiteral("Text38")), QStringLiteral(" 65536"));
}

TEST(ClosedLoopSettingsE2E, RelayToggleReachesTheDrive)
{
    ConsoleFixture t;
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command109"));
    EXPECT_EQ(LastRequest(drive), QStringLiteral("01 52 02 01 00 A9 28 "));
    EXPECT_EQ(t.text(QStringLiteral("Command109")), QStringLiteral("(刹车)K1关"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command110"));
    EXPECT_EQ(LastRequest(drive), QStringLiteral("01 52 02 01 01 68 E8 "));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command109"));
    EXPECT_EQ(LastRequest(drive), Frame({0x01, 0x52, 0x02, 0x00, 0x01}));
    EXPECT_EQ(t.text(QStringLiteral("Command109")), QStringLiteral("(刹车)K1开"));
    EXPECT_EQ(t.text(QStringLiteral("Command110")), QStringLiteral("K2关"));
}

TEST(ClosedLoopSettingsE2E, HexDataGoToTheCanBusAsRtu)
{
    ConsoleFixture t;
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));
    // The ASCII framing chosen for the other requests does not apply here.
    t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    t.type(QStringLiteral("Text33"), QStringLiteral("de ad be ef 01 02 03"));
    ASSERT_TRUE(ClickAndAwaitReply(t, drive, "Command106"));
    EXPECT_EQ(LastRequest(drive), Frame({0x01, 0x4C, 0x05, 0xDE, 0xAD, 0xBE, 0xEF, 0x01}));
    EXPECT_EQ(t.f->Label45->text().toInt(), 10);   // the drive's echo of the five bytes
}
