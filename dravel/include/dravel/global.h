// Shared resources of the library: drawing colours, the unit of lengths,
// the global centre point and the shared loop counters.
#pragma once
#include "sdk/types.h"

// A pen or brush as plain values; colours are 0x00BBGGRR.
struct tPenDesc {
    DWORD colour;
    int width;
    int style;  // 0 solid, 1 dash, 2 dot
};
struct tFontDesc {
    char face[32];
    int height;  // pixels
    int weight;  // 400 normal, 700 bold
};

enum qlmPen : int {
    PEN_RUBBER_BAND = 0,  // rubber bands, extended-mode circles
    PEN_SPLINE,
    PEN_SPLINE_MARKED,
    PEN_SPLINE_SELECTED,
    PEN_SPLINE_VERTEX,
    PEN_AXIS,  // the Axis cross
    PEN_GRID_FINE,
    PEN_GRID_COARSE,
    PEN_GRID_AXES,
    PEN_HIGHLIGHT,
    PEN_CREATE,             // shapes being created
    PEN_VIEW_FRAME,         // frame of an inactive editing view
    PEN_VIEW_FRAME_ACTIVE,  // frame of the active editing view, direction mark
    PEN_CORNER_1,           // corner button: outer outline (raised: the light edge)
    PEN_CORNER_2,           // corner button: inner outline (raised: the dark edge)
    PEN_COUNT = 16,
};
enum qlmBrush : int {
    BRUSH_BACKGROUND = 0,
    BRUSH_MARKER,
    BRUSH_SELECTED,
    BRUSH_CORNER_1,       // corner button face, raised
    BRUSH_CORNER_2,       // corner button face, pressed
    BRUSH_DISABLED_VIEW,  // a disabled editing view
    BRUSH_COUNT = 8,
};
enum qlmFont : int {
    FONT_CAPTION = 0,
    FONT_LABEL,
    FONT_COUNT = 4,
};
enum qlmColour : int {
    COL_BACKGROUND = 0,
    COL_WIRE,
    COL_MARKED,
    COL_SELECTED,
    COL_SELECTED_MARKED,
    COL_DISABLED,
    COL_CAPTION,           // caption text of the active view
    COL_CAPTION_INACTIVE,  // caption text of the other views
    COL_COUNT = 16,
};

constexpr int UNIT_NAME_SIZE = 16;

struct GlobalResources {
    tPenDesc pens[PEN_COUNT];
    DWORD brushes[BRUSH_COUNT];  // fill colours
    tFontDesc fonts[FONT_COUNT];
    DWORD colours[COL_COUNT];
    float unitFactor;               // display units per scene unit
    char unitName[UNIT_NAME_SIZE];  // short unit name, "" for scene units
};

extern QL_API GlobalResources Global;
// Global centre point of rotations and scaling.
extern QL_API tPOINT Axis;
// Shared loop counters.
extern QL_API int ObjCount;
extern QL_API int VertCount;
extern QL_API int FaceCount;
// The standard arrow cursor, set by the program at start-up.
extern QL_API QLCursor hArrowCursor;

// Sets the defaults (called at start-up and safe to call again).
QL_API void InitGlobalResources();
QL_API void ReleaseGlobalResources();
// Bounded copy of the unit name.
QL_API void SetUnitName(const char* name);
