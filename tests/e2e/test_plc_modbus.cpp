// PLC register mapping: the frames the window sends with "PLC标准(03/10)"
// ticked, checked against known-good frames and against libmodbus's RTU
// server, an independent Modbus implementation, behind a pseudo-terminal.
#include "console_fixture.h"

#include "common/checksum.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "protocol/request.h"
#include "console/panels/tools/sequencerpanel.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "support/ptypair.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#ifdef KORIVA_HAVE_LIBMODBUS
#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#endif

namespace koriva::test {
namespace {

Bytes Hex(const char* text)
{
    return ParseHexText(QLatin1String(text));
}

Bytes WithCrc(Bytes body)
{
    const Crc16 crc = CalcCrc16(body);
    body.push_back(crc.CrcLo);
    body.push_back(crc.CrcHi);
    return body;
}

// A console in PLC mode with the given base.
struct Plc : ConsoleFixture {
    explicit Plc(const char* base = "0")
    {
        f->Check2->setChecked(true);
        type(QStringLiteral("Text34"), QLatin1String(base));
    }
    Bytes lastSent() const { return ParseHexText(lastSentHex()); }
};

// ---------------------------------------------------------------- known-good frames

TEST(PlcMapping, RenderedFrames)
{
    struct Case {
        const char* base;
        bool write;
        Bytes request;   // as handed to the send path
        Bytes sent;
    };
    Bytes nine = Hex("01 43 09 01 01 01 01 01 01 01 01 01");
    Bytes nineSent = Hex("01 10 00 43 00 06 0C 01 01 01 01 01 01 01 01 01 00 00 00");
    const Case cases[] = {
        {"0", false, WithCrc(Hex("01 36 00")), Hex("01 03 00 36 00 02 24 05")},
        {"100", false, WithCrc(Hex("01 36 00")), Hex("01 03 00 9A 00 02 E4 24")},
        {"0", false, WithCrc(Hex("01 20 00")), Hex("01 03 00 20 00 00 44 00")},   // zero registers
        {"0", true, Hex("01 25 04 00 00 00 64 FC DE"), Hex("01 10 00 25 00 02 04 00 00 00 64 30 63")},
        {"0", true, WithCrc(nine), WithCrc(nineSent)},
        {"0", true, WithCrc(Hex("01 38 00")), WithCrc(Hex("01 10 00 38 00 00 00"))},
        // An ASCII frame is rendered from the request it carries.
        {"100", false, AsciiFrame(Hex("01 36 00")), Hex("01 03 00 9A 00 02 E4 24")},
        {"0", true, AsciiFrame(Hex("01 25 04 00 00 00 64")), Hex("01 10 00 25 00 02 04 00 00 00 64 30 63")},
        // An RTU request to address 3A hex whose CRC is 0D 0A: no ASCII frame.
        {"0", true, WithCrc(Hex("3A 25 04 00 00 A4 50")), WithCrc(Hex("3A 10 00 25 00 02 04 00 00 A4 50"))},
        // The base is read afresh each time, by the typed-number rule.
        {"&H100", false, WithCrc(Hex("07 23 00")), WithCrc(Hex("07 03 01 23 00 02"))},
        {"65500", false, WithCrc(Hex("01 23 00")), WithCrc(Hex("01 03 FF FF 00 02"))},   // the top register
    };
    ASSERT_EQ(WithCrc(Hex("3A 25 04 00 00 A4 50")).back(), 0x0A);
    for (const Case& c : cases) {
        Plc t(c.base);
        (c.write ? t.f->Option4 : t.f->Option3)->setChecked(true);
        t.f->SendComm(c.request);
        EXPECT_EQ(t.lastSentHex(), FormatHexLine(c.sent)) << FormatHexLine(c.request).toStdString();
        EXPECT_EQ(t.text(QStringLiteral("Label44")), QString::number(c.sent.size()));
        EXPECT_TRUE(t.f->RichTextBox2->text().contains(QStringLiteral("西门子标准格式:")));
        EXPECT_TRUE(t.dialogs->shown.isEmpty());
    }
    EXPECT_EQ(nineSent.size() + 2, 21u);
}

TEST(PlcMapping, PanelButtonsChooseTheDirection)
{
    Plc t("100");
    t.click(QStringLiteral("Command15"));   // query baud rate (23 hex): a read of two registers
    EXPECT_EQ(t.lastSent(), WithCrc(Hex("01 03 00 87 00 02")));
    EXPECT_TRUE(t.f->Option3->isChecked());

    t.type(QStringLiteral("Text12"), QStringLiteral("100"));
    t.click(QStringLiteral("Command17"));   // start speed: a write
    EXPECT_EQ(t.lastSent(), WithCrc(Hex("01 10 00 89 00 02 04 00 00 00 64")));
    EXPECT_TRUE(t.f->Option4->isChecked());

    // A ">" records the request unrendered; PLC mode stays on.
    t.click(QStringLiteral("Command51"));   // pulse speed
    EXPECT_EQ(t.lastSent(), Hex("01 03 00 9A 00 02 E4 24"));
    EXPECT_EQ(t.listLines(), QStringList{FormatHexLine(WithCrc(Hex("01 36 00")))});

    // The raw tools switch PLC mode off.
    t.type(QStringLiteral("Text1"), QStringLiteral("01 36 00"));
    t.click(QStringLiteral("Command11"));
    EXPECT_FALSE(t.f->Check2->isChecked());
    EXPECT_EQ(t.lastSent(), WithCrc(Hex("01 36 00")));
}

TEST(PlcMapping, RegisterBaseButton)
{
    struct Case {
        const char* base;
        bool accepted;
        const char* sent;   // when known by heart
    };
    const Case cases[] = {
        {"1000", true, "01 3F 04 00 00 03 E8 FF B1 "},
        {"65503", true, nullptr},
        {"-1", true, nullptr},   // sent as FF FF FF FF
        {"65504", false, nullptr},
    };
    for (const Case& c : cases) {
        Plc t(c.base);
        t.click(QStringLiteral("Command3"));
        if (!c.accepted) {
            EXPECT_TRUE(t.sentHexLines().isEmpty());
            ASSERT_EQ(t.dialogs->shown.size(), 1);
            EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("偏移地址超出范围,请设置0-65500之间"));
            EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("系统提示"));
            EXPECT_FALSE(t.f->Check2->isChecked());
            EXPECT_FALSE(t.f->Text34->isEnabled());
            continue;
        }
        // Sent unrendered, then PLC mode is on again.
        Bytes req = Hex("01 3F 04 00 00 00 00");
        PutInt32BE(req, 3, int32_t(QByteArray(c.base).toInt()));
        EXPECT_EQ(t.lastSent(), WithCrc(req)) << c.base;
        if (c.sent) {
            EXPECT_EQ(t.lastSentHex(), QLatin1String(c.sent));
        }
        EXPECT_FALSE(t.f->RichTextBox2->text().contains(QStringLiteral("西门子标准格式:")));
        EXPECT_TRUE(t.f->Check2->isChecked());
        EXPECT_TRUE(t.f->Text34->isEnabled());
        EXPECT_TRUE(t.dialogs->shown.isEmpty());
    }
}

