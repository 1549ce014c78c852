// The selection tools: plain functions over an object set at a level, and
// the handlers the plug-in exports (they read the event, record the undo
// snapshot and return the result word).
#pragma once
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

// ---- handlers ----
DWORD SingleOnRButtonDown(tProcParams* p);
DWORD AllOnRButtonDown(tProcParams* p);
DWORD NoneOnRButtonDown(tProcParams* p);
DWORD InvertOnRButtonDown(tProcParams* p);
DWORD UVMappedOnRButtonDown(tProcParams* p);
DWORD ByMaterialPreMode(tProcParams* p);
DWORD SeparatedOnRButtonDown(tProcParams* p);
DWORD QuadrOnMouseMoveRBD(tProcParams* p);
DWORD CircleOnMouseMoveRBD(tProcParams* p);
DWORD QuadrOnRButtonUp(tProcParams* p);
DWORD CircleOnRButtonUp(tProcParams* p);

}  // namespace picker
