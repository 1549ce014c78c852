// The selection tools: plain functions over an object set at a level, the
// clicks, releases and press the rows run (common/tool_edit.h), and the
// rubber bands the plug-in exports as they are.
#pragma once
#include "common/tool_edit.h"
#include "dravel/objectset.h"
#include "sdk/procparams.h"

namespace picker {

// ---- plain functions; each returns the tool's result word ----
// Toggles the selection of every marked, not hidden element of the level.
DWORD ToggleMarked(tObjectSet& set, int level);
DWORD SelectAllAt(tObjectSet& set, int level, bool selectedMode);
DWORD DeselectAllAt(tObjectSet& set, int level, bool selectedMode);
DWORD InvertAt(tObjectSet& set, int level, bool selectedMode);
// Faces with any non-zero texture coordinate of marked, generically editable
// objects; deselects with `deselect`.
DWORD SelectMapped(tObjectSet& set, bool deselect);
// Selects the usable faces of the usable marked objects that use material
// `material`.
DWORD SelectMaterial(tObjectSet& set, int material);

// ---- the clicks of the rows ----
// Single, All, None, Invert and Separated take every level (at a level where
// they do nothing the step is still recorded); UV Mapped takes faces alone.
// Each records its step while undo is on.
constexpr toolcommon::tEditUndo kSingleUndo = {.name = "Single selection", .type = BT_FLAGS, .withDepth = true};
constexpr toolcommon::tEditUndo kAllUndo = {.name = "Select All", .type = BT_FLAGS, .withDepth = true};
constexpr toolcommon::tEditUndo kNoneUndo = {.name = "Deselect All", .type = BT_FLAGS, .withDepth = true};
constexpr toolcommon::tEditUndo kInvertUndo = {.name = "Invert selection", .type = BT_FLAGS, .withDepth = true};
constexpr toolcommon::tEditUndo kUVMappedUndo = {.name = "Select UV-mapped", .type = BT_FLAGS, .withDepth = true};
constexpr toolcommon::tEditUndo kSeparatedUndo = {.name = "Separated selection", .type = BT_FLAGS, .withDepth = true};
toolcommon::tEditResult SingleClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult AllClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult NoneClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult InvertClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult UVMappedClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult SeparatedClick(const toolcommon::tToolEvent& ev);

// Quadr and Circle select at their release, at the mesh levels and with the
// view, the mouse and the press point; each records its step while undo is on.
bool RegionEventReady(const toolcommon::tToolEvent& ev);
constexpr toolcommon::tEditLevels kRegionLevels =
    toolcommon::AtLevels(LV_VERTICES, LV_EDGES, LV_FACES, LV_OBJECTS).When(RegionEventReady);
constexpr toolcommon::tEditUndo kQuadrUndo = {.name = "Quadr selection", .type = BT_FLAGS, .withDepth = true};
constexpr toolcommon::tEditUndo kCircleUndo = {.name = "Circle selection", .type = BT_FLAGS, .withDepth = true};
toolcommon::tEditResult QuadrRelease(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult CircleRelease(const toolcommon::tToolEvent& ev);

// By Material, pressed: at faces alone, the refusal told at the other levels
// first; the step is recorded before the material is asked for and stays
// when the question is cancelled.
constexpr toolcommon::tEditUndo kByMaterialUndo = {.name = "Select by Material", .type = BT_FLAGS, .withDepth = true};
void TellFacesOnly(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult ByMaterialPick(const toolcommon::tToolEvent& ev);

// ---- handlers ----
DWORD QuadrOnMouseMoveRBD(tProcParams* p);
DWORD CircleOnMouseMoveRBD(tProcParams* p);

}  // namespace picker
