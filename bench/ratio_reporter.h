// The console reporter of the benchmarks that compare two runs: it prints as
// usual and keeps the seconds per iteration of every run by name.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    // One line for each of `names` that ran: its time over the time of
    // `baseline`, as "<name> <ratio> x <against>" with the name padded to
    // `width`.  Nothing when the baseline did not run.
    void PrintRatios(const char* baseline, std::initializer_list<const char*> names, int width,
                     const std::string& against) const {
        const auto base = seconds.find(baseline);
        if (base == seconds.end() || !(base->second > 0)) return;
        for (const char* name : names) {
            const auto t = seconds.find(name);
            if (t != seconds.end())
                std::printf("%-*s %8.2f x %s\n", width, name, t->second / base->second, against.c_str());
        }
    }

    std::map<std::string, double> seconds;
};
