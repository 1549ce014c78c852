// Whole-program test sessions: the real `quillon` from the build folder on a
// private X server, driven with real X input.
//
// How to use it:
//
//   e2e::Session s({.screen = {1280, 1024}});         // own Xvfb, empty profile in a temp folder
//   e2e::Session w({.screen = {1280, 1024}, .windowManager = true});  // the same under openbox
//   ASSERT_TRUE(s.Start()) << s.Report();              // starts bin/quillon, waits for its main window
//   e2e::FrameDump d = s.WaitForDump([](const e2e::FrameDump& d) { return d.Dock("Main ToolBox"); });
//   s.Click(x, y);  s.Drag({x0, y0}, {x1, y1});  s.Key("ctrl+s");  s.Type("/tmp/x/scene.qlm");
//   s.WaitForWindow("^Save As$");                     // a dialog by its title (a regular expression)
//   ASSERT_TRUE(s.Quit()) << s.Report();               // Alt+X, waits for a clean exit
//   s.Close(s.MainWindow());  s.Stop(SIGTERM);          // as a window manager's close, as a session's end
//
// - Start(arguments) passes arguments (e.g. a scene file) to the program.
//   Start again after Quit() keeps the same profile and folder ("start
//   again"); Folder() is a private temp folder for the test's files.
//   StartAnswering() also answers the boxes shown before the main window
//   (a damaged scene file's messages).
// - Input goes through xdotool to the X server, so the program sees what a
//   user's mouse and keyboard would make.  Coordinates are screen pixels.
// - What the program shows: WindowTitle()/WindowGeometry() of an X window,
//   Screenshot() (the whole screen as it shows, kept as screen.ppm in the
//   test's folder), and the frame dump the program writes to DumpPath()
//   while QUILLON_FRAME_DUMP is set (see app/ui/frame/frame_dump.h): docks,
//   controls, panes, dialogs' labels.
// - What the program saved: read the files back with the project's readers.
// - With `windowManager` the distribution's openbox, with its own settings,
//   manages the windows as on a user's desktop: it frames them with a title
//   bar (FrameGeometry()), stacks them (StackedAbove()) and maximizes and
//   restores them.  Without it the windows lie where the program puts them.
// - The destructor ends the program and the X server however the test ended.
//   Report() gives the program's output and the last dump for failure messages.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/support/frame_dump.h"
#include "e2e/support/screen_image.h"

namespace e2e {

struct Size {
    int width = 0;
    int height = 0;
};

// A screen, and whether a window manager frames the window: a parameter of
// tests run on several desktops, named "1280x720" or "1280x720_Openbox".
struct tScreen {
    Size size;
    bool windowManager = false;
};
std::string Name(const tScreen& screen);
inline void PrintTo(const tScreen& screen, std::ostream* out) { *out << Name(screen); }

struct SessionOptions {
    Size screen{1280, 1024};
    // Runs openbox on the session's X server before the program starts.
    bool windowManager = false;
    // The X server resets whenever its last client leaves, as xvfb-run
    // starts it and as a display manager's server does between sessions:
    // it then hangs up on a client that connects while it resets.  Without
    // it (the default) the server keeps running as it is.
    bool serverResets = false;
};

// How the program is started beyond the session's own way.
struct Launch {
    // Words put before the program's path (a program that starts it, such
    // as {"/usr/bin/prlimit", "--as=3000000000", "--"}).
    std::vector<std::string> launcher;
    // Settings added to the program's environment ("NAME=value"), replacing
    // the session's own of the same name.
    std::vector<std::string> environment;
};

// A child process in its own process group, its output in a file.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts argv[0] (a path) with `env` as its whole environment; output
    // (stdout and stderr) to `logPath`.  `keepFd` stays open in the child.
    bool Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
               int keepFd = -1);
    bool Running();
    // Waits for the exit; the exit status (128+signal for a signal), or
    // nothing when it is still running at the deadline.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL to the whole group; reaps the process.
    void Kill();
    // `signal` to the process alone.
    void Signal(int signal);
    int Pid() const { return pid_; }
    // The exit status once the process ended and was reaped.
    std::optional<int> ExitStatus() const { return status_; }

private:
    int pid_ = -1;
    std::optional<int> status_;
};

