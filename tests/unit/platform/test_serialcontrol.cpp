#include "platform/oldtimer.h"
#include <QCoreApplication>
#include "platform/serialcontrol.h"
#include "support/linebursts.h"
#include "support/ptypair.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace koriva;

TEST(SerialControlSettings, TextsTakenAndRefused)
{
    struct Case {
        const char* text;
        bool ok;
        int rate;
    };
    const Case cases[] = {
        {"9600,n,8,1", true, 9600},
        {"300,n,8,1", true, 300},
        {"14400,n,8,1", true, 14400},
        {"56000,n,8,1", true, 56000},
        {"128000,n,8,1", true, 128000},
        {"19200,E,7,2", true, 19200},
        {"4800,o,5,1", true, 4800},
        {"", false, 0},
        {",n,8,1", false, 0},
        {"9600", false, 0},
        {"9600,n,8", false, 0},
        {"9600,n,8,1,1", false, 0},
        {"0,n,8,1", false, 0},
        {"-9600,n,8,1", false, 0},
        {"96a0,n,8,1", false, 0},
        {"9600.5,n,8,1", false, 0},
        {"99999999999,n,8,1", false, 0},
        {"9600,x,8,1", false, 0},
        {"9600,n,9,1", false, 0},
        {"9600,n,4,1", false, 0},
        {"9600,n,8,3", false, 0},
        {"9600,n,8,1.5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SerialControl port;
        ASSERT_TRUE(port.setSettings(QStringLiteral("2400,n,8,1")));
        EXPECT_EQ(port.setSettings(QString::fromUtf8(c.text)), c.ok);
        EXPECT_EQ(port.settings(), c.ok ? QString::fromUtf8(c.text) : QStringLiteral("2400,n,8,1"));
        SerialControl::LineSettings s;
        if (c.ok) {
            ASSERT_TRUE(SerialControl::ParseSettings(QString::fromUtf8(c.text), &s));
            EXPECT_EQ(s.baudRate, c.rate);
        }
    }
    SerialControl::LineSettings s;
    ASSERT_TRUE(SerialControl::ParseSettings(QStringLiteral("19200,e,7,2"), &s));
    EXPECT_EQ(s.parity, QSerialPort::EvenParity);
    EXPECT_EQ(s.dataBits, QSerialPort::Data7);
    EXPECT_EQ(s.stopBits, QSerialPort::TwoStop);
}

TEST(SerialControlDevices, DefaultMapping)
{
    const std::pair<int, const char*> cases[] = {
        {-1, ""}, {0, ""}, {1, "/dev/ttyS0"}, {2, "/dev/ttyS1"}, {99, "/dev/ttyS98"},
        {100, "/dev/ttyUSB0"}, {199, "/dev/ttyUSB99"}, {200, "/dev/ttyACM0"},
        {299, "/dev/ttyACM99"}, {300, ""}, {32767, ""},
    };
    for (const auto& [n, device] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SerialControl::DefaultDevice(n), QString::fromUtf8(device));
    }
}

namespace {

// Port 7 names the pseudo-terminal, every other number names nothing; the
// default mapping (real ports) is never used to open anything here.
class SerialControlPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        const QString path = pty.slavePath();
        SerialControl::setResolver([path](int n) { return n == 7 ? path : QString(); });
        port.setCommPort(7);
    }
    void TearDown() override
    {
        port.close();
        SerialControl::setResolver(nullptr);
    }
    bool receive(int n)
    {
        return WaitUntil([&] { return port.inBufferCount() >= n; }, 2000);
    }

    PtyPair pty;
    SerialControl port;   // declared after the pair: closed before it goes
};

} // namespace

TEST_F(SerialControlPty, ResolverReplacesAndRestoresTheMapping)
{
    EXPECT_EQ(port.deviceName(), pty.slavePath());
    EXPECT_EQ(SerialControl::resolve(1), QString());
    SerialControl::setResolver(nullptr);
    EXPECT_EQ(SerialControl::resolve(1), QStringLiteral("/dev/ttyS0"));
}

TEST_F(SerialControlPty, RoundTripAtTheChosenRate)
{
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,n,8,1")));
    ASSERT_TRUE(port.open()) << port.lastError().toStdString();
    EXPECT_TRUE(port.portOpen());
    EXPECT_EQ(pty.slaveBaud(), 19200);

    const Bytes request{0x01, 0x20, 0x00, 0x39, 0xC0};
    ASSERT_EQ(port.output(request), SerialControl::Written::Sent);
    EXPECT_EQ(pty.readMaster(1000), ToQByteArray(request));

    EXPECT_EQ(port.commEvent(), 0);
    ASSERT_TRUE(pty.writeMaster(QByteArray("\x01\x26\x04\x00\x00\x00\x00\xff", 8)));
    ASSERT_TRUE(receive(8));
    EXPECT_EQ(port.inBufferCount(), 8);
    EXPECT_EQ(port.commEvent(), SerialControl::kEventReceive);

    // Reads take at most InputLen bytes, oldest first; 0 takes all.
    port.setInputLen(3);
    EXPECT_EQ(port.input(), QByteArray("\x01\x26\x04", 3));
    EXPECT_EQ(port.inBufferCount(), 5);
    port.setInputLen(0);
    EXPECT_EQ(port.input(), QByteArray("\x00\x00\x00\x00\xff", 5));
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_TRUE(port.input().isEmpty());

    ASSERT_TRUE(pty.writeMaster("abc"));
    ASSERT_TRUE(receive(3));
    port.clearInBuffer();
    EXPECT_EQ(port.inBufferCount(), 0);
}

