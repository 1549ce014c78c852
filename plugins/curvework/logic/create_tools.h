// The tools that create splines: Point, Line, Linestrip and N-Gon, and the
// PreMode they share.
#pragma once
#include "curvework/logic/rules.h"
#include "sdk/procparams.h"

namespace curvework {

// Maximum number of N-Gon points taken from the numeric bar.
constexpr int kMaxNGonPoints = 4096;

// Step idle; the level becomes spline vertices (PR_LEVEL_CHANGED) unless it
// is already.
DWORD CommonPreMode(tProcParams* p);
// The first numeric bar becomes " Points" with 8, then CommonPreMode.
DWORD NGonPreMode(tProcParams* p);

// The undo steps of the rows whose clicks each record one.
constexpr toolcommon::tEditUndo kPointUndo = SplinesUndo("Create point spline");
constexpr toolcommon::tEditUndo kStripUndo = SplinesUndo("Create Line-strip spline");

toolcommon::tEditResult PointClick(const toolcommon::tToolEvent& ev);

DWORD LineClick(tProcParams* p);
DWORD LineMove(tProcParams* p);
DWORD LineCancel(tProcParams* p);

toolcommon::tEditResult LinestripClick(const toolcommon::tToolEvent& ev);
DWORD LinestripMove(tProcParams* p);
DWORD LinestripCancel(tProcParams* p);

DWORD NGonDrag(tProcParams* p);
DWORD NGonRelease(tProcParams* p);

}  // namespace curvework
