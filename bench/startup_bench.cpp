// Start-up to the main window: the real program with every plug-in of the
// build, started on an empty private profile, beside a bare Qt window with
// four OpenGL views (startup_bare), in the same run on the same display.
// Each iteration starts the program and stops the clock when the X server
// maps its main window (a top-level window, not transient for another,
// named "... - Quillon"); the program is then ended.  The peak resident
// memory of each program is reported, and after the runs the ratio.  Needs
// a display (run under xvfb-run).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ratio_reporter.h"

extern char** environ;

namespace {

constexpr double kTimeoutSeconds = 30;

Display* gDisplay = nullptr;

bool IsMainWindow(Window w) {
    Window owner = 0;
    if (XGetTransientForHint(gDisplay, w, &owner) && owner != 0) return false;
    char* name = nullptr;
    if (!XFetchName(gDisplay, w, &name) || !name) return false;
    const std::string title(name);
    XFree(name);
    const std::string tail = " - Quillon";
    return title.size() > tail.size() && title.compare(title.size() - tail.size(), tail.size(), tail) == 0;
}

// The program's environment: the display, and home, configuration and state
// folders of its own, empty.
std::vector<std::string> Environment(const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        if (s.rfind("HOME=", 0) == 0 || s.rfind("XDG_", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
        env.push_back(s);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_STATE_HOME=" + home + "/state");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("XDG_CACHE_HOME=" + home + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + home + "/runtime");
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

struct Started {
    double seconds = -1;  // to the main window's map; < 0: it never came
    long maxRssKb = 0;
};

Started StartOnce(const std::string& program) {
    Started result;
    char pattern[] = "/tmp/bench_startup_XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) return result;
    std::filesystem::create_directories(std::string(home) + "/runtime");
    std::filesystem::permissions(std::string(home) + "/runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> env = Environment(home);
    std::vector<char*> envp;
    for (const std::string& s : env) envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    // Every top-level window the server maps from now on is reported.
    XSelectInput(gDisplay, DefaultRootWindow(gDisplay), SubstructureNotifyMask);
    XSync(gDisplay, True);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        std::filesystem::remove_all(home);
        return result;
    }
    const int fd = ConnectionNumber(gDisplay);
    for (;;) {
        while (XPending(gDisplay)) {
            XEvent e;
            XNextEvent(gDisplay, &e);
            if (e.type == MapNotify && result.seconds < 0 && IsMainWindow(e.xmap.window))
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.seconds >= 0 || waited > kTimeoutSeconds) break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {  // it ended without a window
            pid = 0;
            break;
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval tick{0, 2000};
        select(fd + 1, &read, nullptr, nullptr, &tick);
    }
    XSelectInput(gDisplay, DefaultRootWindow(gDisplay), NoEventMask);
    XSync(gDisplay, True);
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) result.maxRssKb = usage.ru_maxrss;
    }
    std::filesystem::remove_all(home);
    return result;
}

void Run(benchmark::State& state, const std::string& program) {
    if (!gDisplay) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    long rss = 0;
    for (auto _ : state) {
        const Started s = StartOnce(program);
        if (s.seconds < 0) {
            state.SkipWithError(("no main window from " + program).c_str());
            break;
        }
        state.SetIterationTime(s.seconds);
        rss = std::max(rss, s.maxRssKb);
    }
    state.counters["peak_MB"] = double(rss) / 1024.0;
}

void BM_ProgramStartup(benchmark::State& state) { Run(state, std::string(QUILLON_BIN_DIR) + "/quillon"); }
void BM_BareWindowStartup(benchmark::State& state) { Run(state, std::string(QUILLON_BENCH_DIR) + "/startup_bare"); }

BENCHMARK(BM_ProgramStartup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_BareWindowStartup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    gDisplay = XOpenDisplay(nullptr);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("BM_BareWindowStartup", {"BM_ProgramStartup"}, 40, "a bare Qt window with four OpenGL views");
    if (gDisplay) XCloseDisplay(gDisplay);
    benchmark::Shutdown();
    return 0;
}
