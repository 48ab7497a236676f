// Click to decoded value over TCP: the network console's window, shown on an
// X display (Xvfb), connected over 127.0.0.1 to the simulated drive, which
// runs in a thread of its own. One round: the address-query button is
// clicked, the request goes through the send path and the socket, the drive
// answers, the arrival is decoded into Text7 and the receive log (click_us),
// and the window is repainted and flushed to the display with the new value
// in Text7 (repaint_us; painted_us when Text7's own paint is done, before
// the flush).
//
// The anchor, measured in the same run and interleaved with the rounds: a
// blocking 5-byte echo between two plain sockets in their own threads, with
// TCP_NODELAY. Goals: click at most 5, repaint at most 8 times the echo
// (medians).
//
// Two paces: gap_ms 0 clicks again as soon as the value is on the screen;
// gap_ms 60 lets everything idle for 60 ms before each click, as between the
// clicks of a user, so that every thread (the drive's, the display
// server's) wakes from sleep. Two anchors, printed with both paces:
// warm_echo_us, echoes back to back, and echo_us, each echo after the same
// idle as a click of that pace (the same as warm_echo_us at gap_ms 0).
// click_x and repaint_x are against echo_us, click_warm_x and
// repaint_warm_x against warm_echo_us.
//
// The display is set up as the programs set it up (PrepareDisplay: the
// window's new pixels go to the X server as plain images).
#include "benchsupport.h"

#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/dialogs.h"
#include "platform/tcplink.h"
#include "platform/displaysetup.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace koriva {
namespace {

using bench::Clock;
using bench::MicrosBetween;

constexpr int kRounds = 300;
constexpr int kEchoesPerRound = 10;   // back to back, with the rapid pace

// Stamps the end of each window repaint (painting and the flush to the
// display) in which Text7 was painted: the top-level window's update
// request is delivered here, inside the filter, and timed to its end. The
// end of Text7's own paint (into the window's image, before the flush) is
// stamped the same way.
class RepaintClock : public QObject {
public:
    RepaintClock(QWidget* window, QWidget* box) : window_(window), box_(box)
    {
        window_->installEventFilter(this);
        box_->installEventFilter(this);
    }
    std::function<void(Clock::time_point painted, Clock::time_point flushed)> onBoxRepainted;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == box_ && e->type() == QEvent::Paint && !painting_) {
            painting_ = true;
            QCoreApplication::sendEvent(box_, e);
            painting_ = false;
            paintedAt_ = Clock::now();
            boxPainted_ = true;
            return true;
        }
        if (watched == window_ && e->type() == QEvent::UpdateRequest && !delivering_) {
            delivering_ = true;
            boxPainted_ = false;
            QCoreApplication::sendEvent(window_, e);
            delivering_ = false;
            if (boxPainted_ && onBoxRepainted)
                onBoxRepainted(paintedAt_, Clock::now());
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
    QWidget* box_;
    bool delivering_ = false;
    bool painting_ = false;
    bool boxPainted_ = false;
    Clock::time_point paintedAt_;
};

void BM_ClickToDecodedValue(benchmark::State& state)
{
    bench::DriveThread drive;
    FrmMain f(NetCnEdition(), std::make_shared<RecordingDialogs>());
    f.show();
    bench::Settle(300);

    if (!bench::ConnectToDrive(f, drive.port())) {
        state.SkipWithError("no connection to the simulated drive");
        return;
    }

    auto* text7 = f.findChild<QLineEdit*>(QStringLiteral("Text7"));
    auto* query = f.findChild<QPushButton*>(QStringLiteral("Command13"));
    QEventLoop loop;
    QString expected;
    Clock::time_point decodedAt, paintedAt, repaintedAt;
    double arrivalUs = 0;
    bool decoded = false, repainted = false;
    const auto arrival = f.Winsock1->onDataArrival;
    f.Winsock1->onDataArrival = [&](const QByteArray& bytes) {
        const Clock::time_point in = Clock::now();
        arrival(bytes);   // the window's own handler: decoder, box, logs, counter
        if (!decoded && text7->text() == expected) {
            arrivalUs = MicrosBetween(in, Clock::now());
            decoded = true;
            decodedAt = Clock::now();
        }
    };
    RepaintClock repaint(&f, text7);
    repaint.onBoxRepainted = [&](Clock::time_point painted, Clock::time_point at) {
        if (decoded && !repainted && text7->text() == expected) {
            repainted = true;
            paintedAt = painted;
            repaintedAt = at;
            loop.quit();
        }
    };

    const int gapMs = int(state.range(0));
    bench::EchoPair echoPair;
    std::vector<double> click, painted, paint, echo, warmEcho, send, decode;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Drives 1 and 2 answer in turn, so that each round changes the box.
            const uint8_t address = uint8_t(1 + round % 2);
            drive.run([address](SimDrive& d) { d.setAddress(address); });
            expected = QStringLiteral(" %1").arg(address);
            if (gapMs > 0) {
                bench::Settle(gapMs);
                echo.push_back(echoPair.roundTrips(1).front());
            }
            const std::vector<double> warm = echoPair.roundTrips(kEchoesPerRound);
            warmEcho.insert(warmEcho.end(), warm.begin(), warm.end());
            if (gapMs > 0)
                bench::Settle(gapMs);
            else
                echo.insert(echo.end(), warm.begin(), warm.end());

            decoded = repainted = false;
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            const Clock::time_point t0 = Clock::now();
            query->click();
            send.push_back(MicrosBetween(t0, Clock::now()));
            guard.start(2000);
            loop.exec();
            if (!decoded || !repainted) {
                state.SkipWithError("the decoded address did not reach the screen");
                return;
            }
            click.push_back(MicrosBetween(t0, decodedAt));
            painted.push_back(MicrosBetween(t0, paintedAt));
            paint.push_back(MicrosBetween(t0, repaintedAt));
            decode.push_back(arrivalUs);
        }
        state.SetIterationTime(bench::Median(click) / 1e6);
    }

    const double echoUs = bench::Median(echo);
    const double warmUs = bench::Median(warmEcho);
    state.counters["echo_us"] = echoUs;
    state.counters["warm_echo_us"] = warmUs;
    state.counters["click_us"] = bench::Median(click);
    state.counters["click_x"] = bench::Median(click) / echoUs;
    state.counters["click_warm_x"] = bench::Median(click) / warmUs;
    state.counters["repaint_us"] = bench::Median(paint);
    state.counters["repaint_x"] = bench::Median(paint) / echoUs;
    state.counters["repaint_warm_x"] = bench::Median(paint) / warmUs;
    state.counters["click_p90_us"] = bench::Percentile(click, 0.9);
    state.counters["repaint_p90_us"] = bench::Percentile(paint, 0.9);
    // Where the time goes: the click handler up to the socket, the arrival
    // handler (decoding, box, logs, counter), Text7 painted into the window's
    // image (after the display server's go-ahead, before the flush).
    state.counters["painted_us"] = bench::Median(painted);
    state.counters["send_us"] = bench::Median(send);
    state.counters["arrival_us"] = bench::Median(decode);
    state.counters["rounds"] = double(click.size());
}
BENCHMARK(BM_ClickToDecodedValue)->ArgName("gap_ms")->Arg(0)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(1)->Repetitions(3);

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
