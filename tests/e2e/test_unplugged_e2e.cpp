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

// Types 170 as the port number, opens the port, and hands back the texts
// of the notices shown since; the window lives as long as that does.
using Opener = std::function<void(std::function<QStringList()>& notices)>;

template <class Make>
Opener Opens(Make make, const char* openButton)
{
    return [make, openButton](std::function<QStringList()>& notices) {
        auto c = make();
        c->type(QStringLiteral("COM_PORT"), QStringLiteral("170"));
        c->click(QLatin1String(openButton));
        ASSERT_TRUE(c->f->MSComm1->portOpen());
        notices = [c] {
            QStringList out;
            for (const auto& m : c->dialogs->shown)
                out << m.text;
            return out;
        };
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

} // namespace
} // namespace koriva::test
