/*
 * Wraps two requests to the host, one to label and set the first numeric bar and one to read it,
 * and does nothing when no request function is available.
 */
#include "bendwork/logic/host_requests.h"

#include "sdk/requests.h"

namespace bendwork {

void SetFirstBar(tProcParams* params, const char* label, int value) {
    if (!params || !params->systemRequest) return;
    int bar = -1;  // the first bar
    // `value` and `bar` are passed as addresses of locals, so they are valid only until this call
    // returns.
    params->systemRequest(SR_SET_BAR, 0, reinterpret_cast<uintptr_t>(label), reinterpret_cast<uintptr_t>(&value),
                          reinterpret_cast<uintptr_t>(&bar));
}

int FirstBarValue(tProcParams* params) {
    if (!params || !params->systemRequest) return 0;
    // Keeps the low 32 bits, so a negative value survives the trip: 0xFFFFFFFB becomes -5.
    return static_cast<int>(static_cast<DWORD>(params->systemRequest(SR_GET_BAR_VALUE, 0, 0, 0, 0)));
}

}  // namespace bendwork
