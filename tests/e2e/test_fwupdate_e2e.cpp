// The firmware update tool against the simulated boot loader, on 127.0.0.1
// and behind a pseudo-terminal: link test, update mode with its poll,
// erase, and whole downloads with the faults a real line brings.
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/progressbar.h"
#include "platform/tcplink.h"
#include "support/fwupdate_fixture.h"
#include "support/imagetext.h"
#include "support/simbootloader.h"
#include "support/simdrive.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace koriva;
using namespace koriva::test;

namespace {

enum class Transport { Tcp, Serial };

constexpr const char* kSuccess = "Update program success,please reset power!";
constexpr const char* kFailure = "Update program failure, please reset power and try again !!";

// An image of `records` 16-byte records at 0800FE00 hex, so that it crosses
// a 64 KiB boundary once it has more than 32 records.
QStringList Image(int records, int seed = 0)
{
    QStringList l{LinearBaseLine(0x0800)};
    for (int k = 0; k < records; ++k) {
        const uint32_t at = 0xFE00u + uint32_t(k) * 16;
        if (at == 0x10000u)
            l << LinearBaseLine(0x0801);
        l << HexRecordLine(boot::kData, uint16_t(at & 0xFFFF), RecordData(k, 16, seed));
    }
    l << EofLine();
    return l;
}

// The loader first, the window after it: the window goes first.
struct Rig {
    explicit Rig(Transport t)
    {
        if (t == Transport::Tcp) {
            tcp = std::make_unique<SimBootLoader>();
            loader = tcp.get();
        } else {
            pty = std::make_unique<SimSerialBootLoader>();
            loader = pty.get();
        }
        c = std::make_unique<FwUpdateFixture>();
    }
    ~Rig() { c.reset(); }

    bool link() { return tcp ? c->connectTo(*tcp) : c->openPort(*pty); }
    void setPowered(bool on)
    {
        if (tcp)
            tcp->setPowered(on);
        else
            pty->setPowered(on);
    }
    // Converts the image and starts the download; true once it ends (either
    // message shown) within `ms`.
    bool download(const QStringList& image, int ms = 10000, const char* convert = "Command14", const char* start = "Command4")
    {
        c->setList1(image);
        c->click(QString::fromLatin1(convert));
        c->click(QString::fromLatin1(start));
        return WaitUntil([&] { return c->count(kSuccess) + c->count(kFailure) > 0; }, ms);
    }
    Bytes imageData(int records, int seed = 0) const { return DataOf(records, 16, seed); }

    std::unique_ptr<SimBootLoader> tcp;
    std::unique_ptr<SimSerialBootLoader> pty;
    BootLoaderResponder* loader = nullptr;
    std::unique_ptr<FwUpdateFixture> c;
};

class FwUpdateE2e : public ::testing::TestWithParam<Transport> {};

} // namespace

TEST_P(FwUpdateE2e, LinkTestAndErase)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.loader->setMode(BootLoaderResponder::Mode::UserProgram);
    r.c->click(QStringLiteral("Command13"));
    ASSERT_TRUE(WaitUntil([&] { return !r.c->messages().isEmpty(); }));
    EXPECT_EQ(r.c->lastMessage(), QStringLiteral("Run user program!"));

    r.loader->setMode(BootLoaderResponder::Mode::Loader);
    r.c->click(QStringLiteral("Command15"));
    ASSERT_TRUE(WaitUntil([&] { return r.c->messages().size() == 2; }));
    r.loader->setEraseStatus(1);
    r.c->click(QStringLiteral("Command8"));
    ASSERT_TRUE(WaitUntil([&] { return r.c->messages().size() == 3; }));
    EXPECT_EQ(r.c->messages().mid(1), (QStringList{QStringLiteral("Erase flash success!"),
                                                   QStringLiteral("Erase flash success,but check empty error! please try again!")}));
    EXPECT_EQ(r.loader->frames(), (QList<QByteArray>{":U;", ":K000001028075;", ":K00000101C074;"}));
}

