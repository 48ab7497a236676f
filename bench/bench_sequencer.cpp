// Replay speed of the command sequencer: a 1000-line list at the shortest
// interval the interval box takes (1 ms; 0 parks the sequencer), run by the
// real Timer2 on a window connected to the simulated drive on loopback. The
// ideal is lines x interval = 1000 ms; the counters show how far the window
// stays behind it (per line: the send path, the drive's reply and its decoding).
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "console/panels/link/linkpanel.h"
#include "console/panels/tools/sequencerpanel.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/tcplink.h"
#include "support/simdrive.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace koriva {
namespace {

constexpr int kLines = 1000;
constexpr int kIntervalMs = 1;

void BM_SequencerReplay1000Lines(benchmark::State& state)
{
    SimDrive drive;
    FrmMain f(NetCnEdition(), std::make_shared<RecordingDialogs>());
    f.setTextOf(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    f.setTextOf(QStringLiteral("Text44"), QString::number(drive.port()));
    f.link->Command32_Click();
    if (!WaitUntil([&] { return drive.hasClient() && f.Winsock1->isConnected(); }, 5000)) {
        state.SkipWithError("no connection to the simulated drive");
        return;
    }
    // Handshake and pulse-speed queries in turn, each answered by the drive.
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << (i % 2 == 0 ? QStringLiteral("01 20 00 39 C0 ") : QStringLiteral("01 36 00 37 A0 "));
    f.sequencer->List1->addItems(lines);
    f.setTextOf(QStringLiteral("Text22"), QString::number(kIntervalMs));

    for (auto _ : state) {
        drive.clearReceived();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (drive.requestCount() >= kLines)
                loop.quit();
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        poll.start(0);
        guard.start(60000);
        f.sequencer->Check1->setChecked(true);
        loop.exec();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        f.sequencer->Check1->setChecked(false);
        if (drive.requestCount() < kLines) {
            state.SkipWithError("the drive did not receive every line");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        state.counters["total_ms"] = ms;
        state.counters["ideal_ms"] = double(kLines * kIntervalMs);
        state.counters["ms_per_line"] = ms / kLines;
    }
}
BENCHMARK(BM_SequencerReplay1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace
} // namespace koriva

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    koriva::TcpLink::restrictToLoopback(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
