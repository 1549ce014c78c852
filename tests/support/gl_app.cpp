/*
 * Probes the named X display with a bare xcb connection, then sets QT_QPA_PLATFORM from the
 * outcome and makes the Qt application. The order matters: Qt reads that variable while the
 * application is constructed, so the choice must come before it and NoteGLPlatform after it. The
 * probe's result lives in two process-wide statics, the problem text and whether xcb was wanted.
 * ExplainNoGLContext later turns the problem text and DISPLAY into a skip or a failure.
 */
#include "support/gl_app.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace qltest {
namespace {

constexpr int kDisplayTries = 5;
constexpr std::chrono::milliseconds kPauseStep{250};  // 250, 500, 750, 1000 ms between tries

std::string& Problem() {
    static std::string problem;
    return problem;
}

std::string NamedDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

const char* XcbErrorText(int code) {
    switch (code) {
        case XCB_CONN_ERROR: return "the connection failed (no server, refused, or not authorised)";
        case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return "an extension is not supported";
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
        case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return "request too long";
        case XCB_CONN_CLOSED_PARSE_ERR: return "the display name cannot be parsed";
        case XCB_CONN_CLOSED_INVALID_SCREEN: return "no such screen";
        default: return "unknown error";
    }
}

// Empty when the display accepted a connection within the tries.
std::string ReachDisplay(const std::string& display) {
    int error = 0;
    for (int attempt = 0; attempt < kDisplayTries; ++attempt) {
        // The pause grows with the attempt, so an unreachable display costs 250 + 500 + 750 + 1000
        // = 2500 ms of waiting before the failure is reported.
        if (attempt > 0) std::this_thread::sleep_for(kPauseStep * attempt);
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
        error = xcb_connection_has_error(connection);
        // xcb_connect returns a connection object even on failure, and it must be released either
        // way, so this comes before the error check.
        xcb_disconnect(connection);
        if (error == 0) return {};
    }
    return "cannot connect to the X display " + display + " after " + std::to_string(kDisplayTries) +
           " tries: " + XcbErrorText(error);
}

bool& WantXcb() {
    static bool want = false;
    return want;
}

}  // namespace

void ChooseGLPlatform(tGLPlatform how) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string display = NamedDisplay();
    WantXcb() = false;
    const bool ours = !platform || std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "xcb") == 0;
    // Problem() stays empty here, so a platform set by hand is not reported as display trouble.
    if (display.empty() || !ours) return;
    Problem() = ReachDisplay(display);
    if (how == tGLPlatform::Offscreen) {
        if (!platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return;
    }
    WantXcb() = true;
    // Should the display go away after the probe, Qt takes the next
    // platform of the list instead of ending the process.
    setenv("QT_QPA_PLATFORM", Problem().empty() ? "xcb;offscreen" : "offscreen", 1);
}

void NoteGLPlatform() {
    // A problem already found by the probe is kept, since it names the earlier cause.
    if (WantXcb() && Problem().empty() && QGuiApplication::platformName() != QLatin1String("xcb"))
        Problem() = "the X display " + NamedDisplay() + " answered, but Qt's xcb platform could not connect to it";
}

void EnsureGLApp() {
    if (QCoreApplication::instance()) return;
    ChooseGLPlatform();
    static int argc = 1;
    // Qt keeps references to argc and argv for the application's whole life, so they are static.
    static char name[] = "quillon_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    NoteGLPlatform();
}

void EnsureGLWidgetApp(const char* programName) {
    if (QApplication::instance()) return;
    ChooseGLPlatform(tGLPlatform::Offscreen);
    // ChooseGLPlatform returns without setting a platform when DISPLAY is unset; this covers that
    // case.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static char name[64];
    // Names longer than 63 characters are cut to fit, with the terminator kept.
    std::snprintf(name, sizeof name, "%s", programName ? programName : "quillon_test");
    static int argc = 1;
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

const std::string& GLAppProblem() { return Problem(); }

tNoGLContext ExplainNoGLContext(const std::string& backendError) {
    const std::string display = NamedDisplay();
    if (display.empty())
        return {true, "no X display named (DISPLAY is unset; OpenGL tests run under xvfb-run): " + backendError};
    if (!GLAppProblem().empty()) return {false, GLAppProblem() + "; " + backendError};
    return {false, "no OpenGL context on the X display " + display + ": " + backendError};
}

}  // namespace qltest
