// Replies on the console's real receive paths: the TCP data arrival (as the
// TCP control raises it, and through a real loopback socket) in the network
// window, the serial receive poll over a pseudo-terminal in the serial
// window, and the DC drive setup tool's serial receive event over another
// pseudo-terminal. Arrivals may be stretched to near and above 32767 bytes, the limit
// of the reply path's 16-bit count. Nothing may crash, no byte may be lost or
// counted twice, and under either framing choice a batch of text that is not
// complete frames may change no box or lamp. The console's CommRec and the DC drive
// setup tool's also take the bytes with any count: nothing may read past the
// bytes handed over.
//
// Input: byte 0 flags (bit 0: ASCII framing; bits 1-2: size: as given, about
// 32767, above 32767, above 65535), byte 1 fine size, then the bytes. The
// first two bytes, as a 16-bit signed number, are also the count handed to
// CommRec directly.
#include "fuzzapp.h"
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "dcdrive/frmmain.h"
#include "platform/dialogs.h"
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "protocol/commandset.h"
#include "protocol/replydecoder.h"
#include "support/ptypair.h"
#include "support/simdrive.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace {

using namespace koriva;

void Click(PanelHost& f, const char* button)
{
    if (auto* b = f.control<QAbstractButton>(QLatin1String(button)))
        b->click();
}

// Bytes counted since the receive log was last cleared by its button.
qsizetype TakeCounted(PanelHost& f)
{
    const qsizetype n = f.textOf(QStringLiteral("Label45")).toLongLong();
    Click(f, "Command36");
    return n;
}

struct Rig {
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    FrmMain net{NetCnEdition(), dialogs};
    FrmMain serial{SerialCnEdition(), dialogs};
    dcdrive::FrmMain dc{dialogs};
    QTcpServer server;
    QTcpSocket* peer = nullptr;   // the drive's end of the connection
    PtyPair pty;
    PtyPair dcPty;
    qsizetype arrived = 0;        // bytes the network window's arrivals carried
    qsizetype dcCounted = 0;      // bytes the DC tool's receive events counted

    Rig()
    {
        // The network window on a loopback connection.
        server.listen(QHostAddress::LocalHost, 0);
        net.setTextOf(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
        net.setTextOf(QStringLiteral("Text44"), QString::number(server.serverPort()));
        net.RunButton(QStringLiteral("Command32"));
        WaitUntil([&] { return net.Winsock1->isConnected() && server.hasPendingConnections(); }, 5000);
        peer = server.nextPendingConnection();
        if (!peer || !net.Winsock1->isConnected())
            std::abort();
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const auto arrival = net.Winsock1->onDataArrival;
        net.Winsock1->onDataArrival = [this, arrival](const QByteArray& d) {
            arrived += d.size();
            arrival(d);
        };

        // The serial window on the slave side of a pseudo-terminal, the DC
        // tool (port 2) on another one.
        const QString device = pty.slavePath();
        const QString dcDevice = dcPty.slavePath();
        SerialControl::setResolver([device, dcDevice](int n) { return n == 2 ? dcDevice : device; });
        serial.RunButton(QStringLiteral("Command32"));
        if (!serial.MSComm1->portOpen())
            std::abort();
        serial.Timer1->setEnabled(false);   // polled by hand below
        dc.setTextOf(QStringLiteral("COM_PORT"), QStringLiteral("2"));
        Click(dc, "Command32");
        if (!dc.MSComm1->portOpen())
            std::abort();
        // Each receive event decodes everything waiting, in batches of at
        // most 512 bytes; what they counted is taken after each event.
        const auto received = dc.MSComm1->onComm;
        dc.MSComm1->onComm = [this, received] {
            received();
            dcCounted += TakeCounted(dc);
        };
    }
};

Rig& TheRig()
{
    EnsureFuzzApplication();
    // Never destroyed: its windows must not outlive the application object.
    static Rig* rig = new Rig;
    return *rig;
}

// Every box and lamp the decoder may write, as it stands.
QStringList DecoderView(FrmMain& f)
{
    QStringList out;
    for (const CommandInfo& c : CommandTable())
        if (c.control != nullptr)
            out << f.textOf(QLatin1String(c.control));
    out << f.textOf(QStringLiteral("Label41"));
    for (int i = 1; i <= 9; ++i)
        if (auto* lamp = f.control<Lamp>(QStringLiteral("Shape%1").arg(i)))
            out << QString::number(lamp->colour());
    return out;
}

QByteArray Stretch(const uint8_t* data, size_t size, uint8_t flags, uint8_t fine)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int sizes[] = {0, 32767 - 128, 32767 + 1, 65535 + 1};
    const int mode = (flags >> 1) & 3;
    if (mode == 0 || bytes.isEmpty())
        return bytes;
    const qsizetype target = sizes[mode] + fine;
    QByteArray out;
    out.reserve(target);
    while (out.size() < target)
        out += bytes;
    out.truncate(target);
    return out;
}

