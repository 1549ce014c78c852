// The procedure table of sightline: twelve tool-box tools and three resident
// procedures, one row each in the order the host is offered them, with the
// folder, hint, help, cursors and the handlers it exports (see
// common/tool_exports.h).  Resident procedures have neither folder nor hint.
#pragma once
#include "common/tool_exports.h"
#include "sdk/version.h"

// The folder of the first seven tools, Disable to Center Axis. A row gives, in order, the
// namespace, identifier, label, folder, hint, help and cursors, and then one or more handler
// entries. Enable and UnHide have two entries for the same click function: the button press works
// at the visibility levels, and PreMode, as the tool is started, at the activation levels. The
// backslashes join the whole list into one line, so a // comment inside it would swallow the rows
// after it.
#define SIGHTLINE_DISPLAY "Display..."
// The folder of the five tools Copy to Reset; it begins with the text of SIGHTLINE_DISPLAY, so a
// change to one needs the same change in the other. Move and Rotate pair an Edit entry for the
// press, which records the undo step, with a plain drag handler, which changes the matrices;
// without the press entry a drag could not be undone. Copy has a plain handler and records its own
// step at the second click. Flip uses Move's undo description, so its step bears the name Axis
// Move.
#define SIGHTLINE_LOCAL_AXIS "Display...\\Local Axis..."