TEST(PlcMapping, RefusedRenderingsSendNothing)
{
    struct Case {
        const char* base;
        bool write;
        Bytes request;
    };
    Bytes big = Hex("01 43 15");
    big.resize(3 + 21, 0x01);
    const Case cases[] = {
        {"65500", false, WithCrc(Hex("01 43 00"))},   // register 65567
        {"-100", false, WithCrc(Hex("01 20 00"))},    // register -68
        {"&H7FFFFFFF", true, WithCrc(Hex("01 25 04 00 00 00 64"))},
        {"0", true, WithCrc(big)},                    // 21 data bytes
        {"0", false, Hex("01 20")},                   // too short
        {"0", false, ParseHexText(QStringLiteral("3A 30 31 5A 5A 0D 0A"))},   // ":01ZZ" CR LF
        {"0", true, ParseHexText(QStringLiteral("3A 30 31 32 30 30 30 30 30 0D 0A"))},   // wrong LRC
    };
    for (const Case& c : cases) {
        Plc t(c.base);
        (c.write ? t.f->Option4 : t.f->Option3)->setChecked(true);
        t.f->SendComm(c.request);
        EXPECT_TRUE(t.sentHexLines().isEmpty()) << FormatHexLine(c.request).toStdString();
        EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());
        EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
        EXPECT_EQ(t.dialogs->shown.size(), 1);
    }
}

