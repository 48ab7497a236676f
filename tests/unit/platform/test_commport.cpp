// Opening the serial port: the port number and settings rules, and what a
// failed opening leaves behind and reports. The port is a pseudo-terminal.
#include "platform/commport.h"
#include "platform/serialcontrol.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include <gtest/gtest.h>
#include <vector>

namespace koriva {
namespace {

// Each test gets a pseudo-terminal, and a resolver that records every port number it is asked
// about and answers with whatever `device` holds at that moment, so a test can repoint the
// resolver by assigning `device`.
class CommPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an open pair there is no device to point the resolver at, so the test stops
        // here.
        ASSERT_TRUE(pty.isOpen());
        SerialControl::setResolver([this](int n) {
            asked.push_back(n);
            return device;
        });
    }
    // Hands back an empty resolver, so later tests do not see this fixture's one.
    void TearDown() override { SerialControl::setResolver({}); }

    PtyPair pty;
    // Initialised from `pty`, which is declared above it and so already exists.
    QString device = pty.slavePath();
    std::vector<int> asked;
    SerialControl port;
};

TEST_F(CommPortTest, OpensWithTheNumberAndSettingsRules)
{
    const struct {
        int16_t number;
        const char* settings;
        int opened;          // the port number used
        const char* applied; // the settings in force
        int baud;
    } cases[] = {
        {3, "19200,n,8,1", 3, "19200,n,8,1", 19200},
        {0, "4800,n,8,1", 1, "4800,n,8,1", 4800},
        {-32768, "", 1, "9600,n,8,1", 9600},   // empty settings: 9600,n,8,1
        {250, "115200,n,8,1", 250, "115200,n,8,1", 115200},
    };
    // Each case reopens the port opened by the one before: it is closed first.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.number);
        // Cleared per case so that `asked.front()` is the number this opening resolved first.
        asked.clear();
        PortOpenError error;
        // Preset to a failure kind, so the check below shows that a successful opening writes None
        // itself.
        error.kind = PortOpenError::Kind::NotOpened;
        ASSERT_TRUE(OpenCommPort(port, tc.number, QString::fromLatin1(tc.settings), &error));
        EXPECT_EQ(error.kind, PortOpenError::Kind::None);
        EXPECT_TRUE(port.portOpen());
        EXPECT_EQ(port.commPort(), tc.opened);
        // Numbers below 1 (0 and -32768) are replaced by 1 before the resolver is asked, so the
        // resolver never sees the out-of-range number first.
        EXPECT_EQ(asked.front(), tc.opened);
        EXPECT_EQ(port.settings(), QLatin1String(tc.applied));
        // The rate is read back from the terminal, which proves the settings reached the device
        // and not only the object.
        EXPECT_EQ(pty.slaveBaud(), tc.baud);
    }
}

TEST_F(CommPortTest, StartsWithEmptyBuffersAndBoundedReads)
{
    ASSERT_TRUE(OpenCommPort(port, 1, QStringLiteral("9600,n,8,1")));
    ASSERT_TRUE(pty.writeMaster(QByteArray(600, 'x')));
    // Bytes that arrived before a reopening are gone afterwards.
    ASSERT_TRUE(WaitUntil([&] { return port.inBufferCount() > 0; }));
    ASSERT_TRUE(OpenCommPort(port, 1, QStringLiteral("9600,n,8,1")));
    EXPECT_EQ(port.inBufferCount(), 0);

    ASSERT_TRUE(pty.writeMaster(QByteArray(600, 'y')));
    ASSERT_TRUE(WaitUntil([&] { return port.inBufferCount() >= 600; }));
    ASSERT_EQ(port.inBufferCount(), 600);
    // Reads are bounded at 512 bytes after an opening: the 600 queued come out as 512, then the
    // remaining 88.
    EXPECT_EQ(port.input().size(), 512);
    EXPECT_EQ(port.input().size(), 88);
}

TEST_F(CommPortTest, FailureLeavesThePortClosedAndSaysWhy)
{
    using Kind = PortOpenError::Kind;
    const struct {
        const char* name;
        QString device;
        QString settings;
        Kind kind;
    } cases[] = {
        {"settings without a rate", pty.slavePath(), QStringLiteral(",n,8,1"), Kind::SettingsRefused},
        {"missing device", QStringLiteral("/nonexistent/koriva-tty"), QStringLiteral("9600,n,8,1"), Kind::NotOpened},
        {"number without device", QString(), QStringLiteral("9600,n,8,1"), Kind::NoDevice},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Points the resolver back at the terminal so this first opening succeeds and the failing
        // one must close a port that is open.
        device = pty.slavePath();
        ASSERT_TRUE(OpenCommPort(port, 5, QStringLiteral("9600,n,8,1")));
        device = tc.device;
        PortOpenError error;
        EXPECT_FALSE(OpenCommPort(port, 5, tc.settings, &error));
        EXPECT_FALSE(port.portOpen()) << "the port open before is closed, not kept";
        EXPECT_EQ(error.kind, tc.kind);
        EXPECT_EQ(error.number, 5);
        // The error echoes what was asked, including a null device for the number that resolves to
        // nothing.
        EXPECT_EQ(error.device, tc.device);
        EXPECT_EQ(error.settings, tc.settings);
        if (tc.kind == Kind::NotOpened) {
            // Only a refusal by the device itself carries a reason text.
            EXPECT_FALSE(error.reason.isEmpty());
        }
    }
}

} // namespace
} // namespace koriva