class Session {
public:
    explicit Session(SessionOptions options = {});
    Session(SessionOptions options, Launch launch);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the program (the X server first, once) and waits until its main
    // window is shown and the first frame dump is written.  When the program
    // ends before that, the error (Report()) gives its exit status.
    bool Start(const std::vector<std::string>& arguments = {});
    // Start, answering with `key` every box whose title matches `boxTitle`
    // (a regular expression) that shows before the main window.
    bool StartAnswering(const std::vector<std::string>& arguments, const std::string& boxTitle,
                        const std::string& key = "Return");
    // Alt+X, then waits for the program to end; true for exit status 0.
    bool Quit(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Waits for the program to end after the test asked it to (File > Exit);
    // true for exit status 0.
    bool WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Sends `signal` to the program and waits for it to end; its exit
    // status (128+signal for a signal), nothing when it did not end.
    std::optional<int> Stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    bool Running();
    int ProgramPid() const { return program_.Pid(); }

    // ---- places ----
    const std::string& Folder() const { return folder_; }  // the test's own files
    const std::string& Home() const { return home_; }
    std::string ProfilePath() const;  // the profile the program keeps
    std::string DumpPath() const;
    const std::string& DisplayName() const { return display_; }
    Size Screen() const { return options_.screen; }
    bool HasWindowManager() const { return options_.windowManager; }

    // ---- windows ----
    // The first shown window whose title matches `titleRegex` (xdotool's
    // search), or 0 at the deadline.
    unsigned long WaitForWindow(const std::string& titleRegex,
                                std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // True when no shown window matches by the deadline.
    bool WaitForNoWindow(const std::string& titleRegex, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    unsigned long MainWindow() const { return mainWindow_; }
    std::string WindowTitle(unsigned long window);
    Rect WindowGeometry(unsigned long window);
    // The window with the frame the window manager put around it (title bar
    // and borders), in screen pixels; the window itself without a manager.
    Rect FrameGeometry(unsigned long window);
    // True when `upper` (with its frame) is stacked above `lower`.
    bool StackedAbove(unsigned long upper, unsigned long lower);
    // Gives `window` the keyboard focus (through the window manager, which
    // also raises it, when there is one).
    void Focus(unsigned long window);
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager's
    // close button does; false when the display cannot be reached.
    bool Close(unsigned long window);
    // Takes the maximized states off the window: without a window manager
    // off its _NET_WM_STATE, as a manager would (the size and place are then
    // the test's to set, with xdotool); with one, the manager is asked to
    // restore it, as a pager does.  False when the display cannot be reached.
    bool Unmaximize(unsigned long window);

    // ---- input ----
    void MoveMouse(int x, int y);
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    // Press at `from`, move in `steps` steps with the button held, release at `to`.
    void Drag(Point from, Point to, int button = 1, int steps = 12);
    // xdotool key names, e.g. "ctrl+s", "Return", "alt+f".
    void Key(const std::string& keys);
    void Type(const std::string& text);
    // Opens a menu of the main menu bar by its title and picks an item by
    // its text (both as shown, without '&'), through the dump's positions.
    bool PickMenu(const std::string& menu, const std::vector<std::string>& items);

    // ---- what is shown ----
    std::optional<ScreenImage> Screenshot();
    // The last frame dump the program wrote (empty when none yet).
    FrameDump ReadDump() const;
    // A dump the program's event loop wrote after this call: it asks for one
    // and waits for the answer.  A program stalled by a busy machine leaves
    // its last dump standing, which may show a layout it has since changed;
    // the answer proves the dump is current.  The last dump read when the
    // program does not answer by the deadline.
    FrameDump FreshDump(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Waits until a fresh dump satisfies `ready`; the last dump read either way.
    FrameDump WaitForDump(const std::function<bool(const FrameDump&)>& ready,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Waits until fresh dumps have shown no change for `quiet` (the program
    // settled); the last one read either way.
    FrameDump WaitForSettled(std::chrono::milliseconds quiet = std::chrono::milliseconds(800),
                             std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // The program's output, the X server's and the last dump.
    std::string Report() const;

    // Runs a helper (xdotool) against this display; its exit status,
    // its output in `out`.
    int RunTool(const std::vector<std::string>& argv, std::string* out = nullptr,
                std::chrono::milliseconds timeout = std::chrono::seconds(15));

private:
    bool StartServer();
    // Waits for the main window (answering `boxTitle` with `key` when set)
    // and the first dump.
    bool WaitForStart(const std::string& boxTitle, const std::string& key);
    bool StartWindowManager();
    std::vector<std::string> Environment(bool forProgram) const;

    SessionOptions options_;
    Launch launch_;
    std::string folder_;  // holds home/, the logs and the test's files
    std::string home_;
    std::string display_;
    Child server_;
    Child windowManager_;
    Child program_;
    unsigned long mainWindow_ = 0;
    int runs_ = 0;
    long long asked_ = 0;  // the last number FreshDump asked for
    std::string error_;
};

// Sleeps `ms` milliseconds (for the program to take input in).
void Pause(int ms);

}  // namespace e2e
