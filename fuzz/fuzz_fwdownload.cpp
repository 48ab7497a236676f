// The firmware update window's download on its real receive paths: the
// serial line (a pseudo-terminal) and the TCP connection (a loopback socket),
// each reply read by the receive timer 50 ms after its first byte and handed
// to CommRec, which runs the block sender and opens the message boxes
// (recorded). The fuzzer plays the boot loader and the engineer: each step
// writes one batch of replies to the line, or presses a button. Every
// "Update program success" box is checked as it opens: it must end an
// unbroken run, that is, the last download announced was accepted, then the
// announced list's lines went out from the first to the last in order (a
// line again only when asked), no other request was pressed or went out
// since, and the batch being read begins with a line's acceptance. One
// success per run at most. The serial port must stay open throughout: no
// step closes it or hangs its line up.
//
// Input: byte 0 chooses the link (bit 0: TCP) and the list's length (bits
// 1-3: 1 to 5 lines, or 30 to 32, long enough for "Verify crc" to send);
// each further byte is a step, its low nibble the kind and its high nibble
// the argument; at most 12 steps.
#include "fuzzapp.h"
#include "fwupdate/frmmain.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "protocol/bootloader/bootframe.h"
#include "protocol/bootloader/bootreply.h"
#include "protocol/bootloader/downloadlist.h"
#include "support/ptypair.h"
#include "support/simbootloader.h"
#include "support/simdrive.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace koriva;
using namespace koriva::boot;

constexpr int kMaxSteps = 12;
constexpr int kBatchWaitMs = 2000;   // a batch is read 50 ms after it arrives

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_fwdownload: %s\n", what);
    std::abort();
}

// Message boxes that report each box as it opens.
class WatchedDialogs : public RecordingDialogs {
public:
    std::function<void(const QString&)> onShown;
    MsgResult message(const QString& text, const QString& title, MsgButtons buttons) override
    {
        const MsgResult r = RecordingDialogs::message(text, title, buttons);
        if (onShown)
            onShown(text);
        return r;
    }
};

QByteArray Reply(char letter, int address, int status)
{
    return BootLoaderResponder::Reply(letter, uint16_t(address), uint8_t(status));
}

bool IsAnnouncement(const QByteArray& frame)
{
    return frame.size() == 17 && (frame[1] == kLetterW || frame[1] == kLetterO) && frame.mid(2, 6) == "000002";
}

// The block number of a download line; 0 for any other frame.
int BlockOf(const QByteArray& frame)
{
    const std::optional<BlockLineParts> parts = ParseBlockLine(QString::fromLatin1(frame));
    return parts ? parts->blockNumber : 0;
}

QStringList ListOf(int lines, int seed)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << BlockLine(kLetterW, i, Bytes{uint8_t(seed), uint8_t(i), 0x5A});
    return out;
}

// The loader's end of the TCP link: a plain loopback socket, read and
// written without waiting. Each new connection of the window replaces the
// old one.
struct TcpFarEnd {
    int listenFd = -1;
    int peerFd = -1;
    quint16 port = 0;

