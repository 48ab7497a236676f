// The simulated drives against the platform links: what the drive hears and
// how its answers arrive.
#include "common/checksum.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "support/ptypair.h"
#include "support/simdrive.h"

#include <gtest/gtest.h>

using namespace koriva;

namespace {

// Appends the CRC of the bytes given, low byte then high byte, so tests can write frames without
// checksums; a three-byte request such as {0x00, 0x21, 0x00} comes back as five bytes.
QByteArray Rtu(Bytes request)
{
    const Crc16 crc = CalcCrc16(request);
    request.push_back(crc.CrcLo);
    request.push_back(crc.CrcHi);
    return ToQByteArray(request);
}

// Each test gets a fresh simulated drive and a link connected to it over loopback.
class SimDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each arrival is kept as its own element, so tests can tell one whole reply from a reply
        // split over several arrivals.
        link.onDataArrival = [this](const QByteArray& b) { arrivals.append(b); };
        link.onClose = [this] { ++closes; };
        link.connectTo(QStringLiteral("127.0.0.1"), QString::number(drive.port()));
        // Both ends must report the connection before any test sends.
        ASSERT_TRUE(WaitUntil([&] { return link.isConnected() && drive.hasClient(); }));
    }
    // ASSERT_TRUE inside a helper returns only from the helper, so a failed send is recorded but
    // the calling test goes on.
    void send(const QByteArray& bytes) { ASSERT_TRUE(link.send(ToBytes(bytes))); }
    // Counts bytes over all arrivals joined, so it holds however the reply was split; false if
    // WaitUntil gives up.
    bool arrived(int n) { return WaitUntil([&] { return arrivals.join().size() >= n; }); }

    SimDrive drive;
    TcpLink link;
    QList<QByteArray> arrivals;
    int closes = 0;
};

} // namespace

TEST_F(SimDriveTest, HandshakeIsAnswered)
{
    // The drive answers the handshake with the same five bytes, in one arrival, and records it
    // both as raw bytes and as one request.
    const QByteArray handshake("\x01\x20\x00\x39\xC0", 5);
    send(handshake);
    ASSERT_TRUE(arrived(5));
    EXPECT_EQ(arrivals, QList<QByteArray>{handshake});
    EXPECT_EQ(drive.received(), handshake);
    ASSERT_EQ(drive.requestCount(), 1);
    EXPECT_EQ(drive.requests()[0], ToBytes(handshake));
}

TEST_F(SimDriveTest, DefaultAndSetAnswers)
{
    // With address 5 set, every reply starts with 5 whatever address the request carried, address
    // 0 in the first case included.
    drive.setAddress(5);
    struct Case {
        Bytes request;
        QByteArray reply;
    };
    const Case cases[] = {
        {{0x00, 0x21, 0x00}, Rtu({0x05, 0x21, 0x00})},
        {{0x01, 0x23, 0x00}, Rtu({0x05, 0x23, 0x01, 0x06})},
        {{0x01, 0x37, 0x00}, Rtu({0x05, 0x37, 0x04, 0, 0, 0, 0})},
        {{0x01, 0x42, 0x00}, Rtu({0x05, 0x42, 0x05, 0, 0, 0, 0, 0})},
        {{0x01, 0x67, 0x00}, Rtu({0x05, 0x67, 0x01, 0x10})},
        {{0x01, 0x25, 0x04, 0x00, 0x00, 0x00, 0x64}, Rtu({0x05, 0x25, 0x04, 0x00, 0x00, 0x00, 0x64})},
        // Standard register read and write.
        {{0x01, 0x03, 0x00, 0x36, 0x00, 0x02}, Rtu({0x05, 0x03, 0x04, 0, 0, 0, 0})},
        {{0x01, 0x10, 0x00, 0x25, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x64}, Rtu({0x05, 0x10, 0x00, 0x25, 0x00, 0x02})},
    };
    // Arrivals are cleared per case so each reply is compared alone; the function code is printed
    // on failure.
    for (const Case& c : cases) {
        arrivals.clear();
        send(Rtu(c.request));
        ASSERT_TRUE(arrived(int(c.reply.size())));
        EXPECT_EQ(arrivals.join(), c.reply) << int(c.request[1]);
    }
    // Replaces the data of function 0x37; the reply grows to 9 bytes: address, function, count 4,
    // four data bytes, two CRC bytes.
    drive.setAnswer(0x37, {0xFF, 0xFF, 0xFF, 0xFE});
    arrivals.clear();
    send(Rtu({0x01, 0x37, 0x00}));
    ASSERT_TRUE(arrived(9));
    EXPECT_EQ(arrivals.join(), Rtu({0x05, 0x37, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST_F(SimDriveTest, SplitDoubleRawAndSilentReplies)
{
    const QByteArray query = Rtu({0x01, 0x26, 0x00});
    const QByteArray reply = Rtu({0x01, 0x26, 0x04, 0, 0, 0, 0});

    // The 9-byte reply arrives as 4 bytes, then the remaining 5.
    drive.setSplitReplies(4);
    send(query);
    ASSERT_TRUE(WaitUntil([&] { return arrivals.size() == 2; }));
    EXPECT_EQ(arrivals[0], reply.left(4));
    EXPECT_EQ(arrivals[1], reply.mid(4));
    drive.setSplitReplies(0);

    arrivals.clear();
    // The doubled reply arrives as a single 18-byte chunk.
    drive.setDoubleReplies(true);
    send(query);
    ASSERT_TRUE(arrived(18));
    EXPECT_EQ(arrivals, QList<QByteArray>{reply + reply});
    drive.setDoubleReplies(false);

    arrivals.clear();
    // The queued bytes go out for the next request, and only those two bytes are seen.
    drive.queueRaw("\x01\x26");
    send(query);
    ASSERT_TRUE(arrived(2));
    EXPECT_EQ(arrivals.join(), QByteArray("\x01\x26"));

    arrivals.clear();
    drive.setSilent(true);
    send(query);
    // The count of 4 includes every request of this test; a silent drive still counts the request
    // but sends nothing during the 20 ms spin.
    ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() == 4; }));
    Spin(20);
    EXPECT_TRUE(arrivals.isEmpty());
}

TEST_F(SimDriveTest, RequestsInPiecesAndAfterGarbage)
{
    const QByteArray query = Rtu({0x01, 0x26, 0x00});
    // The first two bytes of the query alone are not a request; once the rest arrives the drive
    // finds the query after the garbage, while received() keeps all 3 + 5 bytes.
    send(QByteArray("\xFF\x01\x30", 3));   // garbage, one byte looking like a long frame
    send(query.left(2));
    Spin(10);
    EXPECT_EQ(drive.requestCount(), 0);
    send(query.mid(2));
    ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() == 1; }));
    EXPECT_EQ(drive.requests()[0], ToBytes(query));
    ASSERT_TRUE(arrived(9));
    EXPECT_EQ(drive.received().size(), 3 + query.size());
}

