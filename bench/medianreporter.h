#pragma once
// A console reporter that also keeps the median real time of each benchmark,
// so that a run can print a figure beside its anchor; and the main() of such
// a run.
#include "platform/displaysetup.h"
#include "platform/tcplink.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>

namespace koriva::bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Median real time in the benchmark's own unit; -1 when it did not run.
    double median(const std::string& name) const
    {
        const auto it = medians_.find(name);
        return it == medians_.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> medians_;
};

// Runs the benchmarks in a QApplication (on the display when there is one,
// offscreen otherwise, TCP to loopback only), then prints the summary.
inline int RunWithMedians(int argc, char** argv, const std::function<void(const MedianReporter&)>& summary)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareDisplay();   // as the programs do
    QApplication app(argc, argv);
    TcpLink::restrictToLoopback(true);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace koriva::bench