// clang-format off
#define SIGHTLINE_PROCS(ROW, NS)                                                                                       \
    ROW(NS, Disable, "Disable", SIGHTLINE_DISPLAY, "Click to Disable object, vertex or face from modifications",       \
        kDisableHelp, toolcommon::ToolCursors(101),                                                                    \
        Edit(OnLButtonDown, DisableClick, kVisibilityLevels, kDisableUndo), Cursors, Help)                             \
    ROW(NS, Enable, "Enable", SIGHTLINE_DISPLAY,                                                                       \
        "Click to Enable object, vertex or face for modifications. Hold CTRL to enable All vertices or faces",         \
        kEnableHelp, toolcommon::ToolCursors(101),                                                                     \
        Edit(OnLButtonDown, EnableClick, kVisibilityLevels, kEnableUndo),                                              \
        Edit(PreMode, EnableClick, kActivationLevels, kEnableUndo),                                                    \
        Cursors, Help)                                                                                                 \
    ROW(NS, Hide, "Hide", SIGHTLINE_DISPLAY, "Click to Hide object, vertex or face",                                   \
        kHideHelp, toolcommon::ToolCursors(101),                                                                       \
        Edit(OnLButtonDown, HideClick, kVisibilityLevels, kHideUndo), Cursors, Help)                                   \
    ROW(NS, UnHide, "UnHide", SIGHTLINE_DISPLAY, "Click to UnHide object, all vertices or all faces",                  \
        kUnHideHelp, toolcommon::ToolCursors(101),                                                                     \
        Edit(OnLButtonDown, UnHideClick, kVisibilityLevels, kUnHideUndo),                                              \
        Edit(PreMode, UnHideClick, kActivationLevels, kUnHideUndo),                                                    \
        Cursors, Help)                                                                                                 \
    ROW(NS, PlaceAxis, "Place Axis", SIGHTLINE_DISPLAY, "Click in the view to place axis center",                      \
        kPlaceAxisHelp, toolcommon::ToolCursors(101),                                                                  \
        OnLButtonDown(PlaceAxisClick), Cursors, Help)                                                                  \
    ROW(NS, ResetAxis, "Reset Axis", SIGHTLINE_DISPLAY, "Click this button to reset global axis",                      \
        kResetAxisHelp, {},                                                                                            \
        PreMode(ResetAxisStart), Help)                                                                                 \
    ROW(NS, CenterAxis, "Center Axis", SIGHTLINE_DISPLAY, "Centers local axis of the object.",                         \
        toolcommon::tProcHelp{}, {},                                                                                   \
        Edit(OnLButtonDown, CenterAxisClick, toolcommon::kAllLevels, toolcommon::kNoUndo))                             \
    ROW(NS, Copy, "Copy", SIGHTLINE_LOCAL_AXIS,                                                                        \
        "Click on source object and then on the destination object. Local axis will be copied.",                       \
        toolcommon::tProcHelp{}, {},                                                                                   \
        OnLButtonDown(AxisCopyClick))                                                                                  \
    ROW(NS, Move, "Move", SIGHTLINE_LOCAL_AXIS,                                                                        \
        "Moves local axis of the object. Click on object and drag the mouse to move axis.",                            \
        toolcommon::tProcHelp{}, {},                                                                                   \
        Edit(OnLButtonDown, AxisPress, kAxisLevels, kAxisMoveUndo), OnMouseMoveLBD(AxisMoveDrag))                      \
    ROW(NS, Rotate, "Rotate", SIGHTLINE_LOCAL_AXIS,                                                                    \
        "Rotates local axis of the object. Click on object and drag the mouse to rotate axis.",                        \
        toolcommon::tProcHelp{}, {},                                                                                   \
        PreMode(AxisRotateStart), Edit(OnLButtonDown, AxisPress, kAxisLevels, kAxisRotateUndo),                        \
        OnMouseMoveLBD(AxisRotateDrag))                                                                                \
    ROW(NS, Flip, "Flip", SIGHTLINE_LOCAL_AXIS, "Flips local axes direction. Can be applied in X, Y or Z mode only.",  \
        toolcommon::tProcHelp{}, {},                                                                                   \
        Edit(OnLButtonDown, AxisFlipClick, kAxisFlipLevels, kAxisMoveUndo))                                            \
    ROW(NS, Reset, "Reset", SIGHTLINE_LOCAL_AXIS, "Reset axis position and orientation.",                              \
        toolcommon::tProcHelp{}, {},                                                                                   \
        Edit(OnLButtonDown, AxisResetClick, kAxisLevels, kAxisResetUndo))                                              \
    ROW(NS, LocalAxisStandardDrawing, "LocalAxisStandardDrawing", nullptr, nullptr, toolcommon::tProcHelp{}, {},       \
        Pre(DrawLocalAxes))                                                                                            \
    ROW(NS, InternalTextures, "InternalTextures", nullptr, nullptr, toolcommon::tProcHelp{}, {},                       \
        Post(RecreateTextures))                                                                                        \
    ROW(NS, CleanUpRenderEffects, "CleanUpRenderEffects", nullptr, nullptr, toolcommon::tProcHelp{}, {},               \
        Pre(CleanUpRecords))
// clang-format on

namespace sightline {

// Taken straight from sdk/version.h with no other bits added, so it follows the SDK the plug-in is
// built with and needs no change here.
constexpr DWORD kCapabilities = QL_VERSION;

// The index of each procedure in the table: sightline::proc::Disable, ...
namespace proc {
// The same list fills the table in procedures.cpp, so the numbers follow the order of the rows:
// Disable is 0, ResetAxis 5, Copy 7, LocalAxisStandardDrawing 12, CleanUpRenderEffects 14, and
// kCount is 15. A row put in the middle shifts the numbers after it, so code should use these
// names and not literals. A new row gets the tool-box place and the staying-pressed button by
// default; anything else needs a case in ProcPlaceType or ProcPressType.
enum : int { SIGHTLINE_PROCS(QL_TOOL_INDEX, sightline) kCount };
}

// All rows are offered; no folder past them.
extern const toolcommon::tToolTable kProcTable;

// The tools are tool-box buttons, the resident procedures join the lists of
// their masks; 0 past the table.
DWORD ProcPlaceType(DWORD i);
// Reset Axis is a push button (2); every other procedure stays pressed.
DWORD ProcPressType(DWORD i);

}  // namespace sightline
