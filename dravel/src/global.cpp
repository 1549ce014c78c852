// Shared resources: colours, unit, Axis and the shared counters.
#include "dravel/global.h"

#include <cstdio>
#include <cstring>

GlobalResources Global = {};
tPOINT Axis = {0, 0, 0};
int ObjCount = 0;
int VertCount = 0;
int FaceCount = 0;
QLCursor hArrowCursor = nullptr;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x0080FF. Values are not masked, so each must
// stay within 0..255 or it spills into the next colour.
static constexpr DWORD RGB(int r, int g, int b) {
    return static_cast<DWORD>(r) | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(b) << 16);
}

// May be called again to restore the defaults, which discards changed colours, fonts and the unit.
// The counters and the cursor are not reset.
void InitGlobalResources() {
    Global = {};
    // Gives every pen a valid black default first, so one without its own line below is still
    // usable.
    for (tPenDesc& p : Global.pens) p = {RGB(0, 0, 0), 1, 0};
    Global.pens[PEN_RUBBER_BAND] = {RGB(255, 255, 255), 1, 1};
    Global.pens[PEN_SPLINE] = {RGB(0, 160, 255), 1, 0};
    Global.pens[PEN_SPLINE_MARKED] = {RGB(255, 255, 0), 1, 0};
    Global.pens[PEN_SPLINE_SELECTED] = {RGB(255, 0, 0), 1, 0};
    Global.pens[PEN_SPLINE_VERTEX] = {RGB(255, 255, 255), 1, 0};
    Global.pens[PEN_AXIS] = {RGB(255, 0, 255), 1, 0};
    Global.pens[PEN_GRID_FINE] = {RGB(80, 80, 80), 1, 0};
    Global.pens[PEN_GRID_COARSE] = {RGB(110, 110, 110), 1, 0};
    Global.pens[PEN_GRID_AXES] = {RGB(0, 0, 0), 1, 0};
    Global.pens[PEN_HIGHLIGHT] = {RGB(255, 255, 0), 2, 0};
    Global.pens[PEN_CREATE] = {RGB(0, 255, 0), 1, 1};
    Global.pens[PEN_VIEW_FRAME] = {RGB(48, 48, 48), 1, 0};
    Global.pens[PEN_VIEW_FRAME_ACTIVE] = {RGB(255, 255, 255), 1, 0};
    Global.pens[PEN_CORNER_1] = {RGB(224, 224, 224), 1, 0};
    Global.pens[PEN_CORNER_2] = {RGB(64, 64, 64), 1, 0};
    // The background, marker and selection colours appear again in Global.colours below; change
    // both places to keep them equal.
    Global.brushes[BRUSH_BACKGROUND] = RGB(96, 96, 96);
    Global.brushes[BRUSH_MARKER] = RGB(255, 255, 0);
    Global.brushes[BRUSH_SELECTED] = RGB(255, 0, 0);
    Global.brushes[BRUSH_CORNER_1] = RGB(176, 176, 176);
    Global.brushes[BRUSH_CORNER_2] = RGB(128, 128, 128);
    Global.brushes[BRUSH_DISABLED_VIEW] = RGB(72, 72, 72);
    Global.fonts[FONT_CAPTION] = {"Sans", 12, 700};
    Global.fonts[FONT_LABEL] = {"Sans", 10, 400};
    // The last two slots set here repeat the label font, so they hold a usable entry.
    Global.fonts[2] = Global.fonts[FONT_LABEL];
    Global.fonts[3] = Global.fonts[FONT_LABEL];
    Global.colours[COL_BACKGROUND] = RGB(96, 96, 96);
    Global.colours[COL_WIRE] = RGB(0, 0, 0);
    Global.colours[COL_MARKED] = RGB(255, 255, 0);
    Global.colours[COL_SELECTED] = RGB(255, 0, 0);
    Global.colours[COL_SELECTED_MARKED] = RGB(255, 128, 0);
    Global.colours[COL_DISABLED] = RGB(128, 128, 128);
    Global.colours[COL_CAPTION] = RGB(255, 255, 255);
    Global.colours[COL_CAPTION_INACTIVE] = RGB(192, 192, 192);
    Global.unitFactor = 1.0f;
    Global.unitName[0] = '\0';
    // Scaling a vertex without a centre uses this point, so the reset also affects
    // tNormalVertex::Scale.
    Axis = {0, 0, 0};
}

// Clears only the unit name; the pens, brushes and colours remain readable afterwards.
void ReleaseGlobalResources() { Global.unitName[0] = '\0'; }

// A name too long for the buffer is cut but still terminated, and null gives an empty name.
void SetUnitName(const char* name) { std::snprintf(Global.unitName, sizeof(Global.unitName), "%s", name ? name : ""); }

// Defaults are in place before any module runs.
namespace {
struct GlobalInit {
    // The order against static objects in other source files is not fixed, so their constructors
    // should not rely on these values.
    GlobalInit() { InitGlobalResources(); }
} globalInit;
}  // namespace
