// The GUI application of the OpenGL test programs, made on first use and
// never destroyed (the GL contexts the tests make outlive a static one).
#pragma once
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace qltest {

// A GUI application for OpenGL: with a display the xcb platform (the
// offscreen one has no OpenGL there), else whatever is set.
inline void EnsureGLApp() {
    if (QCoreApplication::instance()) return;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if (platform && std::strcmp(platform, "offscreen") == 0 && display && *display)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "quillon_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace qltest
