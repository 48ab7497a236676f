// The device search of the serial editions (Chinese and English) against the
// simulated drive on a pseudo-terminal: every step reopens the port at the next rate and sends the
// address query; the drive hears it only at its own rates; the report names
// the last rate that answered.
#include "protocol/commandset.h"
#include "console/panels/link/devicesearch.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/console_fixture.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include <gtest/gtest.h>
#include <set>

namespace koriva {
namespace {

struct SearchCase {
    const char* name;
    Edition (*edition)();
    std::set<int> rates;        // the rates the drive hears
    bool silent;                // the drive hears but never answers
    bool openFirst;             // "打开" clicked before the search
    int foundStep;
    const char* report;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class DeviceSearchE2e : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DeviceSearchE2e, ReportsTheLastRateThatAnswered)
{
    const SearchCase& tc = GetParam();
    SimSerialDrive drive;
    ASSERT_TRUE(drive.pty().isOpen());
    drive.setAnswerRates(tc.rates);
    drive.setSilent(tc.silent);
    test::PortNumbersTo map(drive.slavePath());
    const Edition edition = tc.edition();
    const bool english = edition.language == Language::English;
    test::ConsoleFixture c(edition);
    FrmMain& f = *c.f;

    if (tc.openFirst) {
        c.click(QStringLiteral("Command32"));
        ASSERT_TRUE(f.MSComm1->portOpen());
    }
    c.click(QStringLiteral("Command119"));
    ASSERT_TRUE(f.Timer3->enabled());
    f.Timer3->setEnabled(false);   // the steps are run by hand, without 500 ms waits

    for (int step = 1; step <= DeviceSearch::kLastStep; ++step) {
        SCOPED_TRACE(step);
        const qsizetype heardBefore = drive.received().size();
        f.search->Timer3_Timer();
        ASSERT_EQ(f.ScanStep, step);
        EXPECT_EQ(f.ReplySeen, 0);
        EXPECT_EQ(f.MSComm1->settings(), SearchStepSettings(step));
        // The probe reaches the line while the port is at this step's rate
        // (a rate the pseudo-terminal refuses leaves the port closed and the
        // probe unsent); a rate that answers must be collected by the receive
        // poll before the next step.
        if (f.MSComm1->portOpen()) {
            EXPECT_TRUE(WaitUntil([&] { return drive.received().size() > heardBefore; }, 3000));
        }
        const bool answers = !tc.silent && tc.rates.count(BaudRateOfCode(step)) > 0;
        const bool seen = WaitUntil(
            [&] {
                f.Timer1_Timer();
                return f.ReplySeen != 0;
            },
            answers ? 3000 : 40);
        EXPECT_EQ(seen, answers);
    }
    f.search->Timer3_Timer();

    ASSERT_EQ(c.dialogs->shown.size(), 1);
    EXPECT_EQ(c.dialogs->shown.front().text, QString::fromUtf8(tc.report));
    EXPECT_EQ(c.dialogs->shown.front().title,
        english ? QStringLiteral("Find online driver") : QStringLiteral("不同波特率自动查找在线设备"));
    EXPECT_EQ(c.dialogs->shown.front().buttons, MsgButtons::Ok);
    EXPECT_EQ(f.ScanFound, tc.foundStep);
    EXPECT_EQ(f.ScanStep, 0);
    EXPECT_FALSE(f.Timer3->enabled());
    EXPECT_FALSE(f.MSComm1->portOpen());
    for (const char* name : {"COM_PORT", "Combo2", "Command32"})
        EXPECT_TRUE(f.control(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(f.control(QStringLiteral("Command33"))->isEnabled());

    // The drive heard the address query (to address 0) once per rate of its own.
    const Bytes probe{0x00, 0x21, 0x00, 0x69, 0x90};
    EXPECT_EQ(drive.requestCount(), int(tc.rates.size()));
    for (const Bytes& r : drive.requests())
        EXPECT_EQ(r, probe);
    // The answers stand in the receive log: decoded in the Chinese editions,
    // as dump lines only in the English one.
    if (!tc.silent) {
        const QString log = f.RichTextBox1->text();
        EXPECT_EQ(log.contains(QStringLiteral("查询设备地址:")), !english);
        EXPECT_TRUE(log.contains(QStringLiteral("RecHex:")));
        EXPECT_EQ(f.textOf(QStringLiteral("Text7")).isEmpty(), english);
    }

    // After the search a request goes nowhere until the port is opened again.
    const QString sendLog = f.RichTextBox2->text();
    c.click(QStringLiteral("Command12"));
    EXPECT_EQ(f.RichTextBox2->text(), sendLog);
}

INSTANTIATE_TEST_SUITE_P(Rates, DeviceSearchE2e,
    ::testing::Values(
        SearchCase{"only9600", SerialCnEdition, {9600}, false, false, 6, "在波特率为9600有在线设备"},
        SearchCase{"twoRates", SerialCnEdition, {9600, 19200}, false, false, 8, "在波特率为19200有在线设备"},
        SearchCase{"whilePanelOpen", SerialCnEdition, {4800}, false, true, 5, "在波特率为4800有在线设备"},
        SearchCase{"noAnswer", SerialCnEdition, {9600}, true, false, 0, "没有发现在线设备，请转换COM口重新测试！"},
        SearchCase{"englishTwoRates", ModbusEnEdition, {9600, 19200}, false, false, 8,
                   "The baud rate for the 19200 have online equipment!"},
        SearchCase{"englishNoAnswer", ModbusEn633Edition, {9600}, true, false, 0,
                   "Did not find online equipment, please convert the COM port test again!"}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace koriva