TEST_P(FwUpdateE2e, UpdateModePollsUntilTheDriveAnswers)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.setPowered(false);
    r.c->click(QStringLiteral("Command5"));
    EXPECT_EQ(r.c->messages(), QStringList{QStringLiteral("Please power up!")});
    ASSERT_TRUE(r.c->f->Timer4->enabled());

    // While the drive is unpowered the poll goes on, and says nothing.
    Spin(900);
    EXPECT_EQ(r.c->messages().size(), 1);
    EXPECT_TRUE(r.c->f->Timer4->enabled());
    if (r.pty)
        EXPECT_GE(r.loader->received().count(":U;"), 3);   // every 200 ms on the line
    else
        EXPECT_EQ(r.tcp->connectionCount(), 1);   // only the first connection; attempts refused

    r.setPowered(true);
    ASSERT_TRUE(WaitUntil([&] { return r.c->messages().size() == 2; }, 3000));
    EXPECT_EQ(r.c->lastMessage(), QStringLiteral("Enter Update mode,first step Erase flash,second step Download!"));
    EXPECT_FALSE(r.c->f->Timer4->enabled());
    if (r.tcp) {
        EXPECT_TRUE(r.c->f->Winsock1->isConnected());
        EXPECT_EQ(r.c->f->Shape11->colour(), 0x00FF00u);
    }
    // The poll has stopped: no more link tests.
    const int tests = r.loader->framesLike(":U;");
    Spin(500);
    EXPECT_EQ(r.loader->framesLike(":U;"), tests);
}

TEST_P(FwUpdateE2e, WholeDownloadWithProgress)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    const int records = 100;   // 13 lines, across a 64 KiB boundary
    ASSERT_TRUE(r.download(Image(records)));
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->announcedCount(), 13);
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(records));
    for (int b = 1; b <= 13; ++b)
        EXPECT_EQ(r.loader->blockSends(b), 1) << b;
    EXPECT_EQ(r.c->f->ProgressBar1->level(), 13);
    EXPECT_EQ(r.c->f->ProgressBar1->text(), QStringLiteral("100%"));

    // The O path: O lines announced with "O Downlaod".
    r.c->dialogs->shown.clear();
    ASSERT_TRUE(r.download(Image(20, 9), 10000, "Command2", "Command1"));
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(20, 9));
    EXPECT_TRUE(r.loader->frames().last().startsWith(":O0003"));
}

TEST_P(FwUpdateE2e, TenRejectionsRecoverTheEleventhFails)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.loader->rejectBlock(2, 10);
    ASSERT_TRUE(r.download(Image(40)));
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->blockSends(2), 11);
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(40));

    // Line 0 refused eleven times, right after that: eleven sends, then the
    // failure; nothing after it.
    r.c->dialogs->shown.clear();
    r.loader->clearRecords();
    r.loader->rejectBlock(1, 11);
    ASSERT_TRUE(r.download(Image(40)));
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kFailure)});
    EXPECT_EQ(r.loader->blockSends(1), 11);
    EXPECT_EQ(r.loader->blockSends(2), 0);
    Spin(200);
    EXPECT_EQ(r.c->count(kSuccess), 0);
}

TEST_P(FwUpdateE2e, ASilentLoaderNeverBringsSuccess)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.loader->setSilent(true);
    EXPECT_FALSE(r.download(Image(20), 800));
    EXPECT_EQ(r.loader->framesLike(":W000002"), 1);

    // A loader that falls silent after two lines.
    r.loader->setSilent(false);
    r.loader->setLastAnsweredBlock(2);
    EXPECT_FALSE(r.download(Image(40), 1000));
    EXPECT_EQ(r.loader->acceptedBlocks(), 2);
    EXPECT_EQ(r.loader->blockSends(3), 1);
    EXPECT_TRUE(r.c->messages().isEmpty());
}

