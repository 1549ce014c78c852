// Shared pieces of the view-drawing tests: the GUI application (text needs
// fonts, the GL tests a context) and views made to measure.
#pragma once
#include "dravel/view.h"
#include "sdk/levels.h"
#include "support/gl_app.h"

namespace viewdraw_test {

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
