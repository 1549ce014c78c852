// Imports as a user meets them: each in a process of its own, started for
// that one import, so that every page the import touches is faulted in anew
// as it is on the first import after the program starts, and after the Qt
// GUI application is constructed as the program constructs it (with the
// program's clean-up of the processor state its start-up leaves).  The
// benchmark runs itself as the runner (`--fresh-import=<who> <file>`); the
// runner times the import alone (a filter: loading it and its Import;
// assimp: the importer and its ReadFile), with the CPU time and page faults
// of that stretch, and prints one line the parent reads back.  Without a
// display the application runs on Qt's offscreen platform.
//
// On a virtual machine whose kernel reports free pages to its host, memory
// freed a few seconds before (by the rounds before) comes back to a process
// unbacked, and the host backs it again as it is first written: a round
// that meets such memory spends several times the usual system time
// ("filter sys") clearing the pages of its tables, and its wall time shows
// it.  A bare program writing 120 MB of such memory on four threads takes
// about 41 ms, against 12 ms for memory freed just before.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <assimp/scene.h>
#include <QApplication>
#include <algorithm>
#include <assimp/Importer.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "load_average.h"
#include "platform/module.h"
#include "platform/vector_state.h"
#include "run_figures.h"
#include "sdk/plugin.h"

extern char** environ;

namespace freshimport {

using benchsteady::Median;

constexpr const char* kOption = "--fresh-import=";
constexpr const char* kAssimp = "assimp";

// What one import in a fresh process took.
struct Sample {
    double wallMs = -1;  // < 0: the import failed or the runner did not report
    double userMs = 0, systemMs = 0;
    long minorFaults = 0;
    long faces = 0;
    int upperState = -1;  // the upper halves of the AVX registers at the start: 1 in use, 0 clear, -1 unknown
};

inline double Ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

// The runner's side: when argv asks for one fresh import, does it, prints
// "wall user system faults faces upper-state" and returns true (main then
// returns).
inline bool RunIfAsked(int argc, char** argv) {
    if (argc < 3 || std::strncmp(argv[1], kOption, std::strlen(kOption)) != 0) return false;
    const std::string who = argv[1] + std::strlen(kOption), path = argv[2];
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    platform::clearUpperVectorState();
    const int upperState = platform::upperVectorStateDirty();
    rusage before{}, after{};
    long faces = -1;
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    double wall = 0;
    if (who == kAssimp) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        getrusage(RUSAGE_SELF, &after);
        if (scene) {
            faces = 0;
            for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
        }
    } else {
        tObjectSet objects;
        CDirect3D engine;
        QLModule module = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Filters/" + who);
        auto import = module ? platform::moduleExportAs<tFilterProc>(module, ql_export::Import) : nullptr;
        const bool ok =
            import && import(path.c_str(), nullptr, &objects, nullptr, &engine, nullptr, nullptr, module) == 1;
        wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        getrusage(RUSAGE_SELF, &after);
        if (ok) {
            faces = 0;
            for (int i = 0; i < objects.count; ++i) faces += objects.objects[i].faces.count;
        }
        if (module) platform::unloadModule(module);
    }
    std::printf("%.4f %.4f %.4f %ld %ld %d\n", wall, Ms(after.ru_utime) - Ms(before.ru_utime),
                Ms(after.ru_stime) - Ms(before.ru_stime), after.ru_minflt - before.ru_minflt, faces, upperState);
    return true;
}

// The parent's side: one import of `path` by `who` (a filter's file name or
// kAssimp) in a fresh run of this program.
inline Sample ImportInFreshProcess(const std::string& who, const std::string& path) {
    Sample sample;
    int out[2];
    if (pipe(out) != 0) return sample;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string option = kOption + who;
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(option.c_str()),
                    const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    if (spawned != 0) return sample;
    int status = 0;
    waitpid(pid, &status, 0);
    Sample read{};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "%lf %lf %lf %ld %ld %d", &read.wallMs, &read.userMs, &read.systemMs,
                    &read.minorFaults, &read.faces, &read.upperState) == 6 &&
        read.faces > 0)
        sample = read;
    return sample;
}

