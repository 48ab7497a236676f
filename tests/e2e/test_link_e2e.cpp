// The network console against the simulated drive on 127.0.0.1: connect,
// greet, find and query the drive, split and doubled replies, far-end close,
// ASCII framing both ways.
#include "common/hextext.h"
#include "protocol/request.h"
#include "console_fixture.h"
#include "platform/richlog.h"
#include "platform/tcplink.h"
#include "simdrive.h"
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

// Linked connects a fresh console to its own simulated drive in the constructor; tests assert
// connected before doing anything else.
struct Linked : ConsoleFixture {
    SimDrive drive;
    Linked() { connected = connectTo(drive); }
    // The default false is set before the constructor body runs, so the body's result from
    // connectTo is what stays.
    bool connected = false;
    // Counts "RecHex:" dumps in the receive log, one per arrival the console logged, so a reply
    // cut into two arrivals counts twice.
    int batches() const { return f->RichTextBox1->text().count(QLatin1String("RecHex:")); }
};

// Hex lines end each byte with a space, so expected strings like "01 20 00 39 C0 " carry a
// trailing space.
QString Hex(const Bytes& b) { return FormatHexLine(b); }

} // namespace

TEST(LinkE2E, ConnectShowsTheCaptionAndLocksTheBoxes)
{
    Linked t;
    ASSERT_TRUE(t.connected);
    // The caption names the host and the port the simulated drive listens on.
    EXPECT_EQ(t.f->windowTitle(), QStringLiteral("连接到:127.0.0.1(port: %1)").arg(t.drive.port()));
    EXPECT_FALSE(t.f->control(QStringLiteral("Command32"))->isEnabled());
    EXPECT_TRUE(t.f->control(QStringLiteral("Command33"))->isEnabled());
    EXPECT_FALSE(t.f->control(QStringLiteral("COM_PORT"))->isEnabled());
    EXPECT_FALSE(t.f->control(QStringLiteral("Text44"))->isEnabled());

    // Our own close changes no caption and unlocks the boxes.
    t.click(QStringLiteral("Command33"));
    Spin(50);
    EXPECT_EQ(t.f->windowTitle(), QStringLiteral("连接到:127.0.0.1(port: %1)").arg(t.drive.port()));
    EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
}

