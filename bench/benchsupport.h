#pragma once
// What the benchmarks share: the check that they draw on a real X display
// (Xvfb), the simulated drive in a thread of its own, the bare loopback round
// trip that anchors the click figures, and medians.
#include "console/window/frmmain.h"
#include "platform/tcplink.h"
#include "support/simdrive.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace koriva::bench {

using Clock = std::chrono::steady_clock;

inline double MicrosBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The figures are those of a window that is really shown and painted: Qt
// must draw on an X display (run under xvfb-run), not offscreen.
inline void RequireRealDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "needs an X display (platform \"%s\"): run under xvfb-run -a -s \"-screen 0 1366x768x24\"\n",
            qPrintable(QGuiApplication::platformName()));
        std::exit(2);
    }
}

inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

inline double Median(std::vector<double> v)
{
    return Percentile(std::move(v), 0.5);
}

// Runs the event loop for `ms` (the window settles: log views, timers).
inline void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Connects the network window to a drive on 127.0.0.1 through its link
// panel, waiting on the connect event itself; false when it did not connect.
inline bool ConnectToDrive(FrmMain& f, quint16 port)
{
    QEventLoop loop;
    const auto connected = f.Winsock1->onConnect;
    f.Winsock1->onConnect = [&] {
        connected();
        loop.quit();
    };
    f.setTextOf(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    f.setTextOf(QStringLiteral("Text44"), QString::number(port));
    f.findChild<QPushButton*>(QStringLiteral("Command32"))->click();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    f.Winsock1->onConnect = connected;
    return f.Winsock1->isConnected();
}

// The simulated drive, served from a thread of its own on 127.0.0.1.
class DriveThread {
public:
    DriveThread()
    {
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(&context_, [this] {
            drive_ = new SimDrive;
            port_ = drive_->port();
        }, Qt::BlockingQueuedConnection);
    }
    ~DriveThread()
    {
        QMetaObject::invokeMethod(&context_, [this] { delete drive_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    quint16 port() const { return port_; }
    // Runs `fn` on the drive's thread and waits for it.
    void run(const std::function<void(SimDrive&)>& fn)
    {
        QMetaObject::invokeMethod(&context_, [&] { fn(*drive_); }, Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    QObject context_;
    SimDrive* drive_ = nullptr;
    quint16 port_ = 0;
};

// A blocking 5-byte echo between two plain sockets on 127.0.0.1, each in its
// own thread, TCP_NODELAY on both ends. The measuring socket's thread times
// each round trip; the caller asks for round trips and waits for them.
class EchoPair {
public:
    EchoPair()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::listen(listener_, 1) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            std::perror("echo listener");
            std::exit(2);
        }
        echo_ = std::thread([this] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            NoDelay(fd);
            char buf[5];
            while (Exactly(fd, buf, sizeof buf, false) && Exactly(fd, buf, sizeof buf, true)) {
            }
            ::close(fd);
        });
        client_ = std::thread([this, addr] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
                std::perror("echo connect");
                std::exit(2);
            }
            NoDelay(fd);
            char buf[5] = {0x00, 0x21, 0x00, 0x69, char(0x90)};
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                wake_.wait(lock, [this] { return asked_ > 0 || quit_; });
                if (quit_)
                    break;
                const int n = asked_;
                lock.unlock();
                std::vector<double> times;
                times.reserve(size_t(n));
                for (int i = 0; i < n; ++i) {
                    const Clock::time_point t0 = Clock::now();
                    if (!Exactly(fd, buf, sizeof buf, true) || !Exactly(fd, buf, sizeof buf, false))
                        std::exit(2);
                    times.push_back(MicrosBetween(t0, Clock::now()));
                }
                lock.lock();
                times_ = std::move(times);
                asked_ = 0;
                done_.notify_one();
            }
            ::close(fd);
        });
    }
    ~EchoPair()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        client_.join();
        echo_.join();
        ::close(listener_);
    }
    // `n` round trips back to back; the time of each in microseconds.
    std::vector<double> roundTrips(int n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        asked_ = n;
        wake_.notify_one();
        done_.wait(lock, [this] { return asked_ == 0; });
        return std::move(times_);
    }

private:
    static void NoDelay(int fd)
    {
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    static bool Exactly(int fd, char* buf, size_t n, bool send)
    {
        size_t done = 0;
        while (done < n) {
            const ssize_t r = send ? ::send(fd, buf + done, n - done, MSG_NOSIGNAL) : ::recv(fd, buf + done, n - done, 0);
            if (r <= 0)
                return false;
            done += size_t(r);
        }
        return true;
    }

    int listener_ = -1;
    std::thread echo_, client_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    int asked_ = 0;
    bool quit_ = false;
    std::vector<double> times_;
};

} // namespace koriva::bench
