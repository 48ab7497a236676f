// The DC drive setup tool against a simulated DC motor drive behind a
// pseudo-terminal: open the port, greet the drive, query its state into the
// lamps, run it in each motion mode, change its speed and stop it, send a
// parameter page, and lose the port while it is open.
#include "common/colours.h"
#include "platform/lamp.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/dcdrive_fixture.h"
#include "support/simdcdrive.h"
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

class DcDriveE2e : public ::testing::Test {
protected:
    SimDcDrive drive;
    DcFixture fx;
    dcdrive::FrmMain& f = *fx.f;

    void SetUp() override
    {
        ASSERT_TRUE(drive.pty().isOpen());
        ASSERT_TRUE(fx.openOn(drive.slavePath()));
    }
    void TearDown() override { f.MSComm1->close(); }

    // Clicks and waits for the drive's reply to reach the receive log.
    void ask(const char* button)
    {
        const QString before = fx.text("Label45");
        const int requests = drive.requestCount();
        fx.click(QLatin1String(button));
        ASSERT_TRUE(WaitUntil([&] { return drive.requestCount() > requests && fx.text("Label45") != before; }))
            << button;
        WaitUntil([] { return false; }, 30);   // the rest of a reply that came in pieces
    }
    uint32_t lamp(const char* name) const { return f.control<Lamp>(QLatin1String(name))->colour(); }
    bool logged(const QString& line) const { return f.RichTextBox1->text().contains(line + QStringLiteral("\n\r")); }
};

TEST_F(DcDriveE2e, GreetAndIdentify)
{
    drive.setAddress(7);
    fx.type(QStringLiteral("Text23"), QStringLiteral("7"));
    ask("Command12");
    EXPECT_TRUE(logged(QStringLiteral("请求握手命令:")));
    ask("Command13");   // to every drive; the answer names its own address
    EXPECT_TRUE(logged(QStringLiteral("查询设备地址:当前地址为 7")));
    EXPECT_EQ(drive.requests().back()[0], 0x00);
    ask("Command15");
    EXPECT_TRUE(logged(QStringLiteral("查询当前波特率:当前波特率设置为6")));
    fx.type(QStringLiteral("Combo6"), QStringLiteral("38400"));
    ask("Command16");
    EXPECT_EQ(drive.baudCode(), 0x09);
    EXPECT_TRUE(logged(QStringLiteral("改变当前波特率:")));
    // Sent and received bytes both counted.
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("21"));   // 5 + 5 + 5 + 6
}

TEST_F(DcDriveE2e, StatusQueriesTurnTheLamps)
{
    drive.setAlarm(1);
    drive.setInputs({1, 0, 1, 1, 0});
    ask("Command17");   // runs
    ask("Command29");
    EXPECT_TRUE(logged(QStringLiteral("查询报警及运动状态:")));
    EXPECT_EQ(lamp("Shape1"), kRedColour);
    EXPECT_EQ(lamp("Shape2"), kRedColour);
    ask("Command94");
    EXPECT_TRUE(logged(QStringLiteral("查询 PS1-5 状态:")));
    const uint32_t want[] = {kWindowTextColour, kRedColour, kWindowTextColour, kWindowTextColour, kRedColour};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lamp(QStringLiteral("Shape%1").arg(5 + i).toLatin1().constData()), want[i]) << i;

    ask("Command20");   // stop
    ask("Command21");   // clear the alarm
    ask("Command29");
    EXPECT_EQ(lamp("Shape1"), kWindowTextColour);
    EXPECT_EQ(lamp("Shape2"), kWindowTextColour);
}

TEST_F(DcDriveE2e, EachMotionModeChangeOfSpeedAndStop)
{
    struct Mode {
        const char* button;
        const char* direction;
        const char* directionText;
        const char* maximum;
        uint8_t code;
        uint8_t dir;
    };
    const Mode modes[] = {
        {"Command17", "Combo1", "负方向", "Text11", 0x37, 2},
        {"Command7", "Combo3", "正方向", "Text19", 0x38, 1},
        {"Command18", "Combo4", "负方向", "Text20", 0x39, 2},
    };
    for (const Mode& m : modes) {
        fx.type(QLatin1String(m.direction), QString::fromUtf8(m.directionText));
        fx.type(QLatin1String(m.maximum), QStringLiteral("70"));
        ask(m.button);
        EXPECT_TRUE(drive.running()) << m.button;
        EXPECT_EQ(drive.mode(), m.code) << m.button;
        EXPECT_EQ(drive.direction(), m.dir) << m.button;
        EXPECT_EQ(drive.speed(), 70) << m.button;
        ask("Command20");
        EXPECT_FALSE(drive.running()) << m.button;
    }
    fx.type(QStringLiteral("Combo5"), QStringLiteral("PS4"));
    ask("Command18");
    EXPECT_EQ(drive.stopInput(), 4);
    fx.type(QStringLiteral("Text22"), QStringLiteral("55"));
    ask("Command19");
    EXPECT_EQ(drive.speed(), 55);
    fx.type(QStringLiteral("Combo8"), QStringLiteral("减速停止"));
    ask("Command20");
    EXPECT_FALSE(drive.running());
    EXPECT_EQ(drive.requests().back()[3], 0x01);
    // The motion replies show only as dumps.
    EXPECT_FALSE(f.RichTextBox1->text().contains(QStringLiteral("\n\r")));
}

TEST_F(DcDriveE2e, ParameterPages)
{
    fx.type(QStringLiteral("Text26"), QStringLiteral("150"));   // held at 100
    fx.type(QStringLiteral("Text36"), QStringLiteral("25"));
    ask("Command9");
    EXPECT_EQ(drive.parameters(0x27), (Bytes{100, 80, 80, 80, 25}));

    f.control<QComboBox>("Combo11")->setCurrentIndex(3);
    f.control<QComboBox>("Combo12")->setCurrentIndex(1);
    f.control<QComboBox>("Combo14")->setCurrentIndex(1);
    ask("Command4");
    EXPECT_EQ(drive.parameters(0x33), (Bytes{4, 2, 0, 1}));

    ask("Command25");
    EXPECT_EQ(drive.parameters(0x25), (Bytes{40, 40, 80, 80, 60}));
    ask("Command24");
    EXPECT_EQ(drive.parameters(0x31), (Bytes{10, 10}));

    ask("Command96");   // factory settings, without a question
    EXPECT_TRUE(fx.dialogs->shown.isEmpty());
    EXPECT_TRUE(drive.parameters(0x27).empty());
    EXPECT_TRUE(logged(QStringLiteral("出厂设置命令:")));
}

TEST_F(DcDriveE2e, APortThatGoesAwayClosesTheFrame)
{
    ask("Command12");
    drive.pty().closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return !fx.dialogs->shown.isEmpty(); }));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_TRUE(f.control("Command32")->isEnabled());
    EXPECT_FALSE(f.control("Command33")->isEnabled());
    const QString sent = fx.text("Label44");
    fx.click(QStringLiteral("Command29"));
    EXPECT_EQ(fx.text("Label44"), sent);
}

} // namespace
} // namespace koriva::test
