// The GUI application of the OpenGL test programs, made on first use and
// never destroyed (the GL contexts the tests make outlive a static one).
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace qltest {

// How a test program's application reaches OpenGL on the X display: through
// the xcb platform, or through the offscreen platform's own connection to
// the display (its widgets then stay off the screen).
enum class tGLPlatform { Xcb, Offscreen };

// Before a test program makes its GUI application for OpenGL: with a
// display named (DISPLAY) the display is tried a few times with a short
// pause, as a loaded X server may refuse a connection for a moment, and the
// platform is chosen: xcb (the offscreen one has no OpenGL for the engine
// tests) or offscreen as asked.  When the display stays out of reach the
// offscreen platform is chosen, so that the tests that need no OpenGL still
// run, and GLAppProblem() says what happened.  A platform other than
// offscreen or xcb set by hand is kept.
void ChooseGLPlatform(tGLPlatform how = tGLPlatform::Xcb);
// After the application is made: notes when Qt could not take the xcb
// platform after all.
void NoteGLPlatform();

// Makes a QGuiApplication on the xcb platform that way, once.
void EnsureGLApp();
// For widget programs that draw with OpenGL: makes a QApplication named
// `programName` once, on the offscreen platform (unless QT_QPA_PLATFORM
// says otherwise), which reaches OpenGL through its own connection to the
// X display.
void EnsureGLWidgetApp(const char* programName);

// Why the application has no X display although one was named; empty when
// it has one or none was named.
const std::string& GLAppProblem();

// What a GL test reports when it could not make its context: skipped when
// no display was named at all (a machine without X), failed with the
// display's trouble or the backend's reason otherwise.
struct tNoGLContext {
    bool skip = false;
    std::string message;
};
tNoGLContext ExplainNoGLContext(const std::string& backendError);

}  // namespace qltest

// Ends a GL test that could not make its context: skipped or failed, with
// the reason, as ExplainNoGLContext says.
#define QLTEST_END_WITHOUT_GL_CONTEXT(backendError)                                           \
    do {                                                                                      \
        const ::qltest::tNoGLContext qltestNoGL = ::qltest::ExplainNoGLContext(backendError); \
        if (qltestNoGL.skip) GTEST_SKIP() << qltestNoGL.message;                              \
        FAIL() << qltestNoGL.message;                                                         \
    } while (0)

namespace qltest {}  // namespace qltest