TEST(LinkE2E, HandshakeAddressAndBaudRateQueries)
{
    Linked t;
    ASSERT_TRUE(t.connected);
    t.drive.setAddress(5);

    t.click(QStringLiteral("Command12"));
    // The handshake goes to address 01 with code 20 and length 00, followed by the CRC bytes 39
    // C0.
    ASSERT_TRUE(WaitUntil([&] { return t.drive.requestCount() == 1; }));
    EXPECT_EQ(Hex(t.drive.requests()[0]), QStringLiteral("01 20 00 39 C0 "));
    EXPECT_TRUE(t.f->RichTextBox2->text().endsWith(QStringLiteral("SndHex:01 20 00 39 C0 \n请求握手命令:\n\r")));
    ASSERT_TRUE(WaitUntil([&] { return t.batches() == 1; }));

    t.click(QStringLiteral("Command13"));
    // The address box shows the number with a leading space, as " 5".
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text7")) == QLatin1String(" 5"); }));
    // The address query is sent to address 00 whatever address the drive has.
    EXPECT_EQ(Hex(t.drive.requests()[1]), QStringLiteral("00 21 00 69 90 "));
    EXPECT_TRUE(t.f->RichTextBox1->text().contains(QStringLiteral("查询设备地址:当前地址为 5\n\r")));

    // "↑" takes the found address over; the next request goes to drive 5.
    t.click(QStringLiteral("Command118"));
    // The reply byte 12 for code 23 is shown as 115200 in the baud box and logged as both numbers.
    t.drive.setAnswer(0x23, {12});
    t.click(QStringLiteral("Command15"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Combo6")) == QLatin1String("115200"); }));
    // Byte 0 of the third request is the address, now 5 after "↑".
    EXPECT_EQ(t.drive.requests()[2][0], 5);
    EXPECT_TRUE(t.f->RichTextBox1->text().contains(QStringLiteral("查询当前波特率:当前波特率设置为:115200 12\n\r")));

    t.click(QStringLiteral("Command117"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text42")) == QLatin1String(" 16"); }));
}

TEST(LinkE2E, SplitReplyIsTwoBatchesAndDoubledReplyIsOne)
{
    Linked t;
    ASSERT_TRUE(t.connected);
    // Data 00 00 27 10 is 10000 as a big-endian 32-bit value.
    t.drive.setAnswer(0x26, {0x00, 0x00, 0x27, 0x10});
    // The 9-byte reply (address, code, length, four data bytes, two CRC bytes) arrives as 4 bytes
    // and then 5.
    t.drive.setSplitReplies(4);
    t.f->SendComm(RtuFrame(Bytes{0x01, 0x26, 0x00}));
    ASSERT_TRUE(WaitUntil([&] { return t.batches() == 2; }));
    // Label45 adds up received bytes: 4 + 5 = 9.
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("9"));
    EXPECT_EQ(t.text(QStringLiteral("Text27")), QStringLiteral("0"));   // neither half holds the value

    t.drive.setSplitReplies(0);
    t.drive.setDoubleReplies(true);
    t.f->SendComm(RtuFrame(Bytes{0x01, 0x26, 0x00}));
    // Both copies of the reply arrive together as one batch, so the count goes from 2 to 3.
    ASSERT_TRUE(WaitUntil([&] { return t.batches() == 3; }));
    // 9 from the split reply plus 18 for the two copies gives 27.
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("27"));
    // The first frame of the doubled batch is decoded.
    EXPECT_EQ(t.text(QStringLiteral("Text27")), QStringLiteral(" 10000"));
}

TEST(LinkE2E, FarEndCloseChangesOnlyTheCaption)
{
    Linked t;
    ASSERT_TRUE(t.connected);
    // The drive side drops the connection, not the console.
    t.drive.closeClient();
    ASSERT_TRUE(WaitUntil([&] { return t.f->windowTitle() == QStringLiteral("连接关闭"); }));
    // The connect button stays locked and no dialog appears; only the caption reacts.
    EXPECT_FALSE(t.f->control(QStringLiteral("Command32"))->isEnabled());
    EXPECT_TRUE(t.dialogs->shown.isEmpty());
    // Requests still go to the log and the counter.
    t.click(QStringLiteral("Command12"));
    // Label44 counts sent bytes: the 5-byte handshake frame.
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("5"));
}

TEST(LinkE2E, AsciiFramingRoundTrip)
{
    Linked t;
    ASSERT_TRUE(t.connected);
    t.drive.setAsciiFraming(true);
    t.drive.setAddress(1);
    t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));

    t.click(QStringLiteral("Command13"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text7")) == QLatin1String(" 1"); }));
    // ':' then hex of 00 21 00 and the LRC DF (0x21 summed, two's complement is DF), then CR LF.
    EXPECT_EQ(t.drive.received(), QByteArray(":002100DF\r\n"));
    // The reply from drive 1 is decoded by its real code, not as a homing-speed reply.
    EXPECT_EQ(t.text(QStringLiteral("Text28")), QStringLiteral("0"));

    t.drive.setAnswer(0x69, {0x00, 0x00, 0x01, 0x5E});
    t.f->SendComm(AsciiFrame(Bytes{0x01, 0x69, 0x00}));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text20")) == QLatin1String(" 4"); }));
}

TEST(LinkE2E, TextRepliesNeverPutCharactersIntoBoxes)
{
    Linked t;
    ASSERT_TRUE(t.connected);
    t.drive.setAsciiFraming(true);
    t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    const QStringList untouched = {QStringLiteral("Text17"), QStringLiteral("Text18"), QStringLiteral("Text27"),
                                   QStringLiteral("Text28")};

    // A start-speed reply split over two arrivals: neither half is a frame.
    t.drive.setAnswer(0x26, {0x00, 0x00, 0x27, 0x10});
    // Nine characters hold ':' and four hex pairs, so neither part is a whole text frame.
    t.drive.setSplitReplies(9);
    t.click(QStringLiteral("Command57"));
    ASSERT_TRUE(WaitUntil([&] { return t.batches() == 2; }));
    for (const QString& box : untouched)
        EXPECT_EQ(t.text(box), QStringLiteral("0")) << box.toStdString();
    // Each description line ends in "\n\r", so its absence means none was written.
    EXPECT_FALSE(t.f->RichTextBox1->text().contains(QStringLiteral("\n\r"))) << "no description line";

    // A whole reply with a wrong LRC is read by its real code.
    t.drive.setSplitReplies(0);
    // These bytes go out unchanged; the bytes sum to 62 hex, so the LRC would be 9E, not 94.
    t.drive.queueRaw(QByteArray(":0126040000271094\r\n"));
    t.click(QStringLiteral("Command57"));
    ASSERT_TRUE(WaitUntil([&] { return t.text(QStringLiteral("Text27")) == QLatin1String(" 10000"); }));
    // The ASCII dump comes first, then the hex dump of the same batch.
    EXPECT_TRUE(t.f->RichTextBox1->text().startsWith(QStringLiteral("RecAsc::0126040000271094\r\n\nRecHex:")));
    // The homing-speed description would show the reply read as a different code.
    EXPECT_FALSE(t.f->RichTextBox1->text().contains(QStringLiteral("查询归零运动速度")));
    EXPECT_EQ(t.text(QStringLiteral("Text28")), QStringLiteral("0"));
}

// One message, and the panel back in its closed state, ready for another try.
static void ExpectOneFailureMessage(const ConsoleFixture& t, const char* what)
{
    // ASSERT_EQ here only leaves this helper, so the calling test goes on.
    ASSERT_EQ(t.dialogs->shown.size(), 1) << what;
    EXPECT_TRUE(t.dialogs->shown.front().text.startsWith(QStringLiteral("网络连接失败！"))) << what;
    EXPECT_EQ(t.dialogs->shown.front().title, QStringLiteral("KORIVA数控网络调试工具v6.3")) << what;
    EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled()) << what;
    EXPECT_FALSE(t.f->control(QStringLiteral("Command33"))->isEnabled()) << what;
    EXPECT_TRUE(t.f->control(QStringLiteral("COM_PORT"))->isEnabled()) << what;
    EXPECT_TRUE(t.f->control(QStringLiteral("Text44"))->isEnabled()) << what;
    EXPECT_EQ(t.f->windowTitle(), QStringLiteral("KORIVA数控网络调试工具v6.3")) << what;
}

