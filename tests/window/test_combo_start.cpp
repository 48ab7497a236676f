// Every combo box of every window that shows one of its items at start
// stands on that item, so that the arrow keys and the wheel move to its
// neighbours.
#include "support/console_fixture.h"
#include "support/dcdrive_fixture.h"
#include "support/fwupdate_fixture.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace koriva::test {
namespace {

void ExpectCombosOnTheirItem(const QWidget& window, const char* name)
{
    int checked = 0;
    for (const QComboBox* c : window.findChildren<QComboBox*>()) {
        const int at = c->findText(c->currentText(), Qt::MatchExactly);
        if (at < 0)
            continue;
        ++checked;
        EXPECT_EQ(c->currentIndex(), at) << name << " " << c->objectName().toStdString() << " shows \""
                                         << c->currentText().toStdString() << "\"";
    }
    EXPECT_GT(checked, 0) << name;
}

TEST(ComboStart, EveryWindowStandsOnTheItemItShows)
{
    const std::pair<const char*, Edition (*)()> editions[] = {
        {"drivecon_net_cn", NetCnEdition}, {"drivecon_serial_cn", SerialCnEdition},
        {"drivecon_serial_cn_636", SerialCn636Edition}, {"drivecon_socket_en", SocketEnEdition},
        {"drivecon_socket_en_635", SocketEn635Edition}, {"drivecon_modbus_en", ModbusEnEdition},
        {"drivecon_modbus_en_633", ModbusEn633Edition},
    };
    for (const auto& [name, edition] : editions) {
        ConsoleFixture c(edition());
        ExpectCombosOnTheirItem(*c.f, name);
    }
    DcFixture dc;
    ExpectCombosOnTheirItem(*dc.f, "dcdrive_setup");
    FwUpdateFixture fw;
    ExpectCombosOnTheirItem(*fw.f, "fw_update");
}

// The DC tool's rate boxes show 9600: one step down is the rate after it in
// the list, one step up the rate before it.
TEST(ComboStart, DcRateBoxesStepFromTheirRate)
{
    for (const char* name : {"Combo2", "Combo6"}) {
        SCOPED_TRACE(name);
        DcFixture dc;
        auto* box = dc.f->findChild<QComboBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->currentText(), QStringLiteral("9600"));
        const int at = box->findText(QStringLiteral("9600"));
        ASSERT_GT(at, 0);
        ASSERT_LT(at, box->count() - 1);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentText(), box->itemText(at + 1));
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(box->currentText(), box->itemText(at - 1));
    }
}

} // namespace
} // namespace koriva::test
