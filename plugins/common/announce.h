// SR_UPDATE: the result word (PR_ bits) handed to the host for it to act
// on, as a handler's return value would be.
#pragma once
#include "sdk/procparams.h"

namespace toolcommon {

// Nothing without a host.
void Announce(tSystemRequest request, DWORD result);
void Announce(tProcParams* params, DWORD result);

}  // namespace toolcommon