TEST_P(FwUpdateE2e, DuplicatedAcceptancesSkipNoLine)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    // A loader that takes 400 ms per reply leaves the line quiet while it
    // works: the second copy of the announcement's acceptance, 150 ms after
    // the first, arrives alone while line 0 waits for its answer. The
    // margins on either side are wide, so that a loaded machine whose
    // timers fire late still sees the copy in a batch of its own.
    r.loader->setReplyDelayMs(400);
    r.loader->setDuplicateAnnouncementAnswer(150);
    ASSERT_TRUE(r.download(Image(48), 20000));
    Spin(300);
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(48));
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(r.loader->blockSends(b), 1) << b;

    // Block acceptances doubled within one write: only the first counts.
    r.c->dialogs->shown.clear();
    r.loader->clearRecords();
    r.loader->setReplyDelayMs(0);
    r.loader->setDuplicateAnnouncementAnswer(0);
    r.loader->setDoubledBlockAnswers(true);
    ASSERT_TRUE(r.download(Image(48, 3)));
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(48, 3));
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(r.loader->blockSends(b), 1) << b;
}

TEST_P(FwUpdateE2e, UnsolicitedAcceptancesAreIgnored)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.c->setList1(Image(24));
    r.c->click(QStringLiteral("Command14"));
    // Nothing announced: acceptances of an announcement and of a line start nothing.
    r.loader->sendNow(BootLoaderResponder::Reply('W', 0, 1));
    Spin(150);
    r.loader->sendNow(BootLoaderResponder::Reply('W', 1, 1));
    Spin(150);
    EXPECT_TRUE(r.loader->frames().isEmpty());
    EXPECT_TRUE(r.c->messages().isEmpty());

    // A line acceptance while the announcement's answer is still on its way
    // (and far enough from it to arrive in a batch of its own).
    r.loader->setReplyDelayMs(400);
    r.c->click(QStringLiteral("Command4"));
    Spin(100);
    r.loader->sendNow(BootLoaderResponder::Reply('W', 1, 1));
    ASSERT_TRUE(WaitUntil([&] { return r.c->count(kSuccess) == 1; }, 15000));
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(r.loader->blockSends(b), 1) << b;
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(24));

    // After a download has failed, a stray acceptance does not take it up
    // again: nothing is sent, and no success follows.
    r.c->dialogs->shown.clear();
    r.loader->clearRecords();
    r.loader->setReplyDelayMs(0);
    r.loader->rejectBlock(2, 11);
    r.c->click(QStringLiteral("Command4"));
    ASSERT_TRUE(WaitUntil([&] { return r.c->count(kFailure) == 1; }, 5000));
    const int frames = int(r.loader->frames().size());
    r.loader->sendNow(BootLoaderResponder::Reply('W', 2, 1));
    Spin(300);
    EXPECT_EQ(r.loader->frames().size(), frames);
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kFailure)});
}

TEST_P(FwUpdateE2e, AListChangedDuringADownloadChangesNothingSent)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.c->setList1(Image(160));   // 20 lines
    r.c->click(QStringLiteral("Command14"));
    r.c->click(QStringLiteral("Command4"));
    ASSERT_TRUE(WaitUntil([&] { return r.loader->acceptedBlocks() >= 3; }, 5000));
    // The engineer empties the list and converts another image meanwhile.
    r.c->click(QStringLiteral("Command6"));
    r.c->setList1(Image(16, 77));
    r.c->click(QStringLiteral("Command14"));
    ASSERT_EQ(r.c->list2().size(), 2);
    ASSERT_TRUE(WaitUntil([&] { return !r.c->messages().isEmpty(); }, 10000));
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->announcedCount(), 20);
    EXPECT_EQ(r.loader->acceptedBlocks(), 20);
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(160));
    EXPECT_EQ(r.c->f->ProgressBar1->max(), 20);
}

