// The update sequence in the window: announcements, the reply parser's
// reactions, the block sender with its progress, and "Verify crc".
#include "platform/oldtimer.h"
#include "platform/progressbar.h"
#include "platform/serialcontrol.h"
#include "protocol/bootloader/bootframe.h"
#include "support/fwupdate_fixture.h"
#include "support/simbootloader.h"
#include "support/simdrive.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::test;

namespace {

QStringList Lines(int n, char letter = 'W')
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << boot::BlockLine(letter, i, Bytes(4, uint8_t(i)));
    return l;
}

void Reply(fwupdate::FrmMain& f, const QByteArray& text)
{
    f.CommRec(ToBytes(text), int(text.size()));
}

QByteArray R(char letter, uint16_t address, uint8_t status)
{
    return BootLoaderResponder::Reply(letter, address, status);
}

// A window on a serial line whose far end only listens.
struct Listening {
    SimSerialBootLoader loader;
    FwUpdateFixture c;
    Listening()
    {
        loader.setPowered(false);
        EXPECT_TRUE(c.openPort(loader));
    }
    // What reached the line since the last call.
    QByteArray sent(int waitMs = 300)
    {
        Spin(waitMs);
        const QByteArray bytes = loader.received();
        loader.clearRecords();
        return bytes;
    }
};

} // namespace

TEST(FwUpdateSequence, Announcements)
{
    Listening l;
    l.c.setList2(Lines(300));
    l.c.click(QStringLiteral("Command4"));
    EXPECT_EQ(l.sent(), QByteArray(":W000002012C858D;"));
    l.c.click(QStringLiteral("Command1"));
    EXPECT_EQ(l.sent(), QByteArray(":O000002012C858D;"));
    EXPECT_TRUE(l.c.messages().isEmpty());
    EXPECT_TRUE(l.c.f->sequence.awaitingAnnouncement());
}

TEST(FwUpdateSequence, EmptyListAsksForAFileBothWays)
{
    for (const char* button : {"Command4", "Command1"}) {
        SCOPED_TRACE(button);
        Listening l;
        l.c.f->Timer4->setEnabled(true);
        l.c.click(QString::fromLatin1(button));
        EXPECT_FALSE(l.c.f->Timer4->enabled());   // the poll stops
        EXPECT_EQ(l.c.messages(), QStringList{QStringLiteral("Please open the file to download!")});
        EXPECT_EQ(l.c.dialogs->fileTitles, QStringList{QStringLiteral("Open file...")});
        EXPECT_TRUE(l.c.dialogs->fileFilters.first().startsWith(QStringLiteral("QFU file(*.QFU)")));
        EXPECT_TRUE(l.sent().isEmpty());   // cancelled: nothing announced
    }
}

TEST(FwUpdateSequence, ABadListIsNotAnnounced)
{
    Listening l;
    QStringList list = Lines(3);
    list[1] = QStringLiteral(":10000000000102030405060708090A0B0C0D0E0F78");
    l.c.setList2(list);
    l.c.click(QStringLiteral("Command4"));
    EXPECT_EQ(l.c.lastMessage(), QStringLiteral("The download list cannot be sent.\n"
                                                "Line 2 of the download list does not begin with \":W\" or \":O\"."));
    EXPECT_TRUE(l.sent().isEmpty());
    EXPECT_FALSE(l.c.f->sequence.awaitingAnnouncement());
}

TEST(FwUpdateSequence, RepliesThatShowMessages)
{
    FwUpdateFixture c;
    fwupdate::FrmMain& f = *c.f;
    struct Case {
        QByteArray reply;
        const char* message;   // nullptr: none
        bool stopsPoll;
    };
    const Case cases[] = {
        {":U;", nullptr, false},
        {R('U', 0, 0), "Enter Update mode,first step Erase flash,second step Download!", true},
        {R('S', 0, 0), "Run user program!", true},
        {R('K', 0, 3), "Erase flash success!", false},
        {R('K', 0, 0), "Erase flash failure,please try again!", false},
        {R('K', 0, 1), "Erase flash success,but check empty error! please try again!", false},
        {R('K', 2, 3), nullptr, false},
        {R('M', 0, 0), nullptr, false},
        {R('W', 0, 1), nullptr, false},   // nothing announced: nothing happens
        {R('O', 5, 1), nullptr, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.reply.toStdString());
        c.dialogs->shown.clear();
        f.Timer4->setEnabled(true);
        Reply(f, tc.reply);
        EXPECT_EQ(c.messages(), tc.message ? QStringList{QString::fromLatin1(tc.message)} : QStringList());
        EXPECT_EQ(f.Timer4->enabled(), !tc.stopsPoll);
    }
    f.Timer4->setEnabled(false);
    // The address is unsigned: 8001 hex stays 8001 hex.
    Reply(f, R('T', 0x8001, 0));
    EXPECT_EQ(f.RxAddr, 0x8001);
    EXPECT_EQ(f.RxCmd, 'T');
}

