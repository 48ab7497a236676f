#pragma once
// A console reporter that also keeps the median real time of each benchmark,
// so that a run can print a figure beside its anchor.
#include <benchmark/benchmark.h>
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

} // namespace koriva::bench
