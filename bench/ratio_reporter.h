// The console reporter of the benchmarks that compare two runs: it prints as
// usual and keeps the seconds per iteration of every case by its name (the
// function and its arguments, without the run settings): the median of its
// repetitions, or its one run when it was not repeated; and the spread of
// its repetitions (their coefficient of variation).
//
// Every ratio line ends with Note(): a baseline that our path beats by more
// than the noise of the run is not the limit of the work, so the line says
// "baseline slower than ours", and the benchmark is to be mended (the
// baseline made the simplest fast version of the same job: each byte
// written once, nothing cleared that is then overwritten) or the row named
// a peer comparison, not a limit, as the rows against other programs are.
// The noise is the sum of the two cases' coefficients of variation.  The
// machine's load follows, as /proc/loadavg gives it.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "load_average.h"
#include "steady_runs.h"

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations <= 0 || r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string name = CaseName(r);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "cv") {
                spread[name] = r.real_accumulated_time;  // a fraction, not scaled by the iterations
            } else if (r.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
                Keep(name, r);
            } else if (median) {
                Keep(name, r);
                medians_[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // What a ratio line of `ours` against `baseline` ends with (see above):
    // for a baseline, "  (baseline slower than ours)" when ours beats it by
    // more than the noise; for a peer (another program doing the same job),
    // "  (peer comparison, not a limit)"; then "  [load <1, 5, 15 min>]".
    std::string Note(const std::string& ours, const std::string& baseline, bool peer = false) const {
        return Verdict(ours, baseline, peer) + LoadNote();
    }
    // The note without the load, for a line of several ratios.
    std::string Verdict(const std::string& ours, const std::string& baseline, bool peer = false) const {
        if (peer) return "  (peer comparison, not a limit)";
        const auto a = seconds.find(ours), b = seconds.find(baseline);
        if (a != seconds.end() && b != seconds.end() && b->second > 0 &&
            a->second / b->second < 1.0 - Noise(ours, baseline))
            return "  (baseline slower than ours)";
        return "";
    }
    static std::string LoadNote() { return "  [load " + benchsteady::LoadAverage() + "]"; }
    // The noise of a ratio of the two: the sum of their spreads.
    double Noise(const std::string& ours, const std::string& baseline) const {
        const auto a = spread.find(ours), b = spread.find(baseline);
        return (a != spread.end() ? a->second : 0.0) + (b != spread.end() ? b->second : 0.0);
    }

    // One line for each of `names` that ran: its time over the time of
    // `baseline`, as "<name> <ratio> x <against><note>" with the name padded
    // to `width`.  Nothing when the baseline did not run.
    void PrintRatios(const char* baseline, std::initializer_list<const char*> names, int width,
                     const std::string& against, bool peer = false) const {
        const auto base = seconds.find(baseline);
        if (base == seconds.end() || !(base->second > 0)) return;
        for (const char* name : names) {
            const auto t = seconds.find(name);
            if (t != seconds.end())
                std::printf("%-*s %8.2f x %s%s\n", width, name, t->second / base->second, against.c_str(),
                            Note(name, baseline, peer).c_str());
        }
    }

    // Wall-clock and CPU seconds per iteration.  The CPU time is the whole
    // process's where the case measures it so (its worker threads counted).
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;
    // The coefficient of variation of the repetitions' wall times.
    std::map<std::string, double> spread;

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
