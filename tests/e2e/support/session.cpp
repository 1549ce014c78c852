/*
 * Runs the program on an X server of its own, with a throwaway home folder, and drives it as a
 * user would. Child starts, watches and ends one process; a Session holds one each for Xvfb,
 * openbox and the program, started in that order and ended in reverse. Input goes in through
 * xdotool, while window properties, stacking and screenshots come over a short-lived XConnection.
 * What the program shows is read from its frame dump file: FreshDump writes a numbered request and
 * waits for a dump that answers it. Failures leave a text in error_, which Report prints together
 * with the logs.
 */
#include "e2e/support/session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "dravel/text_chars.h"

#ifndef QUILLON_BIN_DIR
#error "QUILLON_BIN_DIR names the build's program folder"
#endif

namespace e2e {

// A 1024 by 768 screen with a window manager gives "1024x768_Openbox": only letters, digits and an
// underscore.
std::string Name(const tScreen& s) {
    return std::to_string(s.size.width) + "x" + std::to_string(s.size.height) + (s.windowManager ? "_Openbox" : "");
}

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {

// A file that is missing or cannot be opened reads as empty text, so callers need no check of
// their own before the first log or dump exists.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Cut text gets three dots in front, so the result can be up to max + 3 characters long.
std::string Tail(const std::string& text, size_t max) {
    return text.size() <= max ? text : "..." + text.substr(text.size() - max);
}

// Follows the shell's convention: exit 3 gives 3, an end by SIGKILL (9) gives 137. Nothing is
// returned for a state that is not an end, such as a stop.
std::optional<int> StatusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return std::nullopt;
}

// A tool's answer without the line break it ends with.
std::string Trimmed(std::string_view out) { return std::string(Trim(out, kSpaceTabOrLineBreak)); }

// A connection of the test's own to the X server, for what xdotool does not
// tell: properties, the window tree and the stacking order.
class XConnection {
public:
    // xcb_connect gives a connection object even when it fails, so the error is asked for with Ok.
    // The root is that of the first screen, and stays 0 without a connection.
    explicit XConnection(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (Ok()) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    // A connection in error must be disconnected too, as that is what frees it.
    ~XConnection() { xcb_disconnect(c_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool Ok() const { return !xcb_connection_has_error(c_); }
    xcb_connection_t* Get() const { return c_; }
    xcb_window_t Root() const { return root_; }

    // Creates the atom when the server does not know the name yet (only_if_exists is 0), so
    // XCB_ATOM_NONE comes back only when the request itself fails.
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }
    // The 32-bit values of a property (atoms, windows), empty without it.
    std::vector<uint32_t> Values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        // At most 64 values are fetched. A property of another type than `type` comes back without
        // data, so it gives an empty list just as a missing one does.
        std::vector<uint32_t> values;
        if (xcb_get_property_reply_t* reply =
                xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, property, type, 0, 64), nullptr)) {
            if (reply->format == 32) {
                const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
                // The value length is in bytes, hence the division by 4. The data lies inside the
                // reply and must be copied before the free.
                values.assign(data, data + xcb_get_property_value_length(reply) / 4);
            }
            std::free(reply);
        }
        return values;
    }
    // The root window's children, from the bottom of the stack to its top.
    std::vector<xcb_window_t> RootChildren() { return Children(root_); }
    // The child of the root that holds `window`: its frame under a window
    // manager, the window itself without one; 0 for no such window.
    xcb_window_t TopOf(xcb_window_t window) {
        // Climbs from parent to parent until the next one up is the root. The root itself has
        // parent 0, so asking for it ends the loop and gives 0; the limit of 32 levels bounds the
        // number of round trips.
        for (int depth = 0; window && depth < 32; ++depth) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
            if (!tree) return 0;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_) return window;
            window = parent;
        }
        return 0;
    }
    // A round trip: what was sent has reached the server.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    // The root window's pixels as the screen shows them: one GetImage of the
    // root, which reads the screen itself whatever windows lie on it.
    std::optional<ScreenImage> RootImage(std::string& error) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        std::optional<PixelLayout> layout = RootLayout(setup, screen);
        if (!layout) {
            error = "the root window is not true colour";
            return std::nullopt;
        }
        // The plane mask ~0u asks for all bit planes; with fewer, the missing bits would read as 0
        // and the colours would be wrong.
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0, screen->width_in_pixels,
                                              screen->height_in_pixels, ~0u),
                                nullptr);
        if (!reply) {
            error = "the X server gave no image of the root window";
            return std::nullopt;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                                     static_cast<size_t>(xcb_get_image_data_length(reply)));
        // `bytes` only points into the reply, so the pixels have to be read out before the reply
        // is freed.
        std::optional<ScreenImage> image = ReadZPixmap(bytes, *layout, error);
        std::free(reply);
        return image;
    }

