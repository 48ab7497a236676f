// The DC drive setup tool's serial link on a pseudo-terminal: opening and
// closing, the port number rule, a port that cannot be opened, the receive
// event that hands each batch to the decoder, a port that goes away and a
// write the line refuses.
#include "common/colours.h"
#include "platform/lamp.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "support/dcdrive_fixture.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include <QLineEdit>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

// Lists, in a fixed order, which of the four link controls are enabled, joined by spaces; a name
// with no control is left out.
QString PanelState(const dcdrive::FrmMain& f)
{
    QStringList on;
    for (const char* name : {"COM_PORT", "Combo2", "Command32", "Command33"})
        if (QWidget* w = f.control(QLatin1String(name)); w && w->isEnabled())
            on << QLatin1String(name);
    return on.join(QLatin1Char(' '));
}

// Closed: the port number, the rate and the open button are enabled, the close button not.
const QString kClosed = QStringLiteral("COM_PORT Combo2 Command32");
// Open: only the close button.
const QString kOpen = QStringLiteral("Command33");

class DcLink : public ::testing::Test {
protected:
    PtyPair pty;
    DcFixture fx;
    dcdrive::FrmMain& f = *fx.f;
    // Each port number the window asked the resolver for, in order.
    std::vector<int> asked;

    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        // Any number resolves to the pseudo-terminal's slave, and the number is recorded so a test
        // can check which port the window chose.
        SerialControl::setResolver([this](int n) {
            asked.push_back(n);
            return pty.slavePath();
        });
    }
    // Closes after each test so the port does not stay open whatever the test did.
    void TearDown() override { f.MSComm1->close(); }
};

