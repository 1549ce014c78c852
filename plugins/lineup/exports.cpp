// The exports of lineup.qlp: the answers to the host's probing and loading
// calls and the handlers of the four alignment procedures.
#include "lineup/logic/click_tools.h"
#include "lineup/logic/pick_tools.h"
#include "lineup/logic/procedures.h"
#include "sdk/plugin.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return lineup::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) { return lineup::kProcCount; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_TOOLBOX; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return lineup::ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return lineup::ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return lineup::ProcComment(i); }

// ---- Axis ----
QL_EXPORT DWORD AxisOnLButtonDown(tProcParams* p) { return lineup::AxisClick(p); }
QL_EXPORT DWORD AxisOnHelp(tProcParams*) { return lineup::ShowHelp("Axis"); }

// ---- Line ----
QL_EXPORT DWORD LineOnLButtonDown(tProcParams* p) { return lineup::LineClick(p); }
QL_EXPORT DWORD LineOnMouseMove(tProcParams* p) { return lineup::LineMove(p); }
QL_EXPORT DWORD LinePreMode(tProcParams* p) { return lineup::LinePreMode(p); }
QL_EXPORT DWORD LinePostMode(tProcParams* p) { return lineup::LinePostMode(p); }
QL_EXPORT DWORD LineOnHelp(tProcParams*) { return lineup::ShowHelp("Line"); }

// ---- Plane ----
QL_EXPORT DWORD PlaneOnLButtonDown(tProcParams* p) { return lineup::PlaneClick(p); }
QL_EXPORT DWORD PlaneOnMouseMove(tProcParams* p) { return lineup::PlaneMove(p); }
QL_EXPORT DWORD PlanePreMode(tProcParams* p) { return lineup::PlanePreMode(p); }
QL_EXPORT DWORD PlanePostMode(tProcParams* p) { return lineup::PlanePostMode(p); }
QL_EXPORT DWORD PlaneOnHelp(tProcParams*) { return lineup::ShowHelp("Plane"); }

// ---- View ----
QL_EXPORT DWORD ViewOnLButtonDown(tProcParams* p) { return lineup::ViewClick(p); }
QL_EXPORT DWORD ViewOnHelp(tProcParams*) { return lineup::ShowHelp("View"); }
