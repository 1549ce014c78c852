/*
 * Wraps the host's request callback in typed calls, passing pointers as integers. Without a host,
 * setting does nothing, reading gives 0 and asking counts as cancelled.
 */
#include "reshaper/logic/host_requests.h"

#include "sdk/requests.h"

namespace reshaper {

bool HasHost(const tProcParams* params) { return params && params->systemRequest; }

void SetFirstBar(tProcParams* params, const char* label, int value) {
    if (!HasHost(params)) return;
    params->systemRequest(SR_SET_BAR, 0, reinterpret_cast<uintptr_t>(label), reinterpret_cast<uintptr_t>(&value), 0);
}

int FirstBarValue(tProcParams* params) {
    if (!HasHost(params)) return 0;
    // Going through DWORD keeps the low 32 bits, so a negative value survives: 0xFFFFFFFF comes
    // back as -1.
    return static_cast<int>(static_cast<DWORD>(params->systemRequest(SR_GET_BAR_VALUE, 0, 0, 0, 0)));
}

bool AskInteger(tProcParams* params, const char* prompt, int* value) {
    if (!HasHost(params) || !value) return false;
    const uintptr_t r = params->systemRequest(SR_INPUT_INT, 0, reinterpret_cast<uintptr_t>(prompt),
                                              reinterpret_cast<uintptr_t>(value), 0);
    return r != static_cast<uintptr_t>(IDCANCEL);
}

}  // namespace reshaper
