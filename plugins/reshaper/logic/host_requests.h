// The program services the transform tools ask for through PostSystemRequest.
#pragma once
#include "sdk/procparams.h"

namespace reshaper {

bool HasHost(const tProcParams* params);
// Labels the first numeric bar and sets its value.
void SetFirstBar(tProcParams* params, const char* label, int value);
// The first numeric bar's value (0 without a host).
int FirstBarValue(tProcParams* params);
// The integer input dialog with `*value` preset; true on OK (the value
// edited), false on Cancel or without a host.
bool AskInteger(tProcParams* params, const char* prompt, int* value);

}  // namespace reshaper
