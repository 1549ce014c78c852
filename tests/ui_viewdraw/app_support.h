// One GUI application for the whole test binary (text needs fonts, the GL
// tests a context).  On Qt's offscreen platform with an X display at hand
// the xcb platform is taken, which gives a full compatibility context.
#pragma once
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "dravel/view.h"
#include "sdk/levels.h"

namespace viewdraw_test {

inline void EnsureApplication() {
    if (QGuiApplication::instance()) return;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if (platform && std::strcmp(platform, "offscreen") == 0 && display && *display)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test_ui_viewdraw";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// A view of type `mode` at scale 100 with offsets -1.5 in `rect`.
inline qlmViewDescriptor MakeView(int mode, RECT rect, const char* caption = "Front") {
    qlmViewDescriptor v{};
    InitViewDescriptor(&v, mode, caption);
    v.scale = 100.0f;
    v.offset[0] = v.offset[1] = -1.5f;
    v.flags = VF_DEFAULT;
    v.backImageUnit = 128;
    v.rect = rect;
    v.engineState.backTexture = -1;
    v.engineState.fieldOfView = 45.0f;
    v.engineState.backImageScale = 1.0f;
    return v;
}

}  // namespace viewdraw_test
