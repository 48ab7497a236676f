/*
 * Opens a pseudo-terminal pair and works its master side for tests. The constructor opens the
 * master non-blocking and keeps a raw-mode descriptor on the slave. readMasterNow and writeMaster
 * move the bytes, and readMaster wraps readMasterNow in a loop that runs Qt events. PtyPeer puts a
 * socket notifier on the master descriptor to push arriving bytes to onData. SimSerialDrive sits
 * on a PtyPeer and sorts those bytes by the slave's current line speed. PortNumbersTo swaps the
 * serial port resolver for its lifetime.
 */
#include "support/ptypair.h"
#include "platform/serialcontrol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace koriva {

// In ptyspeed.cpp: the kernel's output speed of a terminal (termios2), -1 on failure.
int PtyKernelOutputSpeed(int fd);

PtyPair::PtyPair()
{
    // Each failed step closes what it opened and returns with master_ still -1, so isOpen() is
    // false and every master operation returns at once.
    const int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0)
        return;
    if (grantpt(m) != 0 || unlockpt(m) != 0) {
        ::close(m);
        return;
    }
    char name[128] = {};
    if (ptsname_r(m, name, sizeof name) != 0) {
        ::close(m);
        return;
    }
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (s < 0) {
        ::close(m);
        return;
    }
    termios t{};
    if (tcgetattr(s, &t) == 0) {
        // Raw mode makes the line pass bytes through unchanged, with no echo and no line editing.
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
    }
    // A non-blocking master lets readMasterNow stop when nothing is left, and lets writeMaster
    // wait with poll when the buffer is full.
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    master_ = m;
    slaveHold_ = s;
    slavePath_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    if (slaveHold_ >= 0)
        ::close(slaveHold_);
    if (master_ >= 0)
        ::close(master_);
}

void PtyPair::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

QByteArray PtyPair::readMasterNow()
{
    QByteArray out;
    if (master_ < 0)
        return out;
    char buf[4096];
    // Reads repeat until read returns 0 or fails; only EINTR retries, so an empty master (EAGAIN)
    // ends the loop.
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return out;
}

QByteArray PtyPair::readMaster(int waitMs)
{
    constexpr int kQuietMs = 20;
    QByteArray out;
    if (master_ < 0)
        return out;
    // With waitMs 100 and bytes arriving at 30 and 40 ms, the loop ends about 20 ms after the last
    // arrival, near 60 ms. Once anything has arrived, only the quiet timer decides. A waitMs of 0
    // or less gives a single pass.
    QDeadlineTimer deadline(waitMs > 0 ? waitMs : 0);
    QDeadlineTimer quiet = QDeadlineTimer::Forever;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const QByteArray got = readMasterNow();
        if (!got.isEmpty()) {
            out.append(got);
            quiet.setRemainingTime(kQuietMs);
        }
        if (out.isEmpty() ? deadline.hasExpired() : quiet.hasExpired())
            break;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 2);
    }
    return out;
}

bool PtyPair::writeMaster(const QByteArray& bytes)
{
    if (master_ < 0)
        return false;
    qsizetype done = 0;
    // Retries share one second in total; past that, false is returned with part of the bytes
    // possibly already written.
    QDeadlineTimer deadline(1000);
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // EINTR, EAGAIN and zero-byte writes all go on to the deadline check and a wait of up to
        // 10 ms for room.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (deadline.hasExpired())
            return false;
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
    return true;
}

int PtyPair::SpeedCodeToBaud(unsigned code)
{
    switch (code) {
    case B50: return 50;
    case B75: return 75;
    case B110: return 110;
    case B134: return 134;
    case B150: return 150;
    case B200: return 200;
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B1800: return 1800;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    case B500000: return 500000;
    case B576000: return 576000;
    case B921600: return 921600;
    case B1000000: return 1000000;
    default: return -1;
    }
}

int PtyPair::slaveBaud() const
{
    if (slaveHold_ < 0)
        return -1;
    termios t{};
    if (tcgetattr(slaveHold_, &t) != 0)
        return -1;
    const int baud = SpeedCodeToBaud(unsigned(cfgetospeed(&t)));
    // A code not in the switch gives -1 here, so the kernel's termios2 output speed is asked for
    // instead; that call also gives -1 on failure.
    return baud > 0 ? baud : PtyKernelOutputSpeed(slaveHold_);
}

PtyPeer::PtyPeer(QObject* parent) : QObject(parent)
{
    if (!pty_.isOpen())
        return;
    // The notifier fires when the master becomes readable, and each activation drains everything
    // available in one call.
    notifier_ = new QSocketNotifier(pty_.masterFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        const QByteArray bytes = pty_.readMasterNow();
        if (!bytes.isEmpty() && onData)
            onData(bytes);
    });
}

PtyPeer::~PtyPeer()
{
    // Disabling stops the watch before pty_'s destructor closes the descriptor; the notifier
    // itself is deleted later, as a child, by the QObject base.
    if (notifier_)
        notifier_->setEnabled(false);
}

SimSerialDrive::SimSerialDrive(QObject* parent) : DriveResponder(parent)
{
    // At a rate the drive does not answer, what arrives is noise.
    peer_.onData = [this](const QByteArray& bytes) {
        // The slave speed is read again on every arrival, so a rate the console sets takes effect
        // from the next bytes.
        if (rates_.empty() || rates_.count(peer_.pty().slaveBaud()) > 0)
            feed(bytes);
        else
            noteNoise(bytes);
    };
}

} // namespace koriva

namespace koriva::test {

PortNumbersTo::PortNumbersTo(const QString& device)
{
    // The resolver ignores the port number it is given and always returns the captured device.
    SerialControl::setResolver([device](int) { return device; });
}

PortNumbersTo::~PortNumbersTo()
{
    SerialControl::setResolver({});
}

} // namespace koriva::test