TEST(FwUpdateSequence, ThreeLinesWithProgressToTheEnd)
{
    Listening l;
    fwupdate::FrmMain& f = *l.c.f;
    const QStringList list = Lines(3);
    l.c.setList2(list);
    l.c.click(QStringLiteral("Command4"));
    l.sent();
    Reply(f, R('W', 0, 1));
    EXPECT_EQ(l.sent(100), list[0].toLatin1());
    EXPECT_EQ(f.ProgressBar1->max(), 3);
    EXPECT_EQ(f.ProgressBar1->level(), 0);
    Reply(f, R('W', 1, 1));
    EXPECT_EQ(l.sent(100), list[1].toLatin1());
    Reply(f, R('W', 2, 0));   // once more
    EXPECT_EQ(l.sent(100), list[1].toLatin1());
    Reply(f, R('W', 2, 1));
    EXPECT_EQ(l.sent(100), list[2].toLatin1());
    EXPECT_TRUE(l.c.messages().isEmpty());
    Reply(f, R('W', 3, 1));
    EXPECT_EQ(l.c.messages(), QStringList{QStringLiteral("Update program success,please reset power!")});
    EXPECT_EQ(f.ProgressBar1->level(), 3);
    EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->maximum());
    EXPECT_EQ(f.ProgressBar1->text(), QStringLiteral("100%"));
    // A late or repeated acceptance changes nothing now.
    Reply(f, R('W', 3, 1));
    EXPECT_TRUE(l.sent(100).isEmpty());
    EXPECT_EQ(l.c.messages().size(), 1);
}

TEST(FwUpdateSequence, OtherStatusStallsSilently)
{
    Listening l;
    fwupdate::FrmMain& f = *l.c.f;
    l.c.setList2(Lines(3));
    l.c.click(QStringLiteral("Command1"));
    l.sent();
    Reply(f, R('O', 0, 1));
    l.sent(100);
    Reply(f, R('O', 5, 2));
    Reply(f, R('O', 5, 1));   // not awaited any more
    EXPECT_TRUE(l.sent(100).isEmpty());
    EXPECT_TRUE(l.c.messages().isEmpty());
    EXPECT_EQ(f.sequence.LineIdx, 0);
}

TEST(FwUpdateSequence, VerifyCrcSendsLine29)
{
    Listening l;
    fwupdate::FrmMain& f = *l.c.f;
    // 29 lines, or fewer: the thirtieth does not exist; nothing is sent, no
    // success is claimed, and the progress bar stays as it was.
    for (int count : {29, 10}) {
        SCOPED_TRACE(count);
        l.c.setList2(Lines(count));
        l.c.click(QStringLiteral("Command9"));
        EXPECT_TRUE(f.Timer2->enabled());
        EXPECT_TRUE(l.sent(200).isEmpty());
        EXPECT_FALSE(f.Timer2->enabled());
        EXPECT_TRUE(l.c.messages().isEmpty());
        EXPECT_EQ(f.ProgressBar1->max(), 100);
        EXPECT_EQ(f.ProgressBar1->level(), 0);
    }
    // 40 lines: line 29, 50 ms later.
    const QStringList list = Lines(40);
    l.c.setList2(list);
    l.c.click(QStringLiteral("Command9"));
    EXPECT_EQ(l.sent(200), list[29].toLatin1());
    EXPECT_EQ(f.ProgressBar1->max(), 40);
    EXPECT_EQ(f.ProgressBar1->level(), 29);
}

namespace {

constexpr const char* kSuccess = "Update program success,please reset power!";

// Accepts whatever the window waits for until it sends nothing more: the
// announcement, each line sent, and the line "Verify crc" sends 50 ms after
// its click.
void AcceptToTheEnd(fwupdate::FrmMain& f)
{
    for (int guard = 0; guard < 200; ++guard) {
        if (f.Timer2->enabled())
            ASSERT_TRUE(WaitUntil([&] { return !f.Timer2->enabled(); }));
        if (f.sequence.awaitingAnnouncement())
            Reply(f, R('W', 0, 1));
        else if (f.sequence.awaitingLine())
            Reply(f, R('W', uint16_t(f.sequence.LineIdx + 1), 1));
        else
            return;
    }
    FAIL() << "the download never ends";
}

} // namespace

