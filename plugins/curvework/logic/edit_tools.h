// The tools that edit splines: Insert, Open and Connect, and Open's PreMode.
#pragma once
#include "sdk/procparams.h"

namespace curvework {

// The level becomes splines (PR_LEVEL_CHANGED) unless it is already.
DWORD OpenPreMode(tProcParams* p);

DWORD InsertClick(tProcParams* p);
DWORD InsertMove(tProcParams* p);
DWORD InsertCancel(tProcParams* p);

DWORD OpenClick(tProcParams* p);

DWORD ConnectClick(tProcParams* p);
DWORD ConnectMove(tProcParams* p);
DWORD ConnectCancel(tProcParams* p);

}  // namespace curvework