void CheckNetwork(Rig& r, const QByteArray& bytes)
{
    FrmMain& f = r.net;
    TakeCounted(f);

    // As the TCP control raises it, in one piece, however large.
    const QStringList before = DecoderView(f);
    r.arrived = 0;
    f.Winsock1_DataArrival(bytes);
    // Handed on in pieces of at most 32767 bytes; each piece's dumps fill the
    // log beyond its limit, so the counter starts again with the next one.
    const qsizetype lastPiece = (bytes.size() - 1) % 32767 + 1;
    if (TakeCounted(f) != lastPiece)
        std::abort();
    const bool pieces = ForEachReply(ToBytes(bytes), [](ByteView, bool) {}) == BatchForm::TextPieces;
    if (pieces && bytes.size() <= 32767 && DecoderView(f) != before)
        std::abort();   // text but no complete frames: nothing but the dumps

    // Through the socket, in whatever pieces the connection makes of it.
    r.arrived = 0;
    r.peer->write(bytes);
    r.peer->flush();
    WaitUntil([&] { return r.arrived >= bytes.size(); }, 5000);
    if (r.arrived != bytes.size())
        std::abort();
    TakeCounted(f);
}

// Writes what the master side of the line takes of bytes[*written, end).
void FeedLine(int master, const QByteArray& bytes, qsizetype* written, qsizetype end)
{
    const ssize_t n = ::write(master, bytes.constData() + *written, size_t(end - *written));
    if (n > 0)
        *written += n;
    else if (n < 0 && errno != EAGAIN && errno != EINTR)
        std::abort();
}

// Up to a millisecond for the line to take more, then the window's events.
void WaitForTheLine(int master)
{
    pollfd p{master, POLLOUT, 0};
    ::poll(&p, 1, 1);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CheckSerial(Rig& r, const QByteArray& bytes)
{
    FrmMain& f = r.serial;
    TakeCounted(f);
    const int master = r.pty.masterFd();
    qsizetype written = 0;
    qsizetype counted = 0;
    QDeadlineTimer deadline(10000);
    // Feed the line while the poll drains it (512 bytes per poll at most).
    while (counted < bytes.size() && !deadline.hasExpired()) {
        if (written < bytes.size())
            FeedLine(master, bytes, &written, bytes.size());
        WaitForTheLine(master);
        f.Timer1_Timer();
        counted += TakeCounted(f);
    }
    if (counted != bytes.size() || !f.MSComm1->portOpen())
        std::abort();
}

// The DC tool reads the line on its receive event. A chunk of at most 1 KiB
// is fed at a time, once the one before is counted: one event then decodes
// at most two 512-byte batches, whose dump lines stay below the receive log's
// limit, so that its counter holds them all.
void CheckDcSerial(Rig& r, const QByteArray& bytes)
{
    dcdrive::FrmMain& f = r.dc;
    TakeCounted(f);
    r.dcCounted = 0;
    const int master = r.dcPty.masterFd();
    qsizetype written = 0;
    QDeadlineTimer deadline(10000);
    while (r.dcCounted < bytes.size() && !deadline.hasExpired()) {
        if (written == r.dcCounted && written < bytes.size()) {
            const qsizetype end = std::min<qsizetype>(written + 1024, bytes.size());
            while (written < end && !deadline.hasExpired())
                FeedLine(master, bytes, &written, end);
        }
        WaitForTheLine(master);
    }
    if (r.dcCounted != bytes.size() || !f.MSComm1->portOpen())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Rig& r = TheRig();
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const bool asciiFraming = (flags & 1) != 0;
    const QByteArray bytes = Stretch(data + 2, size - 2, flags, data[1]);
    if (bytes.isEmpty())
        return 0;
    const QString framing = asciiFraming ? QStringLiteral("Modbus ASC") : QStringLiteral("Modbus RTU");
    r.net.setTextOf(QStringLiteral("Combo7"), framing);
    r.serial.setTextOf(QStringLiteral("Combo7"), framing);
    r.dc.setTextOf(QStringLiteral("Combo7"), framing);

    // Any count, straight into both windows' reply entry.
    const int16_t count = int16_t(uint16_t(data[0]) | uint16_t(data[1]) << 8);
    const Bytes batch = ToBytes(bytes);
    r.net.CommRec(batch, count);
    r.dc.CommRec(batch, count);

    CheckNetwork(r, bytes);
    CheckSerial(r, bytes);
    CheckDcSerial(r, bytes);
    r.dialogs->shown.clear();
    return 0;
}
