// The program's entry: the Qt application, the prompt service, the profile,
// the main frame's host and CQuillonApp's start-up, event loop and exit.
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/startup/quillon_app.h"
#include "dravel/paths.h"
#include "platform/profile.h"
#include "platform/vector_state.h"
#include "ui/display_hold.h"
#include "ui/end_signals.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/main_frame_host.h"
#ifdef QUILLON_HAVE_PLATFORM_QT
#include "platform/qt_backend.h"
#endif

using qlm::CMainFrameHost;

namespace {

// How long a start waits for an X server that hangs up (ui/display_hold.h).
constexpr std::chrono::seconds kDisplayPatience{10};

}  // namespace

// global: the program's entry point
int main(int argc, char** argv) {
    std::optional<qlm::CDisplayHold> display;
    if (const char* name = qlm::DisplayName(argc, argv);
        name && qlm::TakesXcbPlatform(std::getenv("QT_QPA_PLATFORM"), argc, argv))
        display.emplace(name, kDisplayPatience);
    QApplication qt(argc, argv);      // takes the Qt options out of argv
    if (display) display->Release();  // Qt holds its own connection now
    // The GUI start-up leaves the upper halves of the AVX registers in use,
    // which slows every import, open and tool after it.
    platform::clearUpperVectorState();
#ifdef QUILLON_HAVE_PLATFORM_QT
    auto backend = platform::installQtBackend();
#endif
    platform::Profile profile;
    CMainFrameHost host(profile);
    const std::vector<std::string> elements(argv + 1, argv + argc);

    // A logout or a service's stop ends every event loop (the dialogs' too),
    // and the program then closes as File > Exit does, without questions.
    qlm::CEndSignals endSignals([](int signal) { QCoreApplication::exit(128 + signal); });

    int result = 0;
    {
        // Plug-ins, language.txt and the log live beside the executable.
        CQuillonApp app(host, profile, GetProgramFolder());
        const bool started = app.InitInstance(elements);
#ifdef QUILLON_HAVE_PLATFORM_QT
        if (host.Frame()) backend->setMainWindow(host.Frame());
#endif
        // A signal taken in during the start-up ends the program before its loop.
        if (started && !endSignals.Received()) result = qt.exec();
        if (endSignals.Received() && host.Frame()) host.Frame()->EndSession();
        host.DestroyFrame();
        app.ExitInstance();
        if (!started) result = 1;  // no document could be made
        // Ended by a signal: the exit status says which, as the signal's own would.
        if (endSignals.Received()) result = 128 + endSignals.Received();
    }
    return result;
}
