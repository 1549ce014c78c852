// The handlers of the six surface tools.
#pragma once
#include "sdk/procparams.h"

namespace shapeforge {

DWORD FillSplineClick(tProcParams* p);
DWORD RuledClick(tProcParams* p);
DWORD TabulatedClick(tProcParams* p);
DWORD RevolutionClick(tProcParams* p);
DWORD EdgeDefinedClick(tProcParams* p);
DWORD FlatButtonDown(tProcParams* p);
DWORD FlatDrag(tProcParams* p);
DWORD FlatButtonUp(tProcParams* p);

}  // namespace shapeforge
