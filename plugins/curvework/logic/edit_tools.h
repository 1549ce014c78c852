// The tools that edit splines: Insert, Open and Connect, and Open's PreMode.
#pragma once
#include "curvework/logic/rules.h"
#include "sdk/procparams.h"

namespace curvework {

// The level becomes splines (PR_LEVEL_CHANGED) unless it is already.
DWORD OpenPreMode(tProcParams* p);

// The undo steps of the rows whose clicks each record one; a click that
// hits nothing to change reports no change.
constexpr toolcommon::tEditUndo kInsertUndo = SplinesUndo("Insert point");
constexpr toolcommon::tEditUndo kOpenUndo = SplinesUndo("Open Spline");

toolcommon::tEditResult InsertClick(const toolcommon::tToolEvent& ev);
DWORD InsertMove(tProcParams* p);
DWORD InsertCancel(tProcParams* p);

toolcommon::tEditResult OpenClick(const toolcommon::tToolEvent& ev);

DWORD ConnectClick(tProcParams* p);
DWORD ConnectMove(tProcParams* p);
DWORD ConnectCancel(tProcParams* p);

}  // namespace curvework