TEST_F(SimDriveTest, AsciiFraming)
{
    drive.setAsciiFraming(true);
    // Noise before the colon is skipped and the frame counts only once the LF arrives; the request
    // is stored as decoded bytes, LRC 0xDF included.
    send("xx:012000DF\r");                 // leading noise, CR LF split over two writes
    send("\n");
    const QByteArray reply = DriveResponder::AsciiReply(1, 0x20, {});
    EXPECT_EQ(reply, QByteArray(":012000DF\r\n"));
    ASSERT_TRUE(arrived(int(reply.size())));
    EXPECT_EQ(arrivals.join(), reply);
    ASSERT_EQ(drive.requestCount(), 1);
    EXPECT_EQ(drive.requests()[0], (Bytes{0x01, 0x20, 0x00, 0xDF}));

    arrivals.clear();
    // Differs from the accepted frame only in its LRC, so it is neither counted nor answered.
    send(":012000DE\r\n");                 // wrong LRC: not a request
    Spin(20);
    EXPECT_EQ(drive.requestCount(), 1);
    EXPECT_TRUE(arrivals.isEmpty());
}

TEST_F(SimDriveTest, FarEndCloseReachesTheLink)
{
    drive.closeClient();
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    EXPECT_FALSE(link.isConnected());
    // The drive takes the next client.
    link.connectTo(QStringLiteral("127.0.0.1"), QString::number(drive.port()));
    ASSERT_TRUE(WaitUntil([&] { return link.isConnected() && drive.hasClient(); }));
    // Both the first and the new connection are counted.
    EXPECT_EQ(drive.connectionCount(), 2);
}

TEST(SimSerialDrive, AnswersOnlyAtItsRates)
{
    SimSerialDrive drive;
    ASSERT_TRUE(drive.pty().isOpen());
    drive.setAnswerRates({9600});
    const QString path = drive.slavePath();
    // Port number 3 resolves to the pseudo-terminal, any other number to an empty path; the
    // resolver is cleared at the end.
    SerialControl::setResolver([path](int n) { return n == 3 ? path : QString(); });

    SerialControl port;
    port.setCommPort(3);
    const QByteArray query = Rtu({0x00, 0x21, 0x00});
    const QByteArray reply = Rtu({0x01, 0x21, 0x00});
    // The query reaches the drive at each rate, but only at 9600 does the drive count it and
    // answer; at 4800 and 19200 nothing comes back within 30 ms.
    for (int rate : {4800, 9600, 19200}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(port.setSettings(QStringLiteral("%1,n,8,1").arg(rate)));
        ASSERT_TRUE(port.open());
        drive.clearReceived();
        ASSERT_EQ(port.output(ToBytes(query)), SerialControl::Written::Sent);
        ASSERT_TRUE(WaitUntil([&] { return drive.received() == query; }));
        if (rate == 9600) {
            ASSERT_TRUE(WaitUntil([&] { return port.inBufferCount() >= reply.size(); }));
            EXPECT_EQ(port.input(), reply);
            EXPECT_EQ(drive.requestCount(), 1);
        } else {
            Spin(30);
            EXPECT_EQ(port.inBufferCount(), 0);
            EXPECT_EQ(drive.requestCount(), 0);
        }
        port.close();
    }
    SerialControl::setResolver(nullptr);
}