TEST_F(DcLink, OpenAndCloseAtTheChosenRate)
{
    fx.type(QStringLiteral("Combo2"), QStringLiteral("19200"));
    fx.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    // The chosen rate with no parity, 8 data bits and 1 stop bit.
    EXPECT_EQ(f.MSComm1->settings(), QStringLiteral("19200,n,8,1"));
    // The rate reached the line itself, not only the settings string.
    EXPECT_EQ(pty.slaveBaud(), 19200);
    EXPECT_EQ(PanelState(f), kOpen);
    EXPECT_TRUE(fx.dialogs->shown.isEmpty());

    fx.click(QStringLiteral("Command33"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
}

TEST_F(DcLink, PortNumberRule)
{
    struct Case {
        const char* typed;
        int port;
    };
    // Text that is no number, 0, 99999 and -3 all fall back to port 1; "2.5" rounds to 2 and
    // "&H10" reads as hex 16.
    for (const Case& c : {Case{"abc", 1}, Case{"0", 1}, Case{"2.5", 2}, Case{"99999", 1}, Case{"&H10", 16}, Case{"-3", 1}}) {
        asked.clear();
        fx.type(QStringLiteral("COM_PORT"), QLatin1String(c.typed));
        fx.click(QStringLiteral("Command32"));
        ASSERT_FALSE(asked.empty()) << c.typed;
        EXPECT_EQ(asked.back(), c.port) << c.typed;
        // Closed so the next case opens afresh.
        fx.click(QStringLiteral("Command33"));
    }
}

TEST_F(DcLink, APortThatCannotBeOpenedIsReportedAndTheFrameStaysClosed)
{
    // A path that cannot exist makes the open fail.
    SerialControl::setResolver([](int) { return QStringLiteral("/nonexistent/ttyKORIVA"); });
    fx.click(QStringLiteral("Command32"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    // Only the start of the message is fixed.
    EXPECT_TRUE(fx.dialogs->shown[0].text.startsWith(QStringLiteral("串口打开失败！"))) << fx.dialogs->shown[0].text.toStdString();
    EXPECT_EQ(fx.dialogs->shown[0].title, QStringLiteral("KORIVA数控----dcdrive_setup"));

    // A rate the line cannot take is refused the same way.
    SerialControl::setResolver([this](int) { return pty.slavePath(); });
    // "fast" is not a rate, so the open is refused.
    fx.type(QStringLiteral("Combo2"), QStringLiteral("fast"));
    fx.click(QStringLiteral("Command32"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
    EXPECT_EQ(fx.dialogs->shown.size(), 2);
}

TEST_F(DcLink, EachArrivalIsDecodedAsItComes)
{
    fx.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    // Seven bytes in one write, so Label45 reaching 7 shows the whole batch arrived.
    ASSERT_TRUE(pty.writeMaster(QByteArray::fromHex("01410201" "00ADAC")));
    ASSERT_TRUE(WaitUntil([&] { return fx.text("Label45") == QLatin1String("7"); }));
    // The reply turned Shape1 red and left Shape2 in the window-text colour.
    EXPECT_EQ(f.control<Lamp>("Shape1")->colour(), kRedColour);
    EXPECT_EQ(f.control<Lamp>("Shape2")->colour(), kWindowTextColour);
    EXPECT_TRUE(f.RichTextBox1->text().endsWith(QStringLiteral("RecHex:01 41 02 01 00 AD AC \n查询报警及运动状态:\n\r")));

    // A reply in two pieces: two entries, each decoded by its own byte 1.
    f.RichTextBox1->clear();
    // The counter is set back by typing so the two pieces are counted from zero.
    fx.type(QStringLiteral("Label45"), QStringLiteral("0"));
    ASSERT_TRUE(pty.writeMaster(QByteArray::fromHex("0121")));
    ASSERT_TRUE(WaitUntil([&] { return fx.text("Label45") == QLatin1String("2"); }));
    ASSERT_TRUE(pty.writeMaster(QByteArray::fromHex("05C019")));
    ASSERT_TRUE(WaitUntil([&] { return fx.text("Label45") == QLatin1String("5"); }));
    EXPECT_EQ(f.RichTextBox1->text().count(QStringLiteral("RecHex:")), 2);
    // The two pieces are not joined and decoded as one reply.
    EXPECT_FALSE(f.RichTextBox1->text().contains(QStringLiteral("查询设备地址")));
}

TEST_F(DcLink, APortThatGoesAwayIsReportedAndTheFrameCloses)
{
    fx.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    // Closing the master end hangs up the line under the open port.
    pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return !fx.dialogs->shown.isEmpty(); }));
    EXPECT_FALSE(f.MSComm1->portOpen());
    EXPECT_EQ(PanelState(f), kClosed);
    EXPECT_EQ(fx.dialogs->shown[0].text, QStringLiteral("串口已断开！\nCOM%1 (%2)：设备已不存在")
                                            .arg(fx.text(QStringLiteral("COM_PORT")), pty.slavePath()));
    EXPECT_EQ(fx.dialogs->shown[0].title, QStringLiteral("KORIVA数控----dcdrive_setup"));
    // Waits so that a late second report would be seen.
    Spin(100);
    EXPECT_EQ(fx.dialogs->shown.size(), 1);

    // Requests now go nowhere and leave no trace.
    fx.click(QStringLiteral("Command12"));
    // The send log stays empty: with the port closed a click sends nothing.
    EXPECT_TRUE(f.RichTextBox2->text().isEmpty());
}

TEST_F(DcLink, AWriteTheLineRefusesIsReportedNotLoggedAndNotCounted)
{
    fx.click(QStringLiteral("Command32"));
    ASSERT_TRUE(f.MSComm1->portOpen());
    fx.click(QStringLiteral("Command12"));
    // The handshake counts 5 bytes.
    ASSERT_EQ(fx.text("Label44"), QStringLiteral("5"));
    const QString logged = f.RichTextBox2->text();

    pty.closeMaster();
    fx.click(QStringLiteral("Command12"));   // before any event tells of the hang-up
    // The failed write leaves the log and the counter as they were.
    EXPECT_EQ(f.RichTextBox2->text(), logged);
    EXPECT_EQ(fx.text("Label44"), QStringLiteral("5"));
    EXPECT_FALSE(f.MSComm1->portOpen());
    // The failed write closes the port and returns the panel to its closed state.
    EXPECT_EQ(PanelState(f), kClosed);
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    EXPECT_EQ(fx.dialogs->shown[0].text, QStringLiteral("串口写入失败，命令未发送，串口已关闭！\nCOM%1 (%2)：设备已不存在")
                                            .arg(fx.text(QStringLiteral("COM_PORT")), pty.slavePath()));
    Spin(100);
    EXPECT_EQ(fx.dialogs->shown.size(), 1) << "the hang-up is not reported a second time";
}

} // namespace
} // namespace koriva::test
