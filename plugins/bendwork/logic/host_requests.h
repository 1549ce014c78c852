// The program services the bendwork tools ask for through PostSystemRequest.
#pragma once
#include "sdk/procparams.h"

namespace bendwork {

// Labels the first numeric bar and sets its value.
void SetFirstBar(tProcParams* params, const char* label, int value);
// The first numeric bar's value (0 without a host).
int FirstBarValue(tProcParams* params);

}  // namespace bendwork
