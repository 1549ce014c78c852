// The tools that create splines: Point, Line, Linestrip and N-Gon, and the
// PreMode they share.
#pragma once
#include "sdk/procparams.h"

namespace curvework {

// Maximum number of N-Gon points taken from the numeric bar.
constexpr int kMaxNGonPoints = 4096;

// Step idle; the level becomes spline vertices (PR_LEVEL_CHANGED) unless it
// is already.
DWORD CommonPreMode(tProcParams* p);
// The first numeric bar becomes " Points" with 8, then CommonPreMode.
DWORD NGonPreMode(tProcParams* p);

DWORD PointClick(tProcParams* p);

DWORD LineClick(tProcParams* p);
DWORD LineMove(tProcParams* p);
DWORD LineCancel(tProcParams* p);

DWORD LinestripClick(tProcParams* p);
DWORD LinestripMove(tProcParams* p);
DWORD LinestripCancel(tProcParams* p);

DWORD NGonDrag(tProcParams* p);
DWORD NGonRelease(tProcParams* p);

}  // namespace curvework
