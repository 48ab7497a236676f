// Replay speed of the command sequencer: a 1000-line list at the shortest
// interval the interval box takes (1 ms; 0 parks the sequencer), run by the
// real Timer2 of the network console's window, shown on an X display (Xvfb)
// and connected over 127.0.0.1 to the simulated drive in a thread of its own,
// which answers every line; the window decodes and logs every answer.
//
// The figure: from ticking "按行循环执行命令" until the 1000th line has been
// handed to the socket (total_ms), against the ideal of 1000 lines x 1 ms
// (ratio, goal at most 1.05). Beside it, measured in the same run: the same
// Timer2 kind ticking 1000 times with nothing to do (bare_ms, bare_ratio).
#include "benchsupport.h"

#include "console/editions/edition.h"
#include "console/panels/tools/sequencerpanel.h"
#include "console/window/frmmain.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/tcplink.h"
#include "platform/displaysetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace koriva {
namespace {

using bench::Clock;

constexpr int kLines = 1000;
constexpr int kIntervalMs = 1;

// A timer of Timer2's kind, 1000 ticks at 1 ms, each setting its interval
// as the sequencer's tick does and doing nothing else.
double BareTimerMs()
{
    OldTimer timer;
    timer.setKeepSchedule(true);
    QEventLoop loop;
    int ticks = 0;
    Clock::time_point end;
    timer.onTimer = [&] {
        timer.setInterval(1000);
        timer.setInterval(kIntervalMs);
        if (++ticks == kLines) {
            end = Clock::now();
            timer.setEnabled(false);
            loop.quit();
        }
    };
    timer.setInterval(kIntervalMs);
    const Clock::time_point start = Clock::now();
    timer.setEnabled(true);
    loop.exec();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_SequencerReplay1000Lines(benchmark::State& state)
{
    bench::DriveThread drive;
    FrmMain f(NetCnEdition(), std::make_shared<RecordingDialogs>());
    f.show();
    bench::Settle(300);
    if (!bench::ConnectToDrive(f, drive.port())) {
        state.SkipWithError("no connection to the simulated drive");
        return;
    }

    // Handshake and pulse-speed queries in turn, each answered by the drive.
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << (i % 2 == 0 ? QStringLiteral("01 20 00 39 C0 ") : QStringLiteral("01 36 00 37 A0 "));
    f.sequencer->List1->addItems(lines);
    f.setTextOf(QStringLiteral("Text22"), QString::number(kIntervalMs));

    // The sequencer's own tick, counted: the 1000th one ends the run.
    QEventLoop loop;
    int ticks = 0;
    Clock::time_point end;
    const auto tick = f.Timer2->onTimer;
    f.Timer2->onTimer = [&] {
        tick();
        if (++ticks == kLines) {
            end = Clock::now();
            loop.quit();
        }
    };

    std::vector<double> totals, bares;
    for (auto _ : state) {
        drive.run([](SimDrive& d) { d.clearReceived(); });
        ticks = 0;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(60000);
        const Clock::time_point start = Clock::now();
        f.sequencer->Check1->setChecked(true);
        loop.exec();
        f.sequencer->Check1->setChecked(false);
        if (ticks < kLines) {
            state.SkipWithError("the sequencer did not get through the list");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        bench::Settle(200);   // the last answers arrive
        int received = 0;
        drive.run([&](SimDrive& d) { received = d.requestCount(); });
        if (received != kLines) {
            state.SkipWithError("the drive did not receive every line");
            return;
        }
        totals.push_back(ms);
        bares.push_back(BareTimerMs());
        state.SetIterationTime(ms / 1000.0);
    }
    const double ideal = double(kLines * kIntervalMs);
    state.counters["total_ms"] = bench::Median(totals);
    state.counters["ideal_ms"] = ideal;
    state.counters["ratio"] = bench::Median(totals) / ideal;
    state.counters["bare_ms"] = bench::Median(bares);
    state.counters["bare_ratio"] = bench::Median(bares) / ideal;
}
BENCHMARK(BM_SequencerReplay1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
} // namespace koriva

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();   // as the programs do
    QApplication app(argc, argv);
    koriva::bench::RequireRealDisplay();
    koriva::TcpLink::restrictToLoopback(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