TEST_F(SerialControlPty, RatesOutsideTheClassicTableOpen)
{
    for (int rate : {14400, 56000, 128000, 9600}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(port.setSettings(QStringLiteral("%1,n,8,1").arg(rate)));
        ASSERT_TRUE(port.open()) << port.lastError().toStdString();
        EXPECT_EQ(pty.slaveBaud(), rate);
        port.close();
    }
}

TEST_F(SerialControlPty, ClosedPortHasNothingAndTakesNothing)
{
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_TRUE(port.input().isEmpty());
    EXPECT_EQ(port.output(Bytes{1, 2, 3}), SerialControl::Written::NotOpen);

    // Bytes that arrived before the close are gone with it.
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(pty.writeMaster("xyz"));
    ASSERT_TRUE(receive(3));
    port.close();
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_TRUE(port.input().isEmpty());
    EXPECT_EQ(port.output(Bytes{1}), SerialControl::Written::NotOpen);
    port.close();   // twice is harmless
}

TEST_F(SerialControlPty, OpenFailures)
{
    port.setCommPort(5);   // the resolver names no device
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.lastError(), QStringLiteral("no device for port 5"));
    EXPECT_FALSE(port.portOpen());

    SerialControl::setResolver([](int) { return QStringLiteral("/nonexistent/ttyKORIVA"); });
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.lastError().isEmpty());
    EXPECT_FALSE(port.portOpen());
}

TEST_F(SerialControlPty, ReopenAndVanishingDevice)
{
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(port.setSettings(QStringLiteral("4800,n,8,1")));
    ASSERT_TRUE(port.open());   // open on an open port reopens it
    EXPECT_EQ(pty.slaveBaud(), 4800);

    // The far side goes away: the next look at the input finds the hang-up
    // and closes the port instead of reading an endless end of file.
    pty.closeMaster();
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_FALSE(port.portOpen());
    ASSERT_TRUE(port.lastLoss());
    EXPECT_EQ(port.lastLoss()->device, pty.slavePath());
    EXPECT_EQ(port.output(Bytes{1}), SerialControl::Written::NotOpen);
    // The next open starts afresh.
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.lastLoss());
}

TEST_F(SerialControlPty, WriteToAHungUpLineFails)
{
    ASSERT_TRUE(port.open());
    pty.closeMaster();
    // At once, before any event tells of the hang-up: the line refuses the
    // bytes, and the write says so.
    EXPECT_EQ(port.output(Bytes{1, 2, 3}), SerialControl::Written::Failed);
    ASSERT_TRUE(port.lastLoss());
    EXPECT_EQ(port.lastLoss()->cause, SerialControl::Loss::Cause::DeviceGone);
    EXPECT_EQ(port.lastLoss()->port, 7);
    EXPECT_EQ(port.lastLoss()->device, pty.slavePath());
}

TEST_F(SerialControlPty, GoneWithoutTrafficIsReportedOnce)
{
    int gone = 0;
    SerialControl::Loss loss;
    port.onGone = [&](const SerialControl::Loss& l) {
        ++gone;
        loss = l;
    };
    ASSERT_TRUE(port.open());
    // Nobody reads: the hang-up alone closes the port and is reported.
    pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return gone > 0; }, 2000));
    EXPECT_FALSE(port.portOpen());
    // The report names the port and its device and says how it went,
    // whatever errno the last failed call happened to leave.
    EXPECT_EQ(loss.cause, SerialControl::Loss::Cause::DeviceGone);
    EXPECT_EQ(loss.port, 7);
    EXPECT_EQ(loss.device, pty.slavePath());
    ASSERT_TRUE(port.lastLoss());
    EXPECT_EQ(port.lastLoss()->cause, SerialControl::Loss::Cause::DeviceGone);
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(gone, 1);
}

TEST_F(SerialControlPty, OwnCloseIsNotReportedAsGone)
{
    int gone = 0;
    port.onGone = [&](const SerialControl::Loss&) { ++gone; };
    ASSERT_TRUE(port.open());
    port.close();
    pty.closeMaster();
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(gone, 0);
}

