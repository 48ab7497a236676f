// How replies are read, through the real receive paths: the network console
// over TCP, the Chinese serial console and the DC drive setup tool over a
// pseudo-terminal, each under both framing choices. Whatever the framing box
// holds, a batch of whole text frames is read frame by frame by the code each
// carries; a batch of only the characters a text frame holds that is not
// whole frames shows as its dump lines only; any other batch, the RTU reply
// of a drive at address 58 (3A hex, a ":") among them, is read by its byte 1.
#include "common/colours.h"
#include "common/hextext.h"
#include "platform/lamp.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/console_fixture.h"
#include "support/dcdrive_fixture.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include <QLabel>
#include <gtest/gtest.h>
#include <functional>

namespace koriva::test {
namespace {

enum class Shape { Rtu, Text, TwoTexts, Cut, Tail };

struct RuleCase {
    const char* name;
    uint8_t address;
    Shape shape;
    int lines;   // description lines the batch adds; 0: the dumps only
};

const RuleCase kCases[] = {
    {"RTU reply of drive 58", 0x3A, Shape::Rtu, 1},
    {"RTU reply of drive 1", 0x01, Shape::Rtu, 1},
    {"whole text frame", 0x01, Shape::Text, 1},
    {"whole text frame of drive 58", 0x3A, Shape::Text, 1},
    {"two whole text frames", 0x01, Shape::TwoTexts, 2},
    {"text frame cut short", 0x01, Shape::Cut, 0},
    {"tail of a text frame", 0x01, Shape::Tail, 0},
};

QByteArray Batch(const RuleCase& c, uint8_t code, const Bytes& data)
{
    const QByteArray text = DriveResponder::AsciiReply(c.address, code, data);
    switch (c.shape) {
    case Shape::Rtu:
        return DriveResponder::RtuReply(c.address, code, data);
    case Shape::Text:
        return text;
    case Shape::TwoTexts:
        return text + text;
    case Shape::Cut:
        return text.left(9);   // ":", address, code, length, no CR LF
    case Shape::Tail:
        return text.mid(9);
    }
    return {};
}

// One window and its drive: the query button, the reply it asks for, and
// what a decoded reply changes.
struct Rig {
    WindowFixture& fx;
    DriveResponder& drive;
    std::function<QString()> log;
    const char* button;
    uint8_t code;
    Bytes data;
    const char* description;
    std::function<void()> reset;      // puts the reply's controls back
    std::function<bool()> decoded;    // the reply's value is shown
};

void RunCases(const Rig& r)
{
    for (const char* framing : {"Modbus RTU", "Modbus ASC"}) {
        r.fx.type(QStringLiteral("Combo7"), QLatin1String(framing));
        r.drive.setAsciiFraming(QLatin1String(framing) != QLatin1String("Modbus RTU"));
        for (const RuleCase& c : kCases) {
            SCOPED_TRACE(std::string(framing) + ": " + c.name);
            r.reset();
            r.fx.click(QStringLiteral("Command36"));
            const QByteArray batch = Batch(c, r.code, r.data);
            r.drive.queueRaw(batch);
            r.fx.click(QLatin1String(r.button));
            ASSERT_TRUE(WaitUntil([&] { return r.fx.text(QStringLiteral("Label45")) == QString::number(batch.size()); }));
            // One entry: the dumps of exactly these bytes, then the description lines.
            QString below = QStringLiteral("\nRecHex:") + FormatHexLine(ToBytes(batch)) + QLatin1Char('\n');
            for (int i = 0; i < c.lines; ++i)
                below += QString::fromUtf8(r.description) + QStringLiteral("\n\r");
            const QString log = r.log();
            EXPECT_TRUE(log.startsWith(QStringLiteral("RecAsc:"))) << log.toStdString();
            EXPECT_TRUE(log.endsWith(below)) << log.toStdString();
            EXPECT_EQ(log.count(QStringLiteral("RecHex:")), 1) << log.toStdString();
            EXPECT_EQ(r.decoded(), c.lines > 0);
        }
    }
}

// The console's closed-loop position query (58 hex) answered with 42.
Rig ConsoleRig(ConsoleFixture& t, DriveResponder& drive)
{
    return Rig{t,
               drive,
               [&t] { return t.f->RichTextBox1->text(); },
               "Command46",
               0x58,
               {0x00, 0x00, 0x00, 0x2A},
               "查询闭环绝对位置:",
               [&t] { t.type(QStringLiteral("Text37"), QStringLiteral("0")); },
               [&t] { return t.text(QStringLiteral("Text37")) == QLatin1String(" 42"); }};
}

TEST(ReplyRuleE2E, NetworkConsole)
{
    ConsoleFixture t;
    SimDrive drive;
    ASSERT_TRUE(t.connectTo(drive));
    RunCases(ConsoleRig(t, drive));
}

TEST(ReplyRuleE2E, SerialConsole)
{
    SimSerialDrive drive;
    ASSERT_TRUE(drive.pty().isOpen());
    const QString device = drive.slavePath();
    SerialControl::setResolver([device](int) { return device; });
    {
        ConsoleFixture t(SerialCnEdition());
        t.click(QStringLiteral("Command32"));
        ASSERT_TRUE(t.f->MSComm1->portOpen());
        RunCases(ConsoleRig(t, drive));
        EXPECT_TRUE(t.f->MSComm1->portOpen());
        t.f->MSComm1->close();
    }
    SerialControl::setResolver({});
}

TEST(ReplyRuleE2E, DcDriveTool)
{
    SimSerialDrive drive;
    ASSERT_TRUE(drive.pty().isOpen());
    DcFixture fx;
    ASSERT_TRUE(fx.openOn(drive.slavePath()));
    dcdrive::FrmMain& f = *fx.f;
    const auto lamp = [&f](const char* name) { return f.control<Lamp>(QLatin1String(name)); };
    // The status query (41 hex) answered with an alarm and a running motor:
    // both lamps red.
    RunCases(Rig{fx,
                 drive,
                 [&f] { return f.RichTextBox1->text(); },
                 "Command29",
                 0x41,
                 {0x01, 0x01},
                 "查询报警及运动状态:",
                 [&] {
                     lamp("Shape1")->setColour(kWindowTextColour);
                     lamp("Shape2")->setColour(kWindowTextColour);
                 },
                 [&] { return lamp("Shape1")->colour() == kRedColour && lamp("Shape2")->colour() == kRedColour; }});
    EXPECT_TRUE(f.MSComm1->portOpen());
    f.MSComm1->close();
}

} // namespace
} // namespace koriva::test
