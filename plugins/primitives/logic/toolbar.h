// The toolbar "Geometry": eight buttons (Cube, Sphere, Cylinder, Cone,
// Torus, Tube, Capsule, Patched Box); those the settings' mask shows among
// the first six carry their tool's handler set and the creation cursor,
// the others are hidden.
#pragma once
#include "sdk/plugin.h"

namespace primitives {

inline constexpr const char* kToolbarTitle = "Geometry";
inline constexpr int kToolButtons = 8;
// Only these have tools.
inline constexpr DWORD kToolMask = 0x3F;
inline constexpr int CUR_CREATE = 102;

// The tools' export prefixes by button; NULL past the last.
const char* ToolName(int index);
// The tooltips, one line per button.
const char* ToolComment();

// Records the module's cursor (GetProcsAmount).
void RecordModule();

// OnLoadToolBar, with the mask and count of the settings.
DWORD LoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule module);

}  // namespace primitives
