// Switching the kinds of snapping on and off: the PreMode and PostMode
// handlers of the toolbar's buttons.  Spline, vertex and edge snapping share
// the resident hooks "Vertex Snapper"; grid snapping has "Grid Snapper".
// The hook procedures are looked up by their export names in the module the
// host hands over in the parameter block (pluginInstance).
#pragma once
#include "magnet/logic/snap_state.h"
#include "sdk/eventlists.h"
#include "sdk/procparams.h"

namespace magnet {

inline constexpr const char* kVertexSnapper = "Vertex Snapper";
inline constexpr const char* kGridSnapper = "Grid Snapper";

// The masks of the two hook registrations of each hook name.
constexpr DWORD kButtonDownLists = HM_LBUTTONDOWN | HM_RBUTTONDOWN;
constexpr DWORD kMoveLists = HM_MOUSEMOVE_LBD | HM_MOUSEMOVE_RBD | HM_MOUSEMOVE;
constexpr DWORD kAllHookLists = kButtonDownLists | kMoveLists;

// The member of tSnapFlags a vertex-snapper kind switches.
using tKindFlag = bool tSnapFlags::*;

// A kind sharing "Vertex Snapper" (spline, vertex or edge) on or off.  Each
// returns 0; nothing happens without a parameter block or its event lists.
DWORD VertexKindOn(tProcParams* params, tKindFlag kind);
DWORD VertexKindOff(tProcParams* params, tKindFlag kind);
DWORD GridOn(tProcParams* params);
// Clears the grid flag in any case.
DWORD GridOff(tProcParams* params);
// 3D and no-depth snapping only set or clear their flag.
DWORD SetDepthFlag(tKindFlag kind, bool on);

// The buttons' PreMode (on) and PostMode (off).
DWORD SplineSnapOn(tProcParams* params);
DWORD SplineSnapOff(tProcParams* params);
DWORD VertSnapOn(tProcParams* params);
DWORD VertSnapOff(tProcParams* params);
DWORD EdgeSnapOn(tProcParams* params);
DWORD EdgeSnapOff(tProcParams* params);
DWORD Toggle3DOn(tProcParams* params);
DWORD Toggle3DOff(tProcParams* params);
DWORD ToggleNoZOn(tProcParams* params);
DWORD ToggleNoZOff(tProcParams* params);

}  // namespace magnet
