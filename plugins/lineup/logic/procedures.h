// The lineup procedure table: one row per alignment procedure, all in the
// tool-box folder "Modify...\Align...", with its name, hint, help and the
// handlers it exports (see common/tool_exports.h).  No cursors of its own.
#pragma once
#include "common/tool_exports.h"
#include "sdk/version.h"

#define LINEUP_FOLDER "Modify...\\Align..."

// clang-format off
#define LINEUP_PROCS(ROW, NS)                                                                                          \
    ROW(NS, Axis, "Axis", LINEUP_FOLDER,                                                                               \
        "Aligns vertices to same value on desired axis. H,V,D,X,Y and Z are supported.", kAxisHelp, {},                \
        Edit(OnLButtonDown, AxisClick, kAxisLevels, kAxisUndo), Help)                                                  \
    ROW(NS, Line, "Line", LINEUP_FOLDER,                                                                               \
        "Aligns vertices to a specified line. Line is based on vertices. Hold CTRL and click to apply.",               \
        kLineHelp, {},                                                                                                 \
        OnLButtonDown(LineClick), OnMouseMove(LineMove), PreMode(LinePreMode), PostMode(LinePostMode), Help)           \
    ROW(NS, Plane, "Plane", LINEUP_FOLDER,                                                                             \
        "Aligns vertices to a specified plane. Plane is based on vertices. Hold CTRL and click to apply.",             \
        kPlaneHelp, {},                                                                                                \
        OnLButtonDown(PlaneClick), OnMouseMove(PlaneMove), PreMode(PlanePreMode), PostMode(PlanePostMode), Help)       \
    ROW(NS, View, "View", LINEUP_FOLDER, "Aligns vertices to the plane of view.", kViewHelp, {},                       \
        Edit(OnLButtonDown, ViewClick, kViewLevels, kViewUndo), Help)
// clang-format on

namespace lineup {

constexpr DWORD kCapabilities = QL_VERSION;

// The index of each procedure in the table: lineup::proc::Axis, ...
namespace proc {
enum : int { LINEUP_PROCS(QL_TOOL_INDEX, lineup) kCount };
}

// All rows are offered; the folder is the same past them.  The help box is
// shown with or without a main window and OnHelp returns 0.
extern const toolcommon::tToolTable kProcTable;

}  // namespace lineup
