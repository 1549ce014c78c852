/*
 * Sends a result word to the host by address, valid only until the request call returns.
 */
#include "common/announce.h"

#include "sdk/requests.h"

namespace toolcommon {

void Announce(tSystemRequest request, DWORD result) {
    if (request) request(SR_UPDATE, 0, 0, reinterpret_cast<uintptr_t>(&result), 0);
}

void Announce(tProcParams* params, DWORD result) { Announce(params ? params->systemRequest : nullptr, result); }

}  // namespace toolcommon