TEST(FwUpdateSequence, OnlyAnUnbrokenRunEndsInSuccess)
{
    // Any other request to the loader while a run is under way ends that run:
    // its lines still go out as the replies ask, but no success follows. The
    // next "Download" starts a run of its own that succeeds.
    struct Case {
        const char* button;
        int acceptedBefore;   // -1: pressed before the announcement was answered
    };
    const Case cases[] = {
        {"Command15", 5},   // "Erase flash"
        {"Command8", 0},    // "Erase data"
        {"Command13", 39},  // "Link test", before the last line's answer
        {"Command9", 5},    // "Verify crc": line 29 and on
        {"Command9", 35},
        {"Command5", 2},    // "Update mode"
        {"Command15", -1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.button << " after " << tc.acceptedBefore);
        Listening l;
        fwupdate::FrmMain& f = *l.c.f;
        l.c.setList2(Lines(40));
        l.c.click(QStringLiteral("Command4"));
        if (tc.acceptedBefore >= 0)
            Reply(f, R('W', 0, 1));
        for (int i = 0; i < tc.acceptedBefore; ++i)
            Reply(f, R('W', uint16_t(i + 1), 1));
        l.c.click(QString::fromLatin1(tc.button));
        AcceptToTheEnd(f);
        EXPECT_EQ(l.c.count(kSuccess), 0);
        EXPECT_EQ(f.sequence.LineIdx, 40);   // the lines went out to the last

        l.c.click(QStringLiteral("Command4"));
        EXPECT_FALSE(f.Timer4->enabled());
        AcceptToTheEnd(f);
        EXPECT_EQ(l.c.count(kSuccess), 1);
        f.Timer4->setEnabled(false);
    }
}

TEST(FwUpdateSequence, VerifyCrcNeverEndsInSuccess)
{
    Listening l;
    fwupdate::FrmMain& f = *l.c.f;
    l.c.setList2(Lines(40));
    // After a whole download, and on its own: lines 29 to 39, then nothing.
    l.c.click(QStringLiteral("Command4"));
    AcceptToTheEnd(f);
    ASSERT_EQ(l.c.count(kSuccess), 1);
    l.sent();
    l.c.click(QStringLiteral("Command9"));
    AcceptToTheEnd(f);
    EXPECT_EQ(f.sequence.LineIdx, 40);
    EXPECT_EQ(l.c.count(kSuccess), 1);
    const QByteArray sent = l.sent();
    EXPECT_TRUE(sent.startsWith(Lines(40)[29].toLatin1()));
    EXPECT_TRUE(sent.endsWith(Lines(40)[39].toLatin1()));
    // An O download's run ends the same way.
    l.c.click(QStringLiteral("Command1"));
    Reply(f, R('O', 0, 1));
    l.c.click(QStringLiteral("Command9"));
    AcceptToTheEnd(f);
    EXPECT_EQ(l.c.count(kSuccess), 1);
}

namespace {

// Message boxes that let a reply in while they are open, as a modal box's
// event loop does.
class ReplyInsideBox : public RecordingDialogs {
public:
    std::function<void()> whileOpen;
    MsgResult message(const QString& text, const QString& title, MsgButtons buttons) override
    {
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return RecordingDialogs::message(text, title, buttons);
    }
};

} // namespace

TEST(FwUpdateSequence, RepliesWhileABoxIsOpen)
{
    SimSerialBootLoader loader;
    loader.setPowered(false);
    auto dialogs = std::make_shared<ReplyInsideBox>();
    PortNumbersTo ports(loader.slavePath());
    fwupdate::FrmMain f(dialogs);
    f.Command12_Click();
    ASSERT_TRUE(f.MSComm1->portOpen());

    // The failure box after eleven sends: an acceptance arriving while it is
    // open finds nothing awaited and sends nothing.
    f.List2->addItems(Lines(2));
    f.Command4_Click();
    Reply(f, R('W', 0, 1));
    for (int i = 0; i < 10; ++i)
        Reply(f, R('W', 1, 0));
    Spin(100);
    loader.clearRecords();
    dialogs->whileOpen = [&] { Reply(f, R('W', 1, 1)); };
    Reply(f, R('W', 1, 0));
    EXPECT_EQ(dialogs->shown.last().text, QStringLiteral("Update program failure, please reset power and try again !!"));
    Spin(100);
    EXPECT_TRUE(loader.received().isEmpty());
    EXPECT_EQ(f.sequence.LineIdx, 0);

    // A new download gives line 0 its full eleven sends.
    f.Command4_Click();
    Reply(f, R('W', 0, 1));
    for (int i = 0; i < 10; ++i)
        Reply(f, R('W', 1, 0));
    EXPECT_EQ(dialogs->shown.size(), 1);
    Reply(f, R('W', 1, 1));
    Reply(f, R('W', 2, 1));
    EXPECT_EQ(dialogs->shown.last().text, QStringLiteral("Update program success,please reset power!"));
    f.Command11_Click();
}