private:
    // How the server lays out the pixels of the root window's depth and
    // visual; nothing for a visual that is not true colour.
    static std::optional<PixelLayout> RootLayout(const xcb_setup_t* setup, const xcb_screen_t* screen) {
        // Needs two finds: the pixmap format of the root's depth gives the bits per pixel and the
        // line padding, and the root's visual gives the colour masks. With either missing there is
        // no layout.
        PixelLayout layout;
        layout.width = screen->width_in_pixels;
        layout.height = screen->height_in_pixels;
        layout.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        bool formatFound = false;
        for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            // A pad of 0 would divide by zero below.
            if (f.data->depth != screen->root_depth || f.data->scanline_pad == 0) continue;
            layout.bitsPerPixel = f.data->bits_per_pixel;
            const int pad = f.data->scanline_pad;
            // Lines are rounded up to whole pad units: 1023 pixels of 24 bits are 24552 bits,
            // which with a pad of 32 become 24576 bits, or 3072 bytes instead of 3069.
            layout.bytesPerLine = (layout.width * layout.bitsPerPixel + pad - 1) / pad * pad / 8;
            formatFound = true;
        }
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == screen->root_visual && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                    formatFound) {
                    layout.redMask = v.data->red_mask;
                    layout.greenMask = v.data->green_mask;
                    layout.blueMask = v.data->blue_mask;
                    return layout;
                }
        return std::nullopt;
    }

    // The child list lies inside the reply, so it is copied before the free. A failed query gives
    // an empty list.
    std::vector<xcb_window_t> Children(xcb_window_t window) {
        std::vector<xcb_window_t> children;
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)) {
            const xcb_window_t* list = xcb_query_tree_children(tree);
            children.assign(list, list + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return children;
    }

    // Owned: opened in the constructor, closed in the destructor, and not copyable, so it is
    // closed once.
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

// One direction is enough to count as maximized, so Unmaximize waits until both states are gone.
bool HasMaximizedState(XConnection& x, xcb_window_t window) {
    const xcb_atom_t vert = x.Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horz = x.Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    for (const uint32_t a : x.Values(window, x.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM))
        if (a == vert || a == horz) return true;
    return false;
}

}  // namespace

// ---- Child ----

Child::~Child() { Kill(); }

// True means that the process was forked, not that the program runs: a failed execve shows only
// later, as exit status 127. A Child can be used again once its process has ended, but not while
// one is held.
bool Child::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
                  int keepFd) {
    if (argv.empty() || pid_ > 0) return false;
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls.
    std::vector<char*> args, envp;
    // These pointers borrow the text of `argv` and `env`, which therefore must stay unchanged
    // until the fork. execve wants non-const pointers but does not write through them.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Appending keeps the output of earlier runs in the same log, and lets stdout and stderr share
    // the file without overwriting each other. The close-on-exec flag does not pass to the copies
    // dup2 makes, so the child keeps only descriptors 1 and 2 of it.
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) return false;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(log);
        return false;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        // A test process that dies (an abort, a sanitizer's stop) takes its
        // X server and program with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before the prctl call would send no death signal any more; the
        // changed parent number shows that case. The signal is tied to the thread that forked, so
        // a child started from a short-lived thread ends with that thread.
        if (::getppid() != parent) ::_exit(127);
        // Standard input from /dev/null reads as end of file at once, so the child cannot wait for
        // the terminal.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        ::dup2(log, 1);
        ::dup2(log, 2);
        // Clears close-on-exec in the child alone, so this one descriptor survives execve under
        // the same number while the parent's copy keeps its flag.
        if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // also here: no race with the first Kill
    ::close(log);
    pid_ = pid;
    status_.reset();
    return true;
}