TEST_P(FwUpdateE2e, VerifyCrcNeverEndsInSuccess)
{
    Rig r(GetParam());
    ASSERT_TRUE(r.link());
    r.loader->setTakeBlocksAnywhere(true);
    // After an erase, 40 lines: lines 29 to 39 go out, each once, and the
    // loader takes them; no success follows.
    r.c->setList1(Image(320));
    r.c->click(QStringLiteral("Command14"));
    ASSERT_EQ(r.c->list2().size(), 40);
    r.c->click(QStringLiteral("Command15"));
    ASSERT_TRUE(WaitUntil([&] { return r.c->count("Erase flash success!") == 1; }));
    r.c->click(QStringLiteral("Command9"));
    ASSERT_TRUE(WaitUntil([&] { return r.c->f->sequence.LineIdx == 40; }));
    Spin(300);
    EXPECT_EQ(r.c->messages(), QStringList{QStringLiteral("Erase flash success!")});
    for (int b = 1; b <= 40; ++b)
        EXPECT_EQ(r.loader->blockSends(b), b > 29 ? 1 : 0) << b;
    EXPECT_EQ(r.loader->acceptedBlocks(), 11);

    // 29 lines: nothing to send, nothing shown.
    r.loader->clearRecords();
    r.c->setList1(Image(232));
    r.c->click(QStringLiteral("Command14"));
    ASSERT_EQ(r.c->list2().size(), 29);
    r.c->click(QStringLiteral("Command9"));
    Spin(300);
    EXPECT_TRUE(r.loader->frames().isEmpty());
    EXPECT_EQ(r.c->messages().size(), 1);
}

namespace {

class FwUpdateInterrupted : public ::testing::TestWithParam<std::tuple<Transport, const char*>> {};

} // namespace

TEST_P(FwUpdateInterrupted, ARequestDuringADownloadEndsItsRun)
{
    const auto [transport, button] = GetParam();
    Rig r(transport);
    ASSERT_TRUE(r.link());
    r.loader->setTakeBlocksAnywhere(true);
    r.c->setList1(Image(256));   // 32 lines
    r.c->click(QStringLiteral("Command14"));
    ASSERT_EQ(r.c->list2().size(), 32);

    // Pressed while the answer to line 2 waits in the window's 50 ms batch:
    // the loader's answer to the other request joins that batch and is not
    // read, and the answer to line 2 is read before "Verify crc" sends.
    OldTimer* batch = transport == Transport::Tcp ? r.c->f->Timer5 : r.c->f->Timer1;
    r.c->click(QStringLiteral("Command4"));
    ASSERT_TRUE(WaitUntil([&] { return r.loader->blockSends(3) == 1 && batch->enabled(); }));
    r.c->click(QString::fromLatin1(button));

    // The lines go on to the last as the replies ask, but the run was not
    // unbroken: no success.
    ASSERT_TRUE(WaitUntil([&] { return r.c->f->sequence.LineIdx == 32; }, 10000));
    Spin(300);
    EXPECT_EQ(r.c->count(kSuccess), 0);
    EXPECT_EQ(r.c->count(kFailure), 0);

    // A new download succeeds, once, with the whole image in the loader.
    r.c->dialogs->shown.clear();
    r.c->click(QStringLiteral("Command4"));
    ASSERT_TRUE(WaitUntil([&] { return r.c->count(kSuccess) == 1; }, 10000));
    Spin(200);
    EXPECT_EQ(r.c->messages(), QStringList{QString::fromLatin1(kSuccess)});
    EXPECT_EQ(r.loader->acceptedBlocks(), 32);
    EXPECT_EQ(r.loader->acceptedData(), r.imageData(256));
}

INSTANTIATE_TEST_SUITE_P(Links, FwUpdateInterrupted,
                         ::testing::Combine(::testing::Values(Transport::Tcp, Transport::Serial),
                                            ::testing::Values("Command15", "Command13", "Command8", "Command9")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Transport::Tcp ? "Tcp_" : "Serial_") +
                                    std::get<1>(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Links, FwUpdateE2e, ::testing::Values(Transport::Tcp, Transport::Serial),
                         [](const auto& info) { return info.param == Transport::Tcp ? "Tcp" : "Serial"; });
