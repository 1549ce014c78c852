// The picker's procedure table: one row per selection procedure, all in the
// tool-box folder "Select...", with its name, hint, help, cursors and the
// handlers it exports (see common/tool_exports.h).
//
// Cursor resources (cursors.cpp): 101 to 103 region (plain, add, remove),
// 104 to 106 pick (remove, add, plain).
#pragma once
#include "common/tool_exports.h"
#include "sdk/version.h"

#define PICKER_FOLDER "Select..."
#define PICKER_REGION_HINT "Right-Click and drag to select. Hold CTRL to deselect and/or SHIFT for andvanced select"

// clang-format off
#define PICKER_PROCS(ROW, NS)                                                                                          \
    ROW(NS, Single, "Single", PICKER_FOLDER, "Right-Click to select or deselect single object, vertex or face",        \
        kSingleHelp, toolcommon::RightCursors(106, 105, 104),                                                          \
        Edit(OnRButtonDown, SingleClick, toolcommon::kAllLevels, kSingleUndo), Cursors, Help)                          \
    ROW(NS, Quadr, "Quadr", PICKER_FOLDER, PICKER_REGION_HINT, kQuadrHelp, toolcommon::RightCursors(101, 102, 103),    \
        OnMouseMoveRBD(QuadrOnMouseMoveRBD), Edit(OnRButtonUp, QuadrRelease, kRegionLevels, kQuadrUndo),               \
        Cursors, Help)                                                                                                 \
    ROW(NS, Circle, "Circle", PICKER_FOLDER, PICKER_REGION_HINT, kCircleHelp,                                          \
        toolcommon::RightCursors(101, 102, 103),                                                                       \
        OnMouseMoveRBD(CircleOnMouseMoveRBD), Edit(OnRButtonUp, CircleRelease, kRegionLevels, kCircleUndo),            \
        Cursors, Help)                                                                                                 \
    ROW(NS, Separated, "Separated", PICKER_FOLDER,                                                                     \
        "Right-Click on vertex or face to select all nearest vertices or faces. Hold CTRL to deselect",                \
        kSeparatedHelp, toolcommon::RightCursors(106, 105, 104),                                                       \
        Edit(OnRButtonDown, SeparatedClick, toolcommon::kAllLevels, kSeparatedUndo), Cursors, Help)                    \
    ROW(NS, All, "All", PICKER_FOLDER, "Right-Click to select all objects, faces or vertices", kAllHelp,               \
        toolcommon::RightCursors(106, 105, 104),                                                                       \
        Edit(OnRButtonDown, AllClick, toolcommon::kAllLevels, kAllUndo), Cursors, Help)                                \
    ROW(NS, None, "None", PICKER_FOLDER, "Right-Click to deselect all objects, faces or vertices", kNoneHelp,          \
        toolcommon::RightCursors(106, 105, 104),                                                                       \
        Edit(OnRButtonDown, NoneClick, toolcommon::kAllLevels, kNoneUndo), Cursors, Help)                              \
    ROW(NS, Invert, "Invert", PICKER_FOLDER, "Right-Click to invert selection", kInvertHelp,                           \
        toolcommon::RightCursors(106, 105, 104),                                                                       \
        Edit(OnRButtonDown, InvertClick, toolcommon::kAllLevels, kInvertUndo), Cursors, Help)                          \
    ROW(NS, ByMaterial, "By Material", PICKER_FOLDER, "Click the button to select faces by material",                  \
        kByMaterialHelp, {},                                                                                           \
        Press(PreMode, TellFacesOnly, ByMaterialPick, toolcommon::AtLevels(LV_FACES), kByMaterialUndo), Help)          \
    ROW(NS, UVMapped, "UV Mapped", PICKER_FOLDER, "Right-Click to select UV-mapped faces. Hold CTRL to deselect",      \
        kUVMappedHelp, toolcommon::RightCursors(106, 105, 104),                                                        \
        Edit(OnRButtonDown, UVMappedClick, toolcommon::AtLevels(LV_FACES), kUVMappedUndo), Cursors, Help)
// clang-format on

namespace picker {

constexpr DWORD kCapabilities = QL_VERSION;

// The index of each procedure in the table: picker::proc::Single, ...
namespace proc {
enum : int { PICKER_PROCS(QL_TOOL_INDEX, picker) kCount };
}

// All rows are offered; the folder is the same past them.
extern const toolcommon::tToolTable kProcTable;
// The cursor resources, drawn in code (cursors.cpp).
extern const toolcommon::tToolCursorSet kCursorSet;

// "By Material" is the one push button (2); the others stay pressed.
DWORD ButtonPressType(DWORD i);

}  // namespace picker