// Also the place where an ended child is reaped and its status stored. Wait relies on this, and so
// must anyone who reads the exit status: call Running first.
bool Child::Running() {
    if (pid_ <= 0) return false;
    // Looked at without reaping: while the ended child is not reaped its
    // number cannot be reused, so the sweep of its group hits nothing else.
    siginfo_t info{};
    // Fails when there is no such child to wait for; the number is then forgotten and no status is
    // known.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        pid_ = -1;
        return false;
    }
    // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child is still running, which
    // is why `info` starts out zeroed.
    if (info.si_pid == 0) return true;
    ::kill(-pid_, SIGKILL);  // whatever it started in its group goes too
    int raw = 0;
    // Does not block, since the child is known to have ended; it frees the process number, so the
    // group must have been swept before.
    if (::waitpid(pid_, &raw, 0) == pid_) status_ = StatusOf(raw);
    pid_ = -1;
    return false;
}

// Polls every 20 ms. Once the child has ended, the stored status comes back at once on each
// further call, until the next Spawn resets it. An empty result does not tell a timeout from a
// child that was never started.
std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Running()) {
        if (Clock::now() >= deadline) return std::nullopt;
        Pause(20);
    }
    return status_;
}

// Reaches the process alone, not its group, unlike Kill.
void Child::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

// Asks the whole group, so helpers the child started are told to end as well. Does nothing without
// a child, which lets the destructors call it at any time.
void Child::Kill() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    if (!Wait(3s)) {
        ::kill(-pid_, SIGKILL);
        Wait(10s);
    }
}

// ---- Session ----

Session::Session(SessionOptions options, Launch launch) : Session(options) { launch_ = std::move(launch); }

