// Axis and View: one click aligns, nothing is kept between clicks.
#pragma once
#include "sdk/procparams.h"

namespace lineup {

DWORD AxisClick(tProcParams* p);
DWORD ViewClick(tProcParams* p);

}  // namespace lineup
