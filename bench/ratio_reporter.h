// The console reporter of the benchmarks that compare two runs: it prints as
// usual and keeps the seconds per iteration of every case by its name (the
// function and its arguments, without the run settings): the median of its
// repetitions, or its one run when it was not repeated.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "steady_runs.h"

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations <= 0 || r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string name = CaseName(r);
            if (r.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
                Keep(name, r);
            } else if (median) {
                Keep(name, r);
                medians_[name] = true;
            }
        }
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

    // Wall-clock and CPU seconds per iteration.  The CPU time is the whole
    // process's where the case measures it so (its worker threads counted).
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;

private:
    static std::string CaseName(const Run& r) {
        return r.run_name.args.empty() ? r.run_name.function_name : r.run_name.function_name + "/" + r.run_name.args;
    }
    void Keep(const std::string& name, const Run& r) {
        seconds[name] = r.real_accumulated_time / static_cast<double>(r.iterations);
        cpuSeconds[name] = r.cpu_accumulated_time / static_cast<double>(r.iterations);
    }

    std::map<std::string, bool> medians_;
};