TEST(LinkE2E, NoAttemptForBadPortTextsOrForeignHosts)
{
    // Empty, zero, above 65535, non-numeric, mixed and negative port texts.
    for (const char* port : {"", "0", "65536", "70000", "abc", "50a", "-1"}) {
        // A fresh fixture per port keeps each case's dialog count separate.
        ConsoleFixture t;
        t.type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
        t.type(QStringLiteral("Text44"), QLatin1String(port));
        t.click(QStringLiteral("Command32"));
        // Spin runs the event loop briefly so any connect attempt would have time to show.
        Spin(20);
        EXPECT_FALSE(t.f->Winsock1->isConnected()) << port;
        ExpectOneFailureMessage(t, port);
        // Said in Chinese, naming the port text as typed; no English of our own.
        const QString notice = t.dialogs->shown.value(0).text;
        EXPECT_EQ(notice, QStringLiteral("网络连接失败！\n端口“%1”不是1到65535之间的数字").arg(QLatin1String(port))) << port;
        // The typed port is removed first, so letters in "abc" or "50a" are not counted.
        EXPECT_FALSE(QString(notice).remove(QLatin1String(port)).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << notice.toStdString();
    }
    // Test builds refuse any host outside loopback before a socket is touched.
    EXPECT_TRUE(TcpLink::loopbackOnly());
    ConsoleFixture t;
    // Nothing is typed, so the default host and port are used.
    t.click(QStringLiteral("Command32"));   // the default host 192.168.0.10
    Spin(20);
    ExpectOneFailureMessage(t, "foreign host");
    EXPECT_TRUE(t.dialogs->shown.front().text.contains(QStringLiteral("192.168.0.10")));
}

TEST(LinkE2E, RefusedConnectionSaysSoOnceAndClosesThePanel)
{
    quint16 port = 0;
    {
        // A port that was free a moment ago: nothing listens there now.
        QTcpServer probe;
        // Port 0 lets the system pick a free port; the probe closes at the end of the scope,
        // before the console connects.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ConsoleFixture t;
    t.type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    t.type(QStringLiteral("Text44"), QString::number(port));
    t.click(QStringLiteral("Command32"));
    // Waits for the first dialog, then spins so a second one would also be caught.
    ASSERT_TRUE(WaitUntil([&] { return !t.dialogs->shown.isEmpty(); }));
    Spin(50);
    ExpectOneFailureMessage(t, "refused");

    // The closed panel connects again once the drive listens.
    SimDrive drive;
    // The same panel connects; the count of 1 shows no new dialog came with success.
    EXPECT_TRUE(t.connectTo(drive));
    EXPECT_EQ(t.dialogs->shown.size(), 1);
}