TEST(PlcMapping, FramesOfThreeToFiveBytesRenderWithoutData)
{
    // A hex line without checksum (as "发16进制" records it) still holds the
    // address, code and length: a read renders, a write carries no data.
    struct Case {
        bool write;
        const char* frame;
        const char* sent;
    };
    const Case cases[] = {
        {false, "01 36 00", "01 03 00 36 00 02 24 05 "},
        {false, "01 20 00 39", "01 03 00 20 00 00 44 00 "},
        {true, "01 38 00", nullptr},
    };
    for (const Case& c : cases) {
        Plc t("0");
        (c.write ? t.f->Option4 : t.f->Option3)->setChecked(true);
        t.f->SendComm(Hex(c.frame));
        ASSERT_EQ(t.sentHexLines().size(), 1) << c.frame;
        if (c.sent)
            EXPECT_EQ(t.lastSentHex(), QString::fromLatin1(c.sent));
        else
            EXPECT_EQ(t.lastSentHex(), FormatHexLine(WithCrc(Hex("01 10 00 38 00 00 00"))));
        EXPECT_TRUE(t.dialogs->shown.isEmpty());
    }
}

// Nothing went out, so the receive poll runs on at its own rhythm: started
// when it was not running, never set back to the 20 ms of a sent request.
TEST(PlcMapping, RefusalKeepsTheReceivePollRunningAtItsRhythm)
{
    Plc t("-100");
    const int interval = t.f->Timer1->interval();
    t.f->SendComm(WithCrc(Hex("01 20 00")));
    EXPECT_TRUE(t.f->Timer1->enabled());
    EXPECT_EQ(t.f->Timer1->interval(), interval);
    EXPECT_NE(interval, 20);
}

// ---------------------------------------------------------------- libmodbus peer

#ifdef KORIVA_HAVE_LIBMODBUS

// libmodbus's RTU server (slave 1, 65536 holding registers) on the slave side
// of a pseudo-terminal; the test writes frames into the master side.
class ModbusServer {
public:
    ModbusServer()
    {
        if (!pty_.isOpen())
            return;
        const QByteArray path = pty_.slavePath().toLocal8Bit();
        ctx_ = modbus_new_rtu(path.constData(), 9600, 'N', 8, 1);
        map_ = modbus_mapping_new(0, 0, 65536, 0);
        if (!ctx_ || !map_ || modbus_set_slave(ctx_, 1) != 0 || modbus_connect(ctx_) != 0)
            return;
        modbus_set_indication_timeout(ctx_, 0, 50000);
        running_ = true;
        thread_ = std::thread([this] { serve(); });
    }
    ~ModbusServer()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        if (ctx_) {
            modbus_close(ctx_);
            modbus_free(ctx_);
        }
        if (map_)
            modbus_mapping_free(map_);
    }
    bool ok() const { return running_; }

    // Sends a frame to the server and returns its reply ("" for none).
    Bytes exchange(const Bytes& frame)
    {
        pty_.readMasterNow();
        pty_.writeMaster(ToQByteArray(frame));
        return ToBytes(pty_.readMaster(1500));
    }
    uint16_t reg(int n)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return map_->tab_registers[n];
    }
    void setReg(int n, uint16_t v)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        map_->tab_registers[n] = v;
    }
    int accepted() const { return accepted_; }
    int badCrc() const { return badCrc_; }

private:
    void serve()
    {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (running_) {
            const int rc = modbus_receive(ctx_, query);
            if (rc > 0) {
                ++accepted_;
                std::lock_guard<std::mutex> lock(mutex_);
                modbus_reply(ctx_, query, rc, map_);
            } else if (rc < 0 && errno == EMBBADCRC) {
                ++badCrc_;
            }
        }
    }

    PtyPair pty_;
    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* map_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::atomic<bool> running_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> badCrc_{0};
};

bool CrcHolds(const Bytes& frame)
{
    if (frame.size() < 3)
        return false;
    const Crc16 crc = CalcCrc16(ByteView(frame).first(frame.size() - 2));
    return crc.CrcLo == frame[frame.size() - 2] && crc.CrcHi == frame.back();
}