    TcpFarEnd()
    {
        listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (listenFd < 0 || ::bind(listenFd, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(listenFd, 8) != 0 ||
            ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            Fail("no loopback socket");
        port = ntohs(a.sin_port);
    }
    // Takes waiting connections; what the old one still held comes first.
    QByteArray takeConnections()
    {
        QByteArray out;
        for (;;) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return out;
            out += readPeer();
            if (peerFd >= 0)
                ::close(peerFd);
            peerFd = fd;
        }
    }
    QByteArray readPeer()
    {
        QByteArray out;
        char buf[4096];
        while (peerFd >= 0) {
            const ssize_t n = ::recv(peerFd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                out.append(buf, qsizetype(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                ::close(peerFd);
                peerFd = -1;
            }
            break;
        }
        return out;
    }
    QByteArray readNow()
    {
        QByteArray out = takeConnections();
        return out + readPeer();
    }
    bool write(const QByteArray& bytes)
    {
        takeConnections();
        return peerFd >= 0 && ::send(peerFd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT) == bytes.size();
    }
};

struct Rig {
    std::shared_ptr<WatchedDialogs> serialDialogs = std::make_shared<WatchedDialogs>();
    std::shared_ptr<WatchedDialogs> tcpDialogs = std::make_shared<WatchedDialogs>();
    std::unique_ptr<fwupdate::FrmMain> serial;
    std::unique_ptr<fwupdate::FrmMain> tcp;
    PtyPair pty;
    TcpFarEnd far;
    int fires = 0;   // batches the receive timers handed on

    Rig()
    {
        const QString device = pty.slavePath();
        SerialControl::setResolver([device](int) { return device; });
        serial = std::make_unique<fwupdate::FrmMain>(serialDialogs);
        tcp = std::make_unique<fwupdate::FrmMain>(tcpDialogs);
        for (auto [f, t] : {std::pair{serial.get(), serial->Timer1}, std::pair{tcp.get(), tcp->Timer5}}) {
            f->setScramblerSettings(std::nullopt);
            const auto read = t->onTimer;
            t->onTimer = [this, read] {
                ++fires;
                read();
            };
        }
        tcp->Option1->setChecked(true);
        tcp->IP_Addr->setText(QStringLiteral("127.0.0.1"));
        tcp->IP_Port->setText(QString::number(far.port));
        if (!linkUp(false) || !linkUp(true))
            Fail("the links do not come up");
    }

    fwupdate::FrmMain& window(bool overTcp) { return overTcp ? *tcp : *serial; }
    bool isUp(bool overTcp) { return overTcp ? tcp->Winsock1->isConnected() : serial->MSComm1->portOpen(); }
    // Opens the port or connects again when the last run lost it.
    bool linkUp(bool overTcp)
    {
        if (isUp(overTcp))
            return true;
        if (!overTcp) {
            serial->Command12_Click();
            return isUp(false);
        }
        tcp->Command32_Click();
        return WaitUntil([&] {
            far.takeConnections();
            return isUp(true) && far.peerFd >= 0;
        }, 3000);
    }
    QByteArray readNow(bool overTcp) { return overTcp ? far.readNow() : pty.readMasterNow(); }
    bool write(bool overTcp, const QByteArray& bytes) { return overTcp ? far.write(bytes) : pty.writeMaster(bytes); }
};

Rig& TheRig()
{
    EnsureFuzzApplication();
    // Never destroyed: its windows must not outlive the application object.
    static Rig* rig = new Rig;
    return *rig;
}

// One fuzz run: the window, what it sent, what was pressed, and the run
// the oracle judges a success against.
class Session {
public:
    Session(Rig& rig, bool overTcp, QStringList list) : rig_(rig), tcp_(overTcp), f_(rig.window(overTcp)), list_(std::move(list))
    {
        settle();
        rig_.readNow(tcp_);
        f_.sequence = UpdateSequence();
        f_.List2->clear();
        f_.List2->addItems(list_);
        dialogs().shown.clear();
        dialogs().onShown = [this](const QString& text) {
            if (text == QLatin1String(text::kUpdateSuccess))
                judgeSuccess();
        };
    }
    ~Session()
    {
        dialogs().onShown = nullptr;
        settle();
    }

    bool step(uint8_t b)
    {
        ++step_;
        const int kind = b & 0x0F;
        const int arg = b >> 4;
        switch (kind) {
        case 0:
            return reply(naturalAnswer());
        case 1:
        case 15:
            return reply(lineAnswer(1));
        case 2:
            return reply(lineAnswer(0));
        case 3:
            return reply(lineAnswer(2 + arg % 4));
        case 4:
            return reply(Reply(announcedLetter(), 0, 1));
        case 5:
            return reply(Reply(announcedLetter(), 0, (arg % 3) == 0 ? 0 : 1 + arg % 3));
        case 6: {
            // Two replies in one batch: only the first is read.
            const QByteArray menu[] = {naturalAnswer(), lineAnswer(1), Reply('K', 0, 3), Reply('U', 0, 0)};
            return reply(menu[arg & 3] + menu[(arg >> 2) & 3]);
        }
        case 7: {
            static const char kLetters[] = "WOKUSMTR";
            return reply(Reply(kLetters[arg & 7], (arg & 8) ? lastBlock() : 0, 1));
        }
        case 8: {
            // The natural answer in two pieces, each its own batch.
            const QByteArray whole = naturalAnswer();
            const qsizetype half = 1 + arg % qMax<qsizetype>(1, whole.size() - 1);
            return reply(whole.left(half)) && reply(whole.mid(half));
        }
        case 9:
            return reply(junk(arg));
        case 10:
        case 11:
            announce(kind == 10 ? "Command4" : "Command1");
            return true;
        case 12:
            otherRequest(arg % 5);
            return true;
        case 13:
            // Time passes: the update-mode poll ticks, reconnects.
            Spin(60 * (1 + arg % 8));
            collect();
            return true;
        case 14:
            // The list in the window changes; the download keeps its copy.
            f_.Command6_Click();
            f_.List2->addItems(ListOf(1 + arg % 4, arg));
            return true;
        }
        return true;
    }

private:
    WatchedDialogs& dialogs() { return tcp_ ? *rig_.tcpDialogs : *rig_.serialDialogs; }

    // Stops what a run may leave going and lets the last batch be read.
    void settle()
    {
        f_.Timer2->setEnabled(false);
        f_.Timer4->setEnabled(false);
        WaitUntil([&] { return !f_.Timer1->enabled() && !f_.Timer5->enabled(); }, kBatchWaitMs);
        rig_.linkUp(tcp_);
    }

    // Cuts what the window sent since into frames.
    void collect()
    {
        stream_ += rig_.readNow(tcp_);
        for (qsizetype end = stream_.indexOf(';'); end >= 0; end = stream_.indexOf(';')) {
            frames_ << stream_.left(end + 1);
            stream_.remove(0, end + 1);
        }
    }

    int lastBlock()
    {
        collect();
        for (qsizetype i = frames_.size() - 1; i >= 0; --i)
            if (const int b = BlockOf(frames_[i]))
                return b;
        return 0;
    }
    char announcedLetter()
    {
        collect();
        for (qsizetype i = frames_.size() - 1; i >= 0; --i)
            if (IsAnnouncement(frames_[i]))
                return frames_[i][1];
        return kLetterW;
    }
    // The answer to the last line sent, with this status.
    QByteArray lineAnswer(int status)
    {
        const int block = lastBlock();
        if (block == 0)
            return {};
        for (qsizetype i = frames_.size() - 1; i >= 0; --i)
            if (BlockOf(frames_[i]) == block)
                return Reply(frames_[i][1], block, status);
        return {};
    }
    // What a loader answers to the last request it heard.
    QByteArray naturalAnswer()
    {
        collect();
        if (frames_.isEmpty())
            return {};
        const QByteArray& last = frames_.last();
        if (last == kLinkTestFrame)
            return Reply('U', 0, 0);
        if (last.size() > 1 && last[1] == 'K')
            return Reply('K', 0, 3);
        if (IsAnnouncement(last))
            return Reply(last[1], 0, 1);
        if (const int block = BlockOf(last))
            return Reply(last[1], block, 1);
        return {};
    }
    static QByteArray junk(int arg)
    {
        switch (arg & 7) {
        case 0:
            return ":U;";
        case 1:
            return ":W00";
        case 2:
            return ":W000a0101DA5C;";   // a lower-case digit does not decode
        case 3:
            return QByteArray("\x00\xFF\x13\x11", 4);
        case 4:
            return ":W0001010";         // no status: read as 0, once more
        case 5:
            return ";;;;";
        case 6:
            return "XO0002010100;";
        default:
            return QByteArray(300, '0');
        }
    }

    // Writes one batch and waits until the window has read it.
    bool reply(const QByteArray& bytes)
    {
        // Nothing here closes the serial port or hangs its line up: a live
        // line taken for one that went away is a fault.
        if (!tcp_ && !rig_.isUp(false))
            std::abort();
        if (bytes.isEmpty() || !rig_.isUp(tcp_))
            return true;
        collect();
        batch_ = bytes;
        if (const auto r = ParseBootReply(ToBytes(bytes))) {
            const ReplyAction a = ActionOf(*r);
            if (a == ReplyAction::AnnouncementAccepted || a == ReplyAction::BlockAccepted)
                ++acceptances_;
        }
        const int before = rig_.fires;
        if (!rig_.write(tcp_, bytes)) {
            batch_.clear();
            return true;
        }
        inReply_ = true;
        const bool read = WaitUntil([&] { return rig_.fires > before; }, kBatchWaitMs);
        inReply_ = false;
        batch_.clear();
        collect();
        // A batch that took this long may have been read with the next:
        // nothing more can be told of this run.
        return read;
    }

    void announce(const char* button)
    {
        // Announced only where it goes out: an announcement the line
        // swallowed is no run the loader knows of.
        if (!rig_.isUp(tcp_))
            return;
        collect();
        announcedAt_ = step_;
        announcedList_ = fwupdate::FrmMain::ListLines(f_.List2);
        acceptances_ = 0;
        successes_ = 0;
        if (QByteArray(button) == "Command4")
            f_.Command4_Click();
        else
            f_.Command1_Click();
        collect();
    }

    void otherRequest(int which)
    {
        otherAt_ = step_;
        switch (which) {
        case 0:
            f_.Command15_Click();   // "Erase flash"
            break;
        case 1:
            f_.Command8_Click();    // "Erase data"
            break;
        case 2:
            f_.Command13_Click();   // "Link test"
            break;
        case 3:
            f_.Command9_Click();    // "Verify crc": its line 50 ms later
            WaitUntil([&] { return !f_.Timer2->enabled(); }, kBatchWaitMs);
            break;
        default:
            f_.Command5_Click();    // "Update mode": the poll starts
            break;
        }
        collect();
    }

    void judgeSuccess()
    {
        collect();
        if (!inReply_)
            Fail("success shown while no reply was being read");
        const std::optional<BootReply> r = ParseBootReply(ToBytes(batch_));
        if (!r || ActionOf(*r) != ReplyAction::BlockAccepted)
            Fail("success on a batch that accepts no line");
        if (announcedAt_ < 0)
            Fail("success without a download announced");
        if (otherAt_ > announcedAt_)
            Fail("success after another request during the run");
        if (++successes_ > 1)
            Fail("a second success for one run");
        const int n = int(announcedList_.size());
        if (acceptances_ < n + 1)
            Fail("success with fewer acceptances than the run has lines");
        qsizetype a = frames_.size() - 1;
        while (a >= 0 && !IsAnnouncement(frames_[a]))
            --a;
        if (a < 0 || frames_[a].mid(8, 4).toInt(nullptr, 16) != n)
            Fail("success for a download of another length");
        int last = 0;
        for (qsizetype i = a + 1; i < frames_.size(); ++i) {
            const int block = BlockOf(frames_[i]);
            if (block == 0)
                Fail("success after another request went out during the run");
            if (block != last && block != last + 1)
                Fail("success after lines out of order");
            if (block > n || frames_[i] != announcedList_[block - 1].toLatin1())
                Fail("success after a line not of the announced list");
            last = block;
        }
        if (last != n)
            Fail("success before the last line went out");
    }

    Rig& rig_;
    bool tcp_;
    fwupdate::FrmMain& f_;
    QStringList list_;
    QByteArray stream_;
    QList<QByteArray> frames_;
    QByteArray batch_;           // the batch being read
    bool inReply_ = false;
    int step_ = 0;
    int announcedAt_ = -1;       // step of the last announcement
    QStringList announcedList_;  // the list it announced
    int otherAt_ = -1;           // step of the last other request
    int acceptances_ = 0;        // batches since then that began with an acceptance
    int successes_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Rig& rig = TheRig();
    static const int kLines[] = {1, 2, 3, 4, 5, 30, 31, 32};
    const bool overTcp = (data[0] & 1) != 0;
    const int lines = kLines[(data[0] >> 1) & 7];
    Session s(rig, overTcp, ListOf(lines, data[0]));
    for (size_t i = 1; i < size && i <= size_t(kMaxSteps); ++i)
        if (!s.step(data[i]))
            break;
    return 0;
}