// Only the folders are made here; no process starts before Start. When no folder can be made,
// folder_ stays empty and StartAnswering refuses to run.
Session::Session(SessionOptions options) : options_(options) {
    std::string pattern = (fs::temp_directory_path() / "quillon-e2e-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real name afterwards.
    if (::mkdtemp(pattern.data())) {
        folder_ = pattern;
        home_ = folder_ + "/home";
        fs::create_directories(home_ + "/.config");
        // This becomes XDG_RUNTIME_DIR, which has to be open to its owner alone, hence the mode
        // set next.
        fs::create_directories(folder_ + "/run");
        ::chmod((folder_ + "/run").c_str(), 0700);
    } else {
        error_ = "no temporary folder";
    }
}

// The clients end before the server, so that none of them loses its display while still running,
// and the folder goes last because all of them write their logs into it. Setting QUILLON_E2E_KEEP
// to any value, even an empty one, keeps the folder.
Session::~Session() {
    program_.Kill();
    windowManager_.Kill();
    server_.Kill();
    if (!folder_.empty() && !std::getenv("QUILLON_E2E_KEEP")) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

// Lies under the XDG_CONFIG_HOME that Environment sets; the two must agree.
std::string Session::ProfilePath() const { return home_ + "/.config/Varnholt Productions/Quillon.ini"; }
std::string Session::DumpPath() const { return folder_ + "/frame.dump"; }

// Built from nothing rather than from the test's own environment, so the user's home, display and
// language do not reach the processes. DISPLAY is whatever display_ holds at the call, so clients
// must be started after the server has set it.
std::vector<std::string> Session::Environment(bool forProgram) const {
    std::vector<std::string> env = {
        "HOME=" + home_,
        "XDG_CONFIG_HOME=" + home_ + "/.config",
        "XDG_STATE_HOME=" + home_ + "/.local/state",
        "XDG_DATA_HOME=" + home_ + "/.local/share",
        "XDG_CACHE_HOME=" + home_ + "/.cache",
        "XDG_RUNTIME_DIR=" + folder_ + "/run",
        "DISPLAY=" + display_,
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "LANG=C.UTF-8",
        "LC_ALL=C.UTF-8",
    };
    if (forProgram) {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("QT_ACCESSIBILITY=0");
        env.push_back("NO_AT_BRIDGE=1");
        env.push_back("QUILLON_FRAME_DUMP=" + DumpPath());
        // The OpenGL driver keeps allocations past its unload.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        // Has to be handed on by name, because nothing is inherited.
        if (const char* ubsan = std::getenv("UBSAN_OPTIONS")) env.push_back(std::string("UBSAN_OPTIONS=") + ubsan);
        // The launch settings win over the values above: each replaces an entry of the same name,
        // so a name occurs once. The compared prefix includes the equals sign, so "LANG=de"
        // removes "LANG=C.UTF-8" but would leave a "LANGUAGE=" entry alone. Each setting must
        // therefore have its equals sign.
        for (const std::string& setting : launch_.environment) {
            const std::string name = setting.substr(0, setting.find('=') + 1);
            std::erase_if(env, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(setting);
        }
    }
    return env;
}

// Can be called before each run: a server that still runs is kept, and one that has ended is
// replaced by a new one with its own display number.
bool Session::StartServer() {
    if (!display_.empty() && server_.Running()) return true;
    int fds[2];
    // Close-on-exec keeps both ends out of other children; Spawn lifts it for the write end in the
    // server's process.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "no pipe for the X server";
        return false;
    }
    std::ostringstream screen;
    // Depth 24 gives a true-colour screen, for example "1024x768x24", which the screenshot code
    // depends on.
    screen << options_.screen.width << 'x' << options_.screen.height << "x24";
    // -displayfd: the server takes a free display number and writes it to
    // the pipe once it accepts connections.
    std::vector<std::string> argv = {
        "/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen.str(), "-nolisten", "tcp"};
    // An X server by default resets itself when its last client disconnects. The test's own
    // connections come and go, so without this option the server could reset between two of them.
    if (!options_.serverResets) argv.push_back("-noreset");
    // The test's write end is closed straight after, so that the read below sees end of file if
    // the server exits without writing a number.
    const bool spawned = server_.Spawn(argv, Environment(false), folder_ + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    if (spawned) {
        const auto deadline = Clock::now() + 20s;
        while (Clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            // Waits in slices of 200 ms, so a server that dies is noticed long before the 20
            // seconds are over.
            if (::poll(&p, 1, 200) > 0) {
                char buffer[32];
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                // The number may arrive in pieces and is complete only with its line break.
                number.append(buffer, static_cast<size_t>(n));
                if (number.find('\n') != std::string::npos) break;
            }
            if (!server_.Running()) break;
        }
    }
    ::close(fds[0]);
    // "99\n" becomes "99", and display_ then ":99".
    number = Trimmed(number);
    if (number.empty()) {
        error_ = "the X server did not start";
        return false;
    }
    display_ = ":" + number;
    return !options_.windowManager || StartWindowManager();
}

// Needs display_ to be set, since both openbox and the connection below use it. Returning before
// the manager is ready would let the program map its window unmanaged.
bool Session::StartWindowManager() {
    if (!windowManager_.Spawn({"/usr/bin/openbox"}, Environment(false), folder_ + "/openbox.log")) {
        error_ = "the window manager could not be started";
        return false;
    }
    // It is ready once it names its check window on the root window.
    XConnection x(display_);
    const xcb_atom_t check = x.Atom("_NET_SUPPORTING_WM_CHECK");
    const auto deadline = Clock::now() + 30s;
    while (x.Ok() && Clock::now() < deadline && windowManager_.Running()) {
        if (!x.Values(x.Root(), check, XCB_ATOM_WINDOW).empty()) return true;
        Pause(50);
    }
    error_ = "the window manager did not start";
    return false;
}

// An empty box title means that no message box is expected before the main window.
bool Session::Start(const std::vector<std::string>& arguments) { return StartAnswering(arguments, "", ""); }

bool Session::StartAnswering(const std::vector<std::string>& arguments, const std::string& boxTitle,
                             const std::string& key) {
    if (folder_.empty() || program_.Running()) return false;
    if (!StartServer()) return false;
    // The launcher's words come first, so its first word is what gets executed and must be a path:
    // execve does not search PATH.
    std::vector<std::string> argv = launch_.launcher;
    argv.push_back(std::string(QUILLON_BIN_DIR) + "/quillon");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::error_code ec;
    // Without this, WaitForStart could take the previous run's dump for one of the new program.
    fs::remove(DumpPath(), ec);
    ++runs_;
    if (!program_.Spawn(argv, Environment(true), folder_ + "/quillon.log")) {
        error_ = std::string("the program could not be started: ") + std::strerror(errno);
        return false;
    }
    return WaitForStart(boxTitle, key);
}

// Without a box title this is one long wait for the main window. With one, it alternates between a
// wait of about a second for the window and answering whatever boxes are up, until the window
// comes, the program ends or time runs out.
bool Session::WaitForStart(const std::string& boxTitle, const std::string& key) {
    // A loaded machine and the sanitizers make the start slow.
    const auto deadline = Clock::now() + 180s;
    mainWindow_ = 0;
    while (!mainWindow_ && Clock::now() < deadline && program_.Running()) {
        mainWindow_ = WaitForWindow(" - Quillon$", boxTitle.empty() ? 180s : 1s);
        if (mainWindow_ || boxTitle.empty()) break;
        std::string out;
        if (RunTool({"xdotool", "search", "--onlyvisible", "--name", boxTitle}, &out) != 0) continue;
        std::istringstream boxes(out);
        // xdotool prints one window number a line. Each box found gets the focus and the key, and
        // gets them again in the next round if it is still there.
        for (unsigned long box = 0; boxes >> box;) {
            RunTool({"xdotool", "windowfocus", "--sync", std::to_string(box)});
            RunTool({"xdotool", "key", key});
        }
    }
    if (!mainWindow_) {
        // Running comes first because it reaps an ended program and so sets the status.
        const std::optional<int> status = program_.Running() ? std::nullopt : program_.ExitStatus();
        error_ = status ? "the program ended with status " + std::to_string(*status) + " before its main window"
                        : "no main window";
        return false;
    }
    // The window can be visible before the first frame is dumped, so a run counts as started only
    // with a valid dump.
    if (!WaitForDump([](const FrameDump& d) { return d.valid; }, 60s).valid) {
        error_ = "no frame dump";
        return false;
    }
    return true;
}

bool Session::Running() { return program_.Running(); }

// Leaves the program running when it does not end in time. An empty result with no new error text
// means that it was not running to begin with.
std::optional<int> Session::Stop(int signal, std::chrono::milliseconds timeout) {
    if (!program_.Running()) return std::nullopt;
    program_.Signal(signal);
    mainWindow_ = 0;
    const std::optional<int> status = program_.Wait(timeout);
    if (!status) error_ = "the program did not end on signal " + std::to_string(signal);
    return status;
}

// The keys go to whichever window has the focus, so the main window must get it first.
bool Session::Quit(std::chrono::milliseconds timeout) {
    if (!program_.Running()) return false;
    Focus(mainWindow_);
    Key("alt+x");
    return WaitForExit(timeout);
}

// Unlike Stop, this kills a program that does not end in time. Only status 0 counts as success; an
// abort, for instance, gives 134.
bool Session::WaitForExit(std::chrono::milliseconds timeout) {
    const std::optional<int> status = program_.Wait(timeout);
    mainWindow_ = 0;
    if (!status) {
        error_ = "the program did not end";
        program_.Kill();
        return false;
    }
    if (*status != 0) error_ = "the program ended with status " + std::to_string(*status);
    return *status == 0;
}

// Gives the tool's exit status, or -1 when it could not be started or ran too long. The output
// includes what the tool wrote to stderr. All calls share one output file, so they must not
// overlap.
int Session::RunTool(const std::vector<std::string>& argv, std::string* out, std::chrono::milliseconds timeout) {
    if (argv.empty()) return -1;
    std::vector<std::string> full = argv;
    if (full[0].find('/') == std::string::npos) full[0] = "/usr/bin/" + full[0];
    const std::string log = folder_ + "/tool.out";
    std::error_code ec;
    // Spawn appends to its log, so the previous tool's output has to go first.
    fs::remove(log, ec);
    Child tool;
    if (!tool.Spawn(full, Environment(false), log)) return -1;
    const std::optional<int> status = tool.Wait(timeout);
    if (!status) tool.Kill();
    if (out) *out = ReadWhole(log);
    return status.value_or(-1);
}

// Searches at least once, even with a timeout of 0, and gives up early when the program has ended.
// With several matches the first one listed is taken, as strtoul stops at the line break.
unsigned long Session::WaitForWindow(const std::string& titleRegex, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        std::string out;
        if (RunTool({"xdotool", "search", "--onlyvisible", "--name", titleRegex}, &out) == 0) {
            const unsigned long id = std::strtoul(out.c_str(), nullptr, 10);
            if (id) return id;
        }
        if (!program_.Running()) return 0;
        Pause(100);
    } while (Clock::now() < deadline);
    return 0;
}

// xdotool's search ends with a non-zero status when nothing matches, so that counts as gone, as
// does empty output.
bool Session::WaitForNoWindow(const std::string& titleRegex, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        std::string out;
        if (RunTool({"xdotool", "search", "--onlyvisible", "--name", titleRegex}, &out) != 0 || Trimmed(out).empty())
            return true;
        Pause(100);
    } while (Clock::now() < deadline);
    return false;
}

std::string Session::WindowTitle(unsigned long window) {
    std::string out;
    RunTool({"xdotool", "getwindowname", std::to_string(window)}, &out);
    return Trimmed(out);
}

// Reads lines such as "WIDTH=800" and skips the keys it does not know. A value that is not
// reported keeps the default of Rect.
Rect Session::WindowGeometry(unsigned long window) {
    std::string out;
    RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, &out);
    Rect r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") r.x = value;
        if (key == "Y") r.y = value;
        if (key == "WIDTH") r.w = value;
        if (key == "HEIGHT") r.h = value;
    }
    return r;
}

