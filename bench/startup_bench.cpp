// Start-up to the first complete frame: the real program with every plug-in
// of the build, started on an empty private profile, beside a bare Qt window
// with four OpenGL views (startup_bare), in the same run on the same display;
// then the same two given a scene of about a million triangles on the
// command line, as a user opens a file from the desktop (the program's open
// of it, its scene built and drawn in the four views; the bare window's
// least open of it, reading and inflating the file and decoding its
// positions and indices, and the same triangles drawn from buffers filled
// once).
//
// Each round starts each program once, the two taking turns at going first.
// The clock stops at the first complete frame: the last change of the screen
// after the main window's map (read through the X server's damage reports on
// the root window) before the screen stays unchanged and the program idle
// (no damage, and every thread asleep at each look, for kQuietSeconds).  The
// program's peak resident memory and its processor time (user and system,
// its threads counted) are read there, before it is ended; the program's
// open inflates on a worker thread, so the CPU-time ratio is printed beside
// the wall-time one.  The main window's map is printed beside them.  Every
// round prints the machine's load average beside its figures; the medians
// and worst ratios close each pair.  Needs a display (run under xvfb-run).
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scenefile/scene_file.h"
#include "dravel/atomic_file.h"
#include "load_average.h"
#include "run_figures.h"
#include "sdk/levels.h"
#include "wavy_grid_scene.h"

// Last: Xlib's macros (None, Success, ...) clash with the program's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

extern char** environ;

namespace {

using benchsteady::Median;

constexpr double kTimeoutSeconds = 90;
constexpr double kQuietSeconds = 1.5;
constexpr double kStateSampleSeconds = 0.1;
constexpr int kRounds = 7;
// The big scene: 16 wavy grids of 180 x 180 vertices, 1,025,312 triangles.
constexpr int kObjects = 16;
constexpr int kGrid = 180;

Display* gDisplay = nullptr;
int gDamageEvent = 0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

// User and system seconds of the process so far, its threads counted.
double CpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    const char* p = std::strrchr(text, ')');
    if (!p) return 0;
    unsigned long long user = 0, system = 0;
    // After the name: state and fields 4-13, then utime and stime.
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return 0;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// True when a thread of the process runs or waits to run (or waits on the
// disk): on a busy machine a working program may get little processor time
// in a stretch, but its thread is then runnable, not asleep.
bool AnyThreadAwake(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder, error)) {
        FILE* f = std::fopen((task.path() / "stat").c_str(), "r");
        if (!f) continue;
        char text[512] = {};
        const size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        text[n] = 0;
        const char* p = std::strrchr(text, ')');
        if (p && (p[2] == 'R' || p[2] == 'D')) return true;
    }
    return false;
}

struct Started {
    double map = -1;    // to the main window's map
    double frame = -1;  // to the first complete frame; < 0: it never came
    double cpu = 0;     // the program's processor seconds, at the end of the quiet stretch
    long peakKb = 0;    // its peak resident memory there
    std::string why;    // what went wrong
};

Started StartOnce(const std::string& program, const std::string& file) {
    Started result;
    char pattern[] = "/tmp/bench_startup_XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) {
        result.why = "no temporary folder";
        return result;
    }
    std::filesystem::create_directories(std::string(home) + "/runtime");
    std::filesystem::permissions(std::string(home) + "/runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> env = Environment(home);
    std::vector<char*> envp;
    for (const std::string& s : env) envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    if (!file.empty()) argv.push_back(const_cast<char*>(file.c_str()));
    argv.push_back(nullptr);

    // Every top-level window the server maps from now on is reported, and
    // every change of the screen's contents.
    XSelectInput(gDisplay, DefaultRootWindow(gDisplay), SubstructureNotifyMask);
    const Damage damage = XDamageCreate(gDisplay, DefaultRootWindow(gDisplay), XDamageReportNonEmpty);
    XSync(gDisplay, False);
    XDamageSubtract(gDisplay, damage, None, None);
    XSync(gDisplay, True);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        XDamageDestroy(gDisplay, damage);
        std::filesystem::remove_all(home);
        result.why = "not started";
        return result;
    }
    const int fd = ConnectionNumber(gDisplay);
    double lastDamage = -1, lastBusy = 0, lastSample = 0;
    for (;;) {
        while (XPending(gDisplay)) {
            XEvent e;
            XNextEvent(gDisplay, &e);
            if (e.type == MapNotify && result.map < 0 && IsMainWindow(e.xmap.window)) result.map = Since(start);
            if (e.type == gDamageEvent + XDamageNotify) {
                // What other windows drew before the main one showed is not its frame.
                if (result.map >= 0) lastDamage = Since(start);
                XDamageSubtract(gDisplay, damage, None, None);
            }
        }
        const double now = Since(start);
        if (now - lastSample >= kStateSampleSeconds) {
            if (AnyThreadAwake(pid)) lastBusy = now;
            lastSample = now;
        }
        if (lastDamage >= 0 && now - std::max(lastDamage, lastBusy) >= kQuietSeconds) {
            result.frame = lastDamage;
            result.cpu = CpuSeconds(pid);
            result.peakKb = long(benchsteady::StatusKb("VmHWM:", pid));
            break;
        }
        if (now > kTimeoutSeconds) {
            result.why = result.map < 0 ? "no main window" : "the screen never settled";
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            result.why = "it ended before its first complete frame";
            break;
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval tick{0, 2000};
        select(fd + 1, &read, nullptr, nullptr, &tick);
    }
    XDamageDestroy(gDisplay, damage);
    XSelectInput(gDisplay, DefaultRootWindow(gDisplay), NoEventMask);
    XSync(gDisplay, True);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(home);
    return result;
}