TEST_F(SerialControlPty, ReceiveEventPerArrival)
{
    int events = 0;
    port.onComm = [&] { ++events; };
    ASSERT_TRUE(port.open());
    port.setRThreshold(1);
    ASSERT_TRUE(pty.writeMaster("ab"));
    ASSERT_TRUE(WaitUntil([&] { return events > 0; }, 2000));
    EXPECT_EQ(port.input(), QByteArray("ab"));
    // Threshold 0: bytes are queued, no event is raised.
    port.setRThreshold(0);
    events = 0;
    ASSERT_TRUE(pty.writeMaster("c"));
    ASSERT_TRUE(receive(1));
    EXPECT_EQ(events, 0);
}

TEST_F(SerialControlPty, QueueIsBoundedWhenNobodyReads)
{
    ASSERT_TRUE(port.open());
    // Four times the bound arrives while nobody reads.
    const QByteArray chunk(4096, 'x');
    int written = 0;
    for (int i = 0; i < 4 * SerialControl::kMaxQueued / chunk.size(); ++i) {
        if (!pty.writeMaster(chunk))
            break;   // the line is full: the rest is the driver's to drop
        written += chunk.size();
        WaitUntil([] { return false; }, 1);
    }
    WaitUntil([] { return false; }, 200);
    EXPECT_GT(written, 0);
    const int held = port.inBufferCount();
    EXPECT_GT(held, 0);
    EXPECT_LE(held, SerialControl::kMaxQueued);
    EXPECT_TRUE(port.portOpen());
}

// The receive poll reads while the port's own read notification may still be
// pending: a live line must never be taken for one that went away, and every
// byte is read exactly once.
TEST_F(SerialControlPty, LiveLineUnderAFastPollStaysOpen)
{
    int gone = 0;
    QString reason;
    port.onGone = [&](const SerialControl::Loss& l) {
        ++gone;
        reason = l.device + QStringLiteral(" lost, cause ") + QString::number(int(l.cause));
    };
    QByteArray read;
    // The console's receive poll: its own timer, every 2 ms here, made (as
    // the window makes it) before the port opens. Each poll takes a while,
    // as decoding and logging a reply does, so that bytes arrive meanwhile
    // and the port's notification and the poll's tick fall due together.
    OldTimer poll(2);
    poll.onTimer = [&] {
        if (port.inBufferCount() > 0)
            read.append(port.input());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The window's other work ends on nonblocking descriptors too (the
        // display connection, the timers): errno is often left at EAGAIN.
        errno = EAGAIN;
    };
    poll.setEnabled(true);
    ASSERT_TRUE(port.open());
    for (unsigned round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::atomic<bool> done{false};
        read.clear();
        const test::Bursts bursts = test::MakeBursts(60, round + 1, 1, 9, 0, 15);
        std::thread farEnd = test::AnswerInBursts(pty, bursts, &done);
        WaitUntil([&] { return done.load() && read.size() >= bursts.all.size(); }, 10000);
        farEnd.join();
        WaitUntil([] { return false; }, 30);
        EXPECT_EQ(read.toHex(' ').toStdString(), bursts.all.toHex(' ').toStdString());
        ASSERT_TRUE(port.portOpen()) << reason.toStdString();
    }
    EXPECT_EQ(gone, 0) << reason.toStdString();
}

// A far end that stops reading: the line's buffer fills, writes that would
// block are no failure, and once kMaxPending bytes wait, a write is refused
// whole. The port stays open and every byte of every accepted write reaches
// the far end, in order, once it reads again.
TEST_F(SerialControlPty, FarEndThatStopsReadingLosesNothingAccepted)
{
    int gone = 0;
    port.onGone = [&](const SerialControl::Loss&) { ++gone; };
    ASSERT_TRUE(port.open());
    QByteArray accepted;
    int refused = 0;
    for (int i = 0; i < 100000 && refused < 3; ++i) {
        const Bytes frame{uint8_t(i), uint8_t(i >> 8), 0x67, 0x00, 0x55};
        switch (port.output(frame)) {
        case SerialControl::Written::Sent:
            accepted.append(ToQByteArray(frame));
            break;
        case SerialControl::Written::NoRoom:
            ++refused;
            EXPECT_GT(port.bytesPending() + qsizetype(frame.size()), SerialControl::kMaxPending);
            break;
        default:
            FAIL() << "write " << i << ": " << port.lastError().toStdString();
        }
        if (i % 64 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(refused, 3) << "the line never filled";
    EXPECT_LE(port.bytesPending(), SerialControl::kMaxPending);
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(port.portOpen());

    QByteArray got;
    WaitUntil([&] {
        got.append(pty.readMasterNow());
        return got.size() >= accepted.size();
    }, 10000);
    WaitUntil([] { return false; }, 50);
    got.append(pty.readMasterNow());
    EXPECT_EQ(got.size(), accepted.size());
    EXPECT_TRUE(got == accepted);
    EXPECT_EQ(port.bytesPending(), 0);
    EXPECT_TRUE(port.portOpen());
    EXPECT_EQ(gone, 0);
}
