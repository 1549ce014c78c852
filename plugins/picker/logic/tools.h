// The selection tools: plain functions over an object set at a level, and
// the handlers the plug-in exports (they read the event, record the undo
// snapshot and return the result word), and the clicks the rows run
// (common/tool_edit.h).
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

// ---- handlers ----
DWORD ByMaterialPreMode(tProcParams* p);
DWORD QuadrOnMouseMoveRBD(tProcParams* p);
DWORD CircleOnMouseMoveRBD(tProcParams* p);
DWORD QuadrOnRButtonUp(tProcParams* p);
DWORD CircleOnRButtonUp(tProcParams* p);

}  // namespace picker
