// The plug-in's life and its requests: start (units page, saved units, the
// built-in unit, the glow texture, the animation clock), close, the request
// map and the request handlers.
#pragma once
#include "sdk/procparams.h"

namespace platform {
class Profile;
}

namespace sightline {

constexpr DWORD SR_UNIT_REGISTER = 0x8001;
constexpr DWORD SR_UNIT_REMOVE = 0x8002;
constexpr DWORD SR_UNIT_RESERVED = 0x8003;
constexpr DWORD SR_UNIT_SETTINGS = 0x8004;

void Start(tProcParams* params, const platform::Profile& profile);
void Close(tProcParams* params, platform::Profile& profile);

// The request map walk: given 0 the first code, then each code's successor,
// with its handler; NULL after the last.
tSystemRequest NextRequest(DWORD* code);

uintptr_t UnitRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5);
uintptr_t LightRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5);

// The animation clock's callback (every 30-ms tick).
DWORD ClockTick(tProcParams* params);
// The clean-up at a new document, a document load and the close.
DWORD CleanUpRecords(tProcParams* params);
// After a device change: the glow texture on the new device.
DWORD RecreateTextures(tProcParams* params);

}  // namespace sightline
