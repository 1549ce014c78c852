// The GUI application of the OpenGL test programs, made on first use and
// never destroyed (the GL contexts the tests make outlive a static one).
#pragma once
#include <string>

namespace qltest {

// Makes the application once.  With a display named (DISPLAY) it uses the
// xcb platform (the offscreen one has no OpenGL here), after trying the
// display a few times with a short pause: a loaded X server may refuse a
// connection for a moment.  When the display stays out of reach the
// application is made on the offscreen platform, so that the tests that
// need no OpenGL still run, and GLAppProblem() says what happened.
void EnsureGLApp();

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
