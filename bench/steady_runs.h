// How every benchmark program runs its cases: no figure rests on one run.
// Each case first runs untimed for a warm-up (the first run's page faults
// and cold caches stay out of the figures), then in kRepetitions timed
// repetitions of at least kMinSeconds each; the console shows their mean,
// median and spread, and the ratio reporter takes the median.  A setting
// given on the command line (or by a case itself, as a fixed iteration
// count) takes the place of these.
#pragma once
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace benchsteady {

constexpr int kRepetitions = 5;
constexpr double kMinSeconds = 0.5;
constexpr double kWarmUpSeconds = 0.2;

// The program's arguments with the steady settings put in front of the ones
// given, for benchmark::Initialize.  The strings live as long as the program
// (Qt keeps the argument list it is handed).
inline void AddDefaults(int& argc, char**& argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> list;
    const auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    texts.clear();
    if (!given("--benchmark_repetitions")) texts.push_back("--benchmark_repetitions=" + std::to_string(kRepetitions));
    if (!given("--benchmark_min_time")) texts.push_back("--benchmark_min_time=" + std::to_string(kMinSeconds));
    if (!given("--benchmark_min_warmup_time"))
        texts.push_back("--benchmark_min_warmup_time=" + std::to_string(kWarmUpSeconds));
    if (!given("--benchmark_display_aggregates_only")) texts.push_back("--benchmark_display_aggregates_only=true");
    list.assign(argv, argv + (argc > 0 ? 1 : 0));
    for (std::string& t : texts) list.push_back(t.data());
    for (int i = 1; i < argc; ++i) list.push_back(argv[i]);
    argc = int(list.size());
    list.push_back(nullptr);
    argv = list.data();
}

// benchmark::Initialize with the steady settings.
inline void Initialize(int& argc, char**& argv) {
    AddDefaults(argc, argv);
    benchmark::Initialize(&argc, argv);
}

}  // namespace benchsteady
