// One request round trip, in process, against the simulated drive on
// loopback: the address-query button clicked until the decoded address
// stands in Text7; beside it a bare loopback TCP round trip (a socket sends
// the same frame to the same simulated drive and waits for its reply).
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/dialogs.h"
#include "platform/tcplink.h"
#include "simdrive.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace koriva;

namespace {

// Runs the event loop until pred() holds, blocking between events (no sleep).
bool RunUntil(const std::function<bool()>& pred, int ms = 2000)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(ms);
    while (!pred()) {
        if (!guard.isActive())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BM_BareLoopbackRoundTrip(benchmark::State& state)
{
    SimDrive drive;
    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QStringLiteral("127.0.0.1"), drive.port());
    if (!RunUntil([&] { return socket.state() == QAbstractSocket::ConnectedState && drive.hasClient(); })) {
        state.SkipWithError("no connection");
        return;
    }
    const QByteArray query("\x00\x21\x00\x69\x90", 5);
    for (auto _ : state) {
        socket.write(query);
        socket.flush();
        qint64 got = 0;
        RunUntil([&] {
            got += socket.readAll().size();
            return got >= 5;
        });
    }
}
BENCHMARK(BM_BareLoopbackRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ConsoleRoundTrip(benchmark::State& state)
{
    SimDrive drive;
    FrmMain f(NetCnEdition(), std::make_shared<RecordingDialogs>());
    f.show();   // the logs refresh their views as on a screen
    f.setTextOf(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    f.setTextOf(QStringLiteral("Text44"), QString::number(drive.port()));
    f.findChild<QPushButton*>(QStringLiteral("Command32"))->click();
    if (!RunUntil([&] { return f.Winsock1->isConnected() && drive.hasClient(); })) {
        state.SkipWithError("no connection");
        return;
    }
    auto* text7 = f.findChild<QLineEdit*>(QStringLiteral("Text7"));
    auto* query = f.findChild<QPushButton*>(QStringLiteral("Command13"));
    for (auto _ : state) {
        text7->clear();
        query->click();
        RunUntil([&] { return !text7->text().isEmpty(); });
    }
}
BENCHMARK(BM_ConsoleRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TcpLink::restrictToLoopback(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