TEST(PlcModbusPeer, ReadsAndWritesReachTheRegisters)
{
    ModbusServer server;
    ASSERT_TRUE(server.ok());
    constexpr int base = 100;
    Plc t("100");

    // Read of the pulse speed: two registers at base + 36 hex.
    server.setReg(base + 0x36, 0x1234);
    server.setReg(base + 0x37, 0x5678);
    t.click(QStringLiteral("Command28"));
    Bytes reply = server.exchange(t.lastSent());
    EXPECT_EQ(reply, WithCrc(Hex("01 03 04 12 34 56 78")));

    // Write of the start speed: the value lands at base + 25 hex, high word first.
    server.setReg(base + 0x25, 0xFFFF);
    server.setReg(base + 0x26, 0xFFFF);
    t.type(QStringLiteral("Text12"), QStringLiteral("100"));
    t.click(QStringLiteral("Command17"));
    reply = server.exchange(t.lastSent());
    EXPECT_EQ(reply, WithCrc(Hex("01 10 00 89 00 02")));
    EXPECT_EQ(server.reg(base + 0x25), 0x0000);
    EXPECT_EQ(server.reg(base + 0x26), 0x0064);

    // A negative 32-bit value, two's complement across both registers.
    t.type(QStringLiteral("Text12"), QStringLiteral("-2"));
    t.click(QStringLiteral("Command17"));
    EXPECT_TRUE(CrcHolds(server.exchange(t.lastSent())));
    EXPECT_EQ(server.reg(base + 0x25), 0xFFFF);
    EXPECT_EQ(server.reg(base + 0x26), 0xFFFE);

    EXPECT_EQ(server.accepted(), 3);
    EXPECT_EQ(server.badCrc(), 0);
}

TEST(PlcModbusPeer, WriteOfOddDataIsPaddedToWholeRegisters)
{
    ModbusServer server;
    ASSERT_TRUE(server.ok());
    Plc t("0");
    t.f->Option4->setChecked(true);
    // A request with 5 data bytes: two groups, four registers, three pad bytes.
    t.f->SendComm(WithCrc(Hex("01 30 05 11 22 33 44 55")));
    const Bytes reply = server.exchange(t.lastSent());
    EXPECT_EQ(reply, WithCrc(Hex("01 10 00 30 00 04")));
    EXPECT_EQ(server.reg(0x30), 0x1122);
    EXPECT_EQ(server.reg(0x31), 0x3344);
    EXPECT_EQ(server.reg(0x32), 0x5500);
    EXPECT_EQ(server.reg(0x33), 0x0000);
}

TEST(PlcModbusPeer, ZeroRegisterAccessesAreWellFormed)
{
    // Codes outside the two-register list are read, and data-less requests
    // written, as zero registers. The server takes these frames apart and
    // answers them with its "illegal data value" exception (03): the frames
    // are well formed, a standard server just has nothing to move.
    ModbusServer server;
    ASSERT_TRUE(server.ok());
    Plc t("200");

    // Clear absolute position as its button sends it: a read.
    t.click(QStringLiteral("Command66"));
    EXPECT_EQ(t.lastSent(), WithCrc(Hex("01 03 01 00 00 00")));
    EXPECT_EQ(server.exchange(t.lastSent()), WithCrc(Hex("01 83 03")));

    // The same request replayed by the sequencer after a write button left
    // "写" selected: a write without data.
    t.f->Check2->setChecked(false);
    t.click(QStringLiteral("Command69"));   // ">" records the request
    const QStringList recorded = t.listLines();
    ASSERT_EQ(recorded.size(), 1);
    t.f->Check2->setChecked(true);
    t.type(QStringLiteral("Text34"), QStringLiteral("200"));
    t.click(QStringLiteral("Command17"));
    ASSERT_TRUE(t.f->Option4->isChecked());
    server.exchange(t.lastSent());
    t.f->SeqIndex = 0;
    t.f->Timer2->fire();
    EXPECT_EQ(t.lastSent(), WithCrc(Hex("01 10 01 00 00 00 00")));
    EXPECT_EQ(server.exchange(t.lastSent()), WithCrc(Hex("01 90 03")));

    EXPECT_EQ(server.accepted(), 3);
    EXPECT_EQ(server.badCrc(), 0);
}

#else

TEST(PlcModbusPeer, NeedsLibmodbus)
{
    GTEST_SKIP() << "built without libmodbus";
}

#endif

} // namespace
} // namespace koriva::test
