// An adapter unplugged under each serial program: its device node goes and
// the line hangs up. One notice tells of it, naming the port as the engineer
// typed it and the device it named, in the program's language.
#include "platform/serialcontrol.h"
#include "support/console_fixture.h"
#include "support/dcdrive_fixture.h"
#include "support/fwupdate_fixture.h"
#include "support/ptypair.h"
#include "support/simdrive.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace koriva::test {
namespace {

// The stand-in for a USB adapter: a device node (a link to a
// pseudo-terminal) that every port number names.
struct Adapter {
    PtyPair pty;
    QTemporaryDir dir;
    QString node = dir.filePath(QStringLiteral("ttyUSB70"));
    std::unique_ptr<PortNumbersTo> ports;

    Adapter()
    {
        EXPECT_TRUE(QFile::link(pty.slavePath(), node));
        ports = std::make_unique<PortNumbersTo>(node);
    }
    void unplug()
    {
        QFile::remove(node);
        pty.closeMaster();
    }
};

// The texts of the notices a window has shown; the window lives as long as
// the reader does.
template <class Window>
std::function<QStringList()> NoticesOf(std::shared_ptr<Window> c)
{
    return [c] {
        QStringList out;
        for (const auto& m : c->dialogs->shown)
            out << m.text;
        return out;
    };
}

// Types 170 as the port number, opens the port, and hands back the reader
// of the notices shown since.
using Opener = std::function<void(std::function<QStringList()>& notices)>;

template <class Make>
Opener Opens(Make make, const char* openButton)
{
    return [make, openButton](std::function<QStringList()>& notices) {
        auto c = make();
        c->type(QStringLiteral("COM_PORT"), QStringLiteral("170"));
        c->click(QLatin1String(openButton));
        ASSERT_TRUE(c->f->MSComm1->portOpen());
        notices = NoticesOf(c);
    };
}

// As Opens, for a window with the raw-frame tools: `send` then types a
// request into Text1 and presses "发16进制", and `logged` reads the send log
// and its byte counter.
struct SendingWindow {
    std::function<QStringList()> notices;
    std::function<void(const QString&)> send;
    std::function<QString()> logged;
};
using SendOpener = std::function<void(SendingWindow&)>;

template <class Make>
SendOpener OpensForSending(Make make)
{
    return [make](SendingWindow& w) {
        auto c = make();
        c->type(QStringLiteral("COM_PORT"), QStringLiteral("170"));
        c->click(QStringLiteral("Command32"));
        ASSERT_TRUE(c->f->MSComm1->portOpen());
        w.notices = NoticesOf(c);
        w.send = [c](const QString& hex) {
            c->type(QStringLiteral("Text1"), hex);
            c->click(QStringLiteral("Command1"));
        };
        w.logged = [c] { return c->sendLogAndCount(); };
    };
}

Opener Console(Edition (*edition)())
{
    return Opens([edition] { return std::make_shared<ConsoleFixture>(edition()); }, "Command32");
}

struct UnplugCase {
    const char* name;
    Opener open;
    const char* notice;   // %1: the device node
};

void PrintTo(const UnplugCase& c, std::ostream* os) { *os << c.name; }

class UnpluggedAdapter : public ::testing::TestWithParam<UnplugCase> {};

TEST_P(UnpluggedAdapter, OneNoticeNamesThePortInTheProgramsLanguage)
{
    Adapter adapter;
    std::function<QStringList()> notices;
    GetParam().open(notices);
    ASSERT_TRUE(notices);
    ASSERT_TRUE(notices().isEmpty());
    adapter.unplug();
    ASSERT_TRUE(WaitUntil([&] { return !notices().isEmpty(); }, 3000));
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(notices(), QStringList{QString::fromUtf8(GetParam().notice).arg(adapter.node)});
    notices = nullptr;   // the window goes before the adapter
}

INSTANTIATE_TEST_SUITE_P(Programs, UnpluggedAdapter,
    ::testing::Values(
        UnplugCase{"SerialCn", Console(SerialCnEdition), "串口已断开！\nCOM170 (%1)：设备已不存在"},
        UnplugCase{"SerialCn636", Console(SerialCn636Edition), "串口已断开！\nCOM170 (%1)：设备已不存在"},
        UnplugCase{"ModbusEn", Console(ModbusEnEdition), "Serial port lost!\nCOM170 (%1): the device is gone"},
        UnplugCase{"ModbusEn633", Console(ModbusEn633Edition), "Serial port lost!\nCOM170 (%1): the device is gone"},
        UnplugCase{"DcDrive", Opens([] { return std::make_shared<DcFixture>(); }, "Command32"),
            "串口已断开！\nCOM170 (%1)：设备已不存在"},
        UnplugCase{"FwUpdate",
            Opens(
                [] {
                    auto c = std::make_shared<FwUpdateFixture>();
                    c->f->Option2->setChecked(true);   // "COMM PORT"
                    return c;
                },
                "Command12"),
            "The serial port is gone!\nCOM170 (%1): the device is gone"}),
    [](const auto& info) { return std::string(info.param.name); });

// A request sent the moment the adapter is pulled: the line takes nothing,
// so the send log and its counter stay as they were, and the loss is told
// once.
struct SendCase {
    const char* name;
    SendOpener open;
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class RequestIntoAPulledAdapter : public ::testing::TestWithParam<SendCase> {};

TEST_P(RequestIntoAPulledAdapter, IsNeitherLoggedNorCounted)
{
    Adapter adapter;
    SendingWindow w;
    GetParam().open(w);
    ASSERT_TRUE(w.notices);
    const QString before = w.logged();
    ASSERT_TRUE(before.endsWith(QStringLiteral("|0")));
    adapter.unplug();
    w.send(QStringLiteral("01 03 00 10 00 02"));
    EXPECT_EQ(w.logged(), before);
    ASSERT_TRUE(WaitUntil([&] { return !w.notices().isEmpty(); }, 3000));
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(w.notices().size(), 1) << w.notices().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(w.notices().value(0).contains(adapter.node)) << w.notices().value(0).toStdString();
    EXPECT_EQ(w.logged(), before);
    w = {};   // the window goes before the adapter
}

INSTANTIATE_TEST_SUITE_P(Programs, RequestIntoAPulledAdapter,
    ::testing::Values(
        SendCase{"SerialCn", OpensForSending([] { return std::make_shared<ConsoleFixture>(SerialCnEdition()); })},
        SendCase{"ModbusEn", OpensForSending([] { return std::make_shared<ConsoleFixture>(ModbusEnEdition()); })},
        SendCase{"DcDrive", OpensForSending([] { return std::make_shared<DcFixture>(); })}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace koriva::test
