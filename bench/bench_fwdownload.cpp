// A whole download over loopback: the shown firmware update window sends a
// list of download lines to the simulated boot loader, which runs in its own
// thread on 127.0.0.1 and accepts each line at once. Every reply is read 50 ms
// after its first byte, so the protocol's own bound is lines x 50 ms; the
// figure is how close the window comes to it (goal: at least 98 %). The
// announcement's answer takes one more 50 ms. Beside it, the anchor: a bare
// socket sending one line to the same loader and waiting for its answer.
#include "fwupdate/frmmain.h"
#include "medianreporter.h"
#include "platform/dialogs.h"
#include "protocol/bootloader/bootframe.h"
#include "support/simbootloader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace koriva;

constexpr int kLines = 200;
constexpr int kReplyDelayMs = 50;

QStringList DownloadLines()
{
    QStringList lines;
    for (int i = 1; i <= kLines; ++i) {
        Bytes data(128);
        for (int k = 0; k < 128; ++k)
            data[size_t(k)] = uint8_t(i * 131 + k);
        lines << boot::BlockLine('W', i, data);
    }
    return lines;
}

// The simulated boot loader in a thread of its own.
class LoaderThread : public QThread {
public:
    quint16 port = 0;
    QSemaphore ready;

protected:
    void run() override
    {
        SimBootLoader loader;
        port = loader.port();
        ready.release();
        exec();
    }
};

// Runs the event loop until `done` is called or `ms` pass; false on time-out.
// The loop sleeps between events: nothing polls.
class Waiter {
public:
    bool wait(int ms)
    {
        done_ = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop_, &QEventLoop::quit);
        guard.start(ms);
        if (!done_)
            loop_.exec();
        return done_;
    }
    void done()
    {
        done_ = true;
        loop_.quit();
    }

private:
    QEventLoop loop_;
    bool done_ = false;
};

// Message boxes that end the wait when the download's last box shows.
class EndOfDownload : public RecordingDialogs {
public:
    Waiter* waiter = nullptr;
    MsgResult message(const QString& text, const QString& title, MsgButtons buttons) override
    {
        const MsgResult r = RecordingDialogs::message(text, title, buttons);
        if (waiter)
            waiter->done();
        return r;
    }
};

void BM_BareLineRoundTrip(benchmark::State& state)
{
    LoaderThread thread;
    thread.start();
    thread.ready.acquire();
    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QStringLiteral("127.0.0.1"), thread.port);
    if (!socket.waitForConnected(3000)) {
        state.SkipWithError("no connection");
        thread.quit();
        thread.wait();
        return;
    }
    const QStringList lines = DownloadLines();
    Waiter waiter;
    QByteArray got;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        got += socket.readAll();
        if (got.endsWith(';'))
            waiter.done();
    });
    auto roundTrip = [&](const QByteArray& frame) {
        got.clear();
        socket.write(frame);
        socket.flush();
        return waiter.wait(3000);
    };
    int next = 0;
    for (auto _ : state) {
        if (next % kLines == 0) {
            state.PauseTiming();
            roundTrip(boot::AnnounceFrame('W', kLines));
            state.ResumeTiming();
        }
        if (!roundTrip(lines.at(next % kLines).toLatin1())) {
            state.SkipWithError("no answer");
            break;
        }
        ++next;
    }
    socket.abort();
    thread.quit();
    thread.wait();
}
BENCHMARK(BM_BareLineRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WindowDownload(benchmark::State& state)
{
    LoaderThread thread;
    thread.start();
    thread.ready.acquire();
    auto dialogs = std::make_shared<EndOfDownload>();
    fwupdate::FrmMain f(dialogs);
    f.show();
    f.Option1->setChecked(true);
    f.IP_Addr->setText(QStringLiteral("127.0.0.1"));
    f.IP_Port->setText(QString::number(thread.port));
    f.Command32->click();
    Waiter waiter;
    QTimer settle;
    QObject::connect(&settle, &QTimer::timeout, [&] {
        if (f.Winsock1->isConnected())
            waiter.done();
    });
    settle.start(20);
    if (!waiter.wait(3000)) {
        state.SkipWithError("no connection");
        thread.quit();
        thread.wait();
        return;
    }
    settle.stop();
    f.List2->addItems(DownloadLines());
    dialogs->waiter = &waiter;
    const QString success = QStringLiteral("Update program success,please reset power!");
    for (auto _ : state) {
        dialogs->shown.clear();
        QElapsedTimer clock;
        clock.start();
        f.Command4->click();
        const bool ended = waiter.wait(60000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!ended || dialogs->shown.isEmpty() || dialogs->shown.last().text != success) {
            state.SkipWithError("the download did not end in success");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        state.counters["lines"] = kLines;
        state.counters["bound_ms"] = kLines * kReplyDelayMs;
        state.counters["ms_per_line"] = ms / kLines;
        state.counters["of_bound_pct"] = 100.0 * kLines * kReplyDelayMs / ms;
    }
    thread.quit();
    thread.wait();
}
BENCHMARK(BM_WindowDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return koriva::bench::RunWithMedians(argc, argv, [](const koriva::bench::MedianReporter& reporter) {
        const double bare = reporter.median("BM_BareLineRoundTrip");
        const double window = reporter.median("BM_WindowDownload");
        const double bound = double(kLines * kReplyDelayMs);
        std::printf("\n%d lines over loopback, medians: bare line round trip %.1f us, window download %.1f ms, "
                    "bound %.0f ms (lines x 50 ms)\n", kLines, bare, window, bound);
        if (window > 0) {
            std::printf("bound / download = %.1f %% (goal >= 98 %%)\n", 100.0 * bound / window);
            std::printf("per line: %.2f ms = 50 ms + %.2f ms (the bare round trip is %.3f ms; the announcement adds "
                        "one more 50 ms)\n", window / kLines, window / kLines - 50.0, bare / 1000.0);
        }
    });
}
