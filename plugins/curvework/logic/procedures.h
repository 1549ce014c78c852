// The curvework procedure table: one row per spline procedure, in the order
// the host is offered them, with its name, tool-box folder, hint, help,
// cursors and the handlers it exports (see common/tool_exports.h).
//
#pragma once
#include "common/tool_exports.h"
#include "sdk/version.h"

#define CURVEWORK_CREATE "Create...\\Spline..."
#define CURVEWORK_MODIFY "Modify...\\Spline..."

// clang-format off
#define CURVEWORK_PROCS(ROW, NS)                                                                                       \
    ROW(NS, Point, "Point", CURVEWORK_CREATE, "Click to create a spline, consisting of a single point",                \
        kPointHelp, toolcommon::ToolCursors(kCursorCreate),                                                            \
        Edit(OnLButtonDown, PointClick, kButtonLevels, kPointUndo), PreMode(CommonPreMode), Cursors, Help)             \
    ROW(NS, Line, "Line", CURVEWORK_CREATE, "Create a single-line spline", kLineHelp,                                  \
        toolcommon::ToolCursors(kCursorCreate),                                                                        \
        OnLButtonDown(LineClick), OnMouseMove(LineMove), OnRButtonDown(LineCancel), PreMode(CommonPreMode),            \
        Cursors, Help)                                                                                                 \
    ROW(NS, Linestrip, "Linestrip", CURVEWORK_CREATE, "Create a multy-line spline", kLinestripHelp,                    \
        toolcommon::ToolCursors(kCursorCreate),                                                                        \
        Edit(OnLButtonDown, LinestripClick, kButtonLevels, kStripUndo), OnMouseMove(LinestripMove),                    \
        OnRButtonDown(LinestripCancel), PreMode(CommonPreMode), Cursors, Help)                                         \
    ROW(NS, NGon, "NGon", CURVEWORK_CREATE, "Creates an N-Gone closed spline", kNGonHelp,                              \
        toolcommon::ToolCursors(kCursorCreate),                                                                        \
        OnMouseMoveLBD(NGonDrag), OnLButtonUp(NGonRelease), PreMode(NGonPreMode), Cursors, Help)                       \
    ROW(NS, Insert, "Insert", CURVEWORK_MODIFY, "Click on any splines' edge to insert a vertex", kInsertHelp,          \
        toolcommon::ToolCursors(kCursorCreate),                                                                        \
        Edit(OnLButtonDown, InsertClick, kButtonLevels, kInsertUndo), OnMouseMove(InsertMove),                         \
        OnRButtonDown(InsertCancel), PreMode(CommonPreMode), Cursors, Help)                                            \
    ROW(NS, Open, "Open", CURVEWORK_MODIFY, "Click on any splines' edge to open it", kOpenHelp,                        \
        toolcommon::ToolCursors(kCursorOpen),                                                                          \
        Edit(OnLButtonDown, OpenClick, kButtonLevels, kOpenUndo), PreMode(OpenPreMode), Cursors, Help)                 \
    ROW(NS, Connect, "Connect", CURVEWORK_MODIFY,                                                                      \
        "Click on the splies' start or end point to connect it with other point", kConnectHelp,                        \
        toolcommon::ToolCursors(kCursorCreate),                                                                        \
        OnLButtonDown(ConnectClick), OnMouseMove(ConnectMove), OnRButtonDown(ConnectCancel),                           \
        PreMode(CommonPreMode), Cursors, Help)
// clang-format on

namespace curvework {

constexpr DWORD kCapabilities = QL_VERSION;

// Cursor resources (cursors.cpp): 101 for Open, 102 for the other procedures.
constexpr int kCursorOpen = 101;
constexpr int kCursorCreate = 102;

// The index of each procedure in the table: curvework::proc::Point, ...
namespace proc {
enum : int { CURVEWORK_PROCS(QL_TOOL_INDEX, curvework) kCount };
}

// All rows are offered; past them the folder stays the modifying one.
extern const toolcommon::tToolTable kProcTable;
// The cursor resources, drawn in code (cursors.cpp).
extern const toolcommon::tToolCursorSet kCursorSet;

}  // namespace curvework