// `rounds` rounds of one import by `filter` and one by assimp, each in a
// fresh process, the two taking turns at going first; prints every round and
// the median and worst ratio of the filter's time to assimp's, of wall time
// and, beside it, of CPU time (user and system; on a busy machine the wall
// time also holds the waits for a processor).  "upper" is the state of the
// AVX registers' upper halves as each import began (filter/assimp: 0 clear,
// 1 in use, -1 not known).
inline void PrintRounds(const std::string& filter, const std::string& path, int rounds) {
    std::vector<double> ratios, cpuRatios;
    std::printf("\nfresh-process imports (%s beside assimp), one process per import:\n", filter.c_str());
    std::printf("%5s %10s %10s %7s %10s %10s %9s %10s %8s %9s %6s\n", "round", "filter ms", "assimp ms", "ratio",
                "filter cpu", "assimp cpu", "cpu ratio", "filter sys", "faults", "faces", "upper");
    for (int r = 0; r < rounds; ++r) {
        Sample ours, theirs;
        if (r % 2) {
            theirs = ImportInFreshProcess(kAssimp, path);
            ours = ImportInFreshProcess(filter, path);
        } else {
            ours = ImportInFreshProcess(filter, path);
            theirs = ImportInFreshProcess(kAssimp, path);
        }
        if (ours.wallMs < 0 || theirs.wallMs <= 0) {
            std::printf("%5d a fresh-process import failed\n", r + 1);
            return;
        }
        const double ourCpu = ours.userMs + ours.systemMs, theirCpu = theirs.userMs + theirs.systemMs;
        ratios.push_back(ours.wallMs / theirs.wallMs);
        cpuRatios.push_back(theirCpu > 0 ? ourCpu / theirCpu : 0);
        std::printf("%5d %10.1f %10.1f %7.2f %10.1f %10.1f %9.2f %10.1f %8ld %9ld %3d/%d\n", r + 1, ours.wallMs,
                    theirs.wallMs, ratios.back(), ourCpu, theirCpu, cpuRatios.back(), ours.systemMs, ours.minorFaults,
                    ours.faces, ours.upperState, theirs.upperState);
    }
    std::printf(
        "fresh-process import: median %.2f x, worst %.2f x the assimp import (%d rounds); CPU time: median "
        "%.2f x, worst %.2f x  (peer comparison, not a limit)  [load %s]\n",
        Median(ratios), *std::max_element(ratios.begin(), ratios.end()), rounds, Median(cpuRatios),
        *std::max_element(cpuRatios.begin(), cpuRatios.end()), benchsteady::LoadAverage().c_str());
}

// A file of the growth rounds and its triangles.
struct SizedFile {
    std::string path;
    long triangles = 0;
};

// How an import's time per triangle grows with the file: `rounds` rounds of
// one import by `filter` of `small` and one of `big`, each in a fresh
// process, the two taking turns at going first; prints every round and the
// medians of the time per triangle (wall, user and system time: the import's
// own work, and the kernel's, mostly clearing the pages its tables first
// touch) of the two sizes and their ratio.  With `pause` seconds before each
// import (longer than the kernel waits before it reports free memory to the
// host), every import meets memory the host took back, as after an idle
// spell; without, memory the import before freed (each size's import comes
// after the other's as often as after its own).  The rounds before the
// filter's other imports depend on how long those take, so only rounds in
// the same state are compared.
inline void PrintGrowth(const std::string& filter, const SizedFile& small, const SizedFile& big, int rounds,
                        unsigned pause) {
    std::printf("\ngrowth of the %s import from %ld to %ld triangles, %s:\n", filter.c_str(), small.triangles,
                big.triangles,
                pause ? "each import after a pause (memory the host took back)"
                      : "the imports back to back (memory the import before freed)");
    std::printf("%5s %10s %10s %10s %10s %10s %10s\n", "round", "small ms", "big ms", "small user", "big user",
                "small sys", "big sys");
    std::vector<double> wall[2], user[2], system[2];
    for (int r = 0; r < rounds; ++r) {
        Sample samples[2];
        for (int step = 0; step < 2; ++step) {
            const int k = r % 2 ? 1 - step : step;  // 0: small, 1: big
            if (pause) sleep(pause);
            samples[k] = ImportInFreshProcess(filter, k ? big.path : small.path);
            if (samples[k].wallMs < 0) {
                std::printf("%5d a fresh-process import failed\n", r + 1);
                return;
            }
            const double triangles = double(k ? big.triangles : small.triangles) / 1e3;
            wall[k].push_back(samples[k].wallMs / triangles);
            user[k].push_back(samples[k].userMs / triangles);
            system[k].push_back(samples[k].systemMs / triangles);
        }
        std::printf("%5d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n", r + 1, samples[0].wallMs, samples[1].wallMs,
                    samples[0].userMs, samples[1].userMs, samples[0].systemMs, samples[1].systemMs);
    }
    const auto grown = [](const std::vector<double>* t) { return Median(t[1]) / Median(t[0]); };
    std::printf(
        "growth, median microseconds per triangle (%d rounds): wall %.3f to %.3f (%.2f x), user %.3f to %.3f "
        "(%.2f x), system %.3f to %.3f (%.2f x)  [load %s]\n",
        rounds, Median(wall[0]), Median(wall[1]), grown(wall), Median(user[0]), Median(user[1]), grown(user),
        Median(system[0]), Median(system[1]), grown(system), benchsteady::LoadAverage().c_str());
}

}  // namespace freshimport
