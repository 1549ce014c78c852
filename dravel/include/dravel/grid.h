// The step of the grid the editing views draw.
#pragma once
#include "sdk/types.h"

// The fine grid step in pixels for `pixelsPerUnit` (view scale x display
// unit factor): the first whole power of ten of display units, 10^-80 up to
// 10^80, that is at least 5 pixels wide; each power is computed afresh so no
// rounding piles up.  When no power reaches 5 pixels the last one tried is
// returned.  0 when `pixelsPerUnit` is not a finite positive number.
QL_API double GridStepForScale(double pixelsPerUnit);