// The top window is a child of the root, so its position is a screen position. X leaves the border
// out of the size, so it is added on both sides: width 800 with a border of 1 gives 802.
Rect Session::FrameGeometry(unsigned long window) {
    XConnection x(display_);
    const xcb_window_t top = x.Ok() ? x.TopOf(static_cast<xcb_window_t>(window)) : 0;
    if (!top) return {};
    Rect r;
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x.Get(), xcb_get_geometry(x.Get(), top), nullptr)) {
        r = {g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
        std::free(g);
    }
    return r;
}

// Compares the places of the two top windows in the root's list, where a later place is higher.
// Two windows in the same frame have the same place, so neither is above the other.
bool Session::StackedAbove(unsigned long upper, unsigned long lower) {
    XConnection x(display_);
    if (!x.Ok()) return false;
    const xcb_window_t a = x.TopOf(static_cast<xcb_window_t>(upper));
    const xcb_window_t b = x.TopOf(static_cast<xcb_window_t>(lower));
    const std::vector<xcb_window_t> stack = x.RootChildren();
    const auto ia = std::find(stack.begin(), stack.end(), a), ib = std::find(stack.begin(), stack.end(), b);
    return a && b && ia != stack.end() && ib != stack.end() && ia > ib;
}

bool Session::Unmaximize(unsigned long window) {
    if (!window || display_.empty()) return false;
    XConnection x(display_);
    if (!x.Ok()) return false;
    const xcb_atom_t state = x.Atom("_NET_WM_STATE");
    const xcb_atom_t vert = x.Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horz = x.Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto id = static_cast<xcb_window_t>(window);
    // Under a window manager the state is the manager's to change, so it is asked; without one,
    // the property is edited directly further down.
    if (options_.windowManager) {
        // The request of the window manager specification: remove both states,
        // asked by a pager (source 2).
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = id;
        ask.type = state;
        ask.data.data32[0] = 0;
        ask.data.data32[1] = vert;
        ask.data.data32[2] = horz;
        ask.data.data32[3] = 2;
        // The message goes to the root with these masks because that is where the window manager
        // listens for requests about its windows.
        xcb_send_event(x.Get(), 0, x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
        x.Sync();
        const auto deadline = Clock::now() + 10s;
        while (HasMaximizedState(x, id) && Clock::now() < deadline) Pause(50);
        Pause(300);
        return x.Ok() && !HasMaximizedState(x, id);
    }
    // Other states of the window are kept; only the two maximized ones are dropped. This changes
    // the property alone, not the window's size.
    std::vector<xcb_atom_t> kept;
    for (const uint32_t a : x.Values(id, state, XCB_ATOM_ATOM))
        if (a != vert && a != horz) kept.push_back(a);
    xcb_change_property(x.Get(), XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(kept.size()), kept.data());
    // A round trip: the change has reached the server before the test goes on.
    x.Sync();
    const bool ok = x.Ok();
    Pause(200);
    return ok;
}

// windowactivate is a request to the window manager and needs one running; windowfocus sets the
// input focus directly. Window 0, as before a start, is ignored.
void Session::Focus(unsigned long window) {
    if (!window) return;
    if (options_.windowManager)
        RunTool({"xdotool", "windowactivate", "--sync", std::to_string(window)});
    else
        RunTool({"xdotool", "windowfocus", std::to_string(window)});
    Pause(100);
}

// Sends what a window manager sends when its close button is pressed. True means that the message
// reached the server, not that the window closed: the program may still ask or refuse.
bool Session::Close(unsigned long window) {
    if (!window || display_.empty()) return false;
    XConnection x(display_);
    if (!x.Ok()) return false;
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = static_cast<xcb_window_t>(window);
    close.type = x.Atom("WM_PROTOCOLS");
    close.data.data32[0] = x.Atom("WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(x.Get(), 0, close.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    x.Sync();
    return x.Ok();
}

void Session::MoveMouse(int x, int y) {
    RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    Pause(60);
}

// The position is in screen coordinates, and the button is numbered as in X: 1 left, 2 middle, 3
// right.
void Session::Click(int x, int y, int button) {
    MoveMouse(x, y);
    RunTool({"xdotool", "click", std::to_string(button)});
    Pause(150);
}

void Session::DoubleClick(int x, int y) {
    MoveMouse(x, y);
    RunTool({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
    Pause(150);
}

// Moves in steps so that the program sees motion with the button held, not just a jump.
// Multiplying before dividing makes the last step land exactly on `to`: x from 10 to 110 in 4
// steps goes 35, 60, 85, 110.
void Session::Drag(Point from, Point to, int button, int steps) {
    MoveMouse(from.x, from.y);
    RunTool({"xdotool", "mousedown", std::to_string(button)});
    Pause(100);
    // Zero or fewer steps would skip the loop and release the button where it was pressed.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const int x = from.x + (to.x - from.x) * i / steps;
        const int y = from.y + (to.y - from.y) * i / steps;
        RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        Pause(40);
    }
    RunTool({"xdotool", "mouseup", std::to_string(button)});
    Pause(200);
}

void Session::Key(const std::string& keys) {
    RunTool({"xdotool", "key", "--delay", "40", keys});
    Pause(150);
}

void Session::Type(const std::string& text) {
    RunTool({"xdotool", "type", "--delay", "20", text});
    Pause(150);
}

// Finds each entry by its text in a dump and clicks the centre of its rectangle. Returns false for
// an entry that is missing or disabled, with the menus opened so far left open.
bool Session::PickMenu(const std::string& menu, const std::vector<std::string>& items) {
    Focus(mainWindow_);
    const FrameDump dump = FreshDump();
    const DumpItem* title = dump.MenuTitle(menu);
    if (!title) return false;
    Click(title->rect.Centre().x, title->rect.Centre().y);
    for (const std::string& text : items) {
        // An entry is there to be clicked only after the click before it has opened its menu, so
        // each one is waited for anew.
        const FrameDump open = WaitForDump([&](const FrameDump& d) { return d.MenuItem(text) != nullptr; }, 30s);
        const DumpItem* item = open.MenuItem(text);
        if (!item || !item->enabled) return false;
        Click(item->rect.Centre().x, item->rect.Centre().y);
    }
    return true;
}

std::optional<ScreenImage> Session::Screenshot() {
    // Not through xwd: with windows of colormaps of their own on the screen
    // (Qt gives its windows one) xwd reads each colormap's part through the
    // lowest window that has it.  A floated bar, of the main window's colormap
    // and inside it, is then read through the main window, which has no
    // pixels where the bar's frame covers it: the bar comes out black.
    XConnection x(display_);
    if (!x.Ok()) return std::nullopt;
    std::string error;
    std::optional<ScreenImage> image = x.RootImage(error);
    // Keeps a copy in the session folder; each screenshot overwrites the one before.
    if (image) std::ofstream(folder_ + "/screen.ppm", std::ios::binary | std::ios::trunc) << ToPpm(*image);
    return image;
}

// Takes the file as it is, which may be from before the last input. FreshDump is for a state after
// it.
FrameDump Session::ReadDump() const { return ParseFrameDump(ReadWhole(DumpPath())); }

// With asked_ at 7 this asks for 8 and reads on until a dump answers 8 or more, so one written for
// request 7 is not taken. After a timeout or the program's end the last dump read comes back
// anyway, and the caller has to check it.
FrameDump Session::FreshDump(std::chrono::milliseconds timeout) {
    const long long number = ++asked_;
    const std::string ask = DumpPath() + ".ask", draft = ask + ".draft";
    {
        std::ofstream out(draft, std::ios::trunc);
        out << number << '\n';
    }
    std::error_code ec;
    fs::rename(draft, ask, ec);  // the program never reads half a number
    const auto deadline = Clock::now() + timeout;
    FrameDump dump = ReadDump();
    while (dump.answer < number && Clock::now() < deadline && program_.Running()) {
        Pause(50);
        dump = ReadDump();
    }
    return dump;
}

namespace {

// Never less than 2 seconds, so that even a request made close to the deadline has time to be
// answered: 300 ms left gives 2000. The callers can overrun their own timeout by about that much.
std::chrono::milliseconds Left(Clock::time_point deadline) {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                    std::chrono::milliseconds(2000));
}

}  // namespace

// Returns the last dump even when `ready` never held, so callers test the condition again on the
// result, as PickMenu does.
FrameDump Session::WaitForDump(const std::function<bool(const FrameDump&)>& ready, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const FrameDump dump = FreshDump(Left(deadline));
        if (ready(dump) || Clock::now() >= deadline || !program_.Running()) return dump;
        Pause(100);
    }
}

FrameDump Session::WaitForSettled(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    FrameDump last = FreshDump(Left(deadline));
    auto since = Clock::now();
    while (Clock::now() < deadline && program_.Running()) {
        Pause(100);
        FrameDump now = FreshDump(Left(deadline));
        // A changed body or a dump that does not answer the latest request starts the quiet time
        // again. Answer numbers rise with each request, so they are compared with asked_ and not
        // between dumps.
        if (now.body != last.body || now.answer != asked_) {
            last = std::move(now);
            since = Clock::now();
        } else if (Clock::now() - since >= quiet) {
            return now;
        }
    }
    // Reached on a timeout or the program's end: the newest state known, not necessarily a settled
    // one.
    return last;
}

// Logs grow across the runs of a session, so their tails show the latest run.
std::string Session::Report() const {
    std::ostringstream out;
    out << "session folder " << folder_ << ", display " << display_;
    if (!error_.empty()) out << "\nerror: " << error_;
    out << "\n--- program output ---\n" << Tail(ReadWhole(folder_ + "/quillon.log"), 6000);
    out << "\n--- X server output ---\n" << Tail(ReadWhole(folder_ + "/xvfb.log"), 1500);
    if (options_.windowManager)
        out << "\n--- window manager output ---\n" << Tail(ReadWhole(folder_ + "/openbox.log"), 1500);
    out << "\n--- last frame dump ---\n" << Tail(ReadWhole(DumpPath()), 6000);
    return out.str();
}

}  // namespace e2e