struct PairFigures {
    std::vector<double> ours, base, time, cpu, memory;
    std::vector<long> ourPeak, basePeak;
};

// `kRounds` rounds of one start of each, taking turns at going first; every
// round printed with the load, then the medians.  False when a start failed.
bool RunPair(const char* title, const std::string& file, PairFigures& p) {
    const std::string program = std::string(QUILLON_BIN_DIR) + "/quillon";
    const std::string bare = std::string(QUILLON_BENCH_DIR) + "/startup_bare";
    std::printf("\n%s\n", title);
    std::printf("%5s %9s %10s %10s %7s %9s %9s %9s %9s %9s %7s %8s  %s\n", "round", "ours map", "ours frame",
                "bare frame", "ratio", "ours cpu", "bare cpu", "cpu ratio", "ours MiB", "bare MiB", "memory",
                "bare map", "load (1/5/15 min)");
    for (int r = 0; r < kRounds; ++r) {
        Started ours, base;
        if (r % 2) {
            base = StartOnce(bare, file);
            ours = StartOnce(program, file);
        } else {
            ours = StartOnce(program, file);
            base = StartOnce(bare, file);
        }
        if (ours.frame < 0 || base.frame <= 0) {
            std::printf("%5d %s: %s\n", r + 1, ours.frame < 0 ? "the program" : "the bare window",
                        (ours.frame < 0 ? ours.why : base.why).c_str());
            return false;
        }
        p.ours.push_back(ours.frame);
        p.base.push_back(base.frame);
        p.time.push_back(ours.frame / base.frame);
        p.cpu.push_back(base.cpu > 0 ? ours.cpu / base.cpu : 0);
        p.memory.push_back(double(ours.peakKb) / double(std::max(1L, base.peakKb)));
        p.ourPeak.push_back(ours.peakKb);
        p.basePeak.push_back(base.peakKb);
        std::printf("%5d %9.3f %10.3f %10.3f %7.2f %9.2f %9.2f %9.2f %9.1f %9.1f %7.2f %8.3f  %s\n", r + 1, ours.map,
                    ours.frame, base.frame, p.time.back(), ours.cpu, base.cpu, p.cpu.back(), double(ours.peakKb) / 1024,
                    double(base.peakKb) / 1024, p.memory.back(), base.map, benchsteady::LoadAverage().c_str());
        std::fflush(stdout);
    }
    std::printf(
        "to the first complete frame: median %.3f s against %.3f s, ratio median %.2f x (worst %.2f x); CPU time "
        "median %.2f x (worst %.2f x); peak memory median %.2f x (worst %.2f x), load %s\n",
        Median(p.ours), Median(p.base), Median(p.time), *std::max_element(p.time.begin(), p.time.end()), Median(p.cpu),
        *std::max_element(p.cpu.begin(), p.cpu.end()), Median(p.memory),
        *std::max_element(p.memory.begin(), p.memory.end()), benchsteady::LoadAverage().c_str());
    return true;
}

using Scene = WavyScene;

// The big scene as a compressed scene file in a folder of its own.
std::string WriteBigScene(const std::string& folder) {
    const std::unique_ptr<Scene> scene = MakeWavyGrids<Scene>(kObjects, kGrid);
    tSceneFileContext context;
    context.options = OPT_COMPRESS;
    std::vector<uint8_t> bytes;
    if (!WriteSceneBytes(scene->Targets(), context, bytes).ok) return "";
    const std::string path = folder + "/big.qlm";
    std::string error;
    if (!WriteFileAtomically(path, bytes, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return "";
    }
    return path;
}

}  // namespace

int main() {
    gDisplay = XOpenDisplay(nullptr);
    int damageError = 0;
    if (!gDisplay || !XDamageQueryExtension(gDisplay, &gDamageEvent, &damageError)) {
        std::fprintf(stderr, "no display with the damage extension (run under xvfb-run)\n");
        return 1;
    }
    std::printf("start-up to the first complete frame, %d rounds a pair, quiet stretch %.1f s; times in seconds\n",
                kRounds, kQuietSeconds);
    PairFigures empty, big;
    const bool emptyRan = RunPair("no file: the program beside a bare Qt window with four OpenGL views", "", empty);

    char pattern[] = "/tmp/bench_startup_scene_XXXXXX";
    const char* folder = mkdtemp(pattern);
    const std::string file = folder ? WriteBigScene(folder) : "";
    bool bigRan = false;
    if (file.empty()) {
        std::printf("\nthe big scene file could not be written\n");
    } else {
        const std::string title =
            "the same given a scene of " + std::to_string(2 * kObjects * (kGrid - 1) * (kGrid - 1)) +
            " triangles on the command line (" + std::to_string(std::filesystem::file_size(file)) +
            " bytes, compressed): the program beside the bare window that reads, inflates and "
            "draws it from buffers filled once";
        bigRan = RunPair(title.c_str(), file, big);
    }
    if (folder) std::filesystem::remove_all(folder);
    if (emptyRan && bigRan)
        std::printf("\nthe big scene against start-up with no file (the program): median %.2f x, peak %.1f MiB above\n",
                    Median(big.ours) / Median(empty.ours),
                    (Median(std::vector<double>(big.ourPeak.begin(), big.ourPeak.end())) -
                     Median(std::vector<double>(empty.ourPeak.begin(), empty.ourPeak.end()))) /
                        1024);
    XCloseDisplay(gDisplay);
    return emptyRan && bigRan ? 0 : 1;
}
