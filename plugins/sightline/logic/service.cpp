/*
 * Connects the unit table, the light records and the glow texture held in State() to the host.
 * Start fills the units and the glow pixels and registers the page and the clock; requests and
 * ticks then work on the same state until Close saves the units and empties it. NextRequest gives
 * the host each request code with its handler, and the handlers unpack the raw integer arguments
 * into pointers. Close must follow Start, because it writes the table as it stands, and an empty
 * one stores a count of 0.
 */
#include "sightline/logic/service.h"

#include <cstdio>
#include <cstdlib>

#include "dravel/numbers.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sightline/logic/light_effects.h"
#include "sightline/logic/plugin_state.h"
#include "sightline/logic/units_page_widget.h"

namespace sightline {

namespace {

// NextRequest walks the codes in this order. Each code must appear once: the search stops at the
// first match, so a repeated code would send the walk round in a circle.
constexpr DWORD kCodes[] = {0x8001, 0x8002, 0x8003, 0x8004, 0x8010, 0x8011, 0x8012, 0x8013, 0x8014, 0x8015, 0x8016};

// Splits at 0x8010: 0x8004 goes to UnitRequest and 0x8010 to LightRequest.
tSystemRequest HandlerOf(DWORD code) { return code < 0x8010 ? UnitRequest : LightRequest; }

// The call's own request function comes first, then the one in CurrentState. The result can still
// be null, so callers test it before use.
tSystemRequest HostRequest(const tProcParams* params) {
    if (params && params->systemRequest) return params->systemRequest;
    return CurrentState.params.systemRequest;
}

}  // namespace

void Start(tProcParams* params, const platform::Profile& profile) {
    SightlineState& s = State();
    if (tSystemRequest request = HostRequest(params)) {
        // The page can be made before LoadUnits runs because it keeps a reference to the table and
        // reads it when it is opened.
        if (void* page = CreateUnitsPage(params))
            request(SR_ADD_SETTINGS_PAGE, 0, 0, reinterpret_cast<uintptr_t>(page), 0);
    }
    LoadUnits(s.units, profile);
    CDirect3D* engine = params && params->engine ? params->engine : CurrentState.params.engine;
    // A copy, so that the fallback engine can be filled in without changing the caller's params.
    tProcParams texture = params ? *params : CurrentState.params;
    texture.engine = engine;
    // Only the pixels now: the device surface is made when a glow is first
    // drawn.  Uploading it here builds its mipmaps on the device, which on a
    // software renderer compiles shaders before the main window can show.
    CreateGlowTexture(&texture, s.glow);
    if (tSystemRequest request = HostRequest(params)) {
        int delay = 60;
        request(SR_ADD_PERIODIC, reinterpret_cast<uintptr_t>(&ClockTick), 0, reinterpret_cast<uintptr_t>(&delay), 0);
    }
}

void Close(tProcParams* params, platform::Profile& profile) {
    SightlineState& s = State();
    // Must come before Clear, since only units still in the table are written.
    SaveUnits(s.units, profile);
    s.units.Clear();
    s.lights.Clear();
    CDirect3D* engine = params && params->engine ? params->engine : CurrentState.params.engine;
    ReleaseTextureBlock(&s.glow, engine ? engine->device : nullptr);
}

tSystemRequest NextRequest(DWORD* code) {
    if (!code) return nullptr;
    if (*code == 0) {
        *code = kCodes[0];
        return HandlerOf(*code);
    }
    // Stops one short of the end so that i + 1 stays in range. 0x8001 becomes 0x8002, while 0x8016
    // or an unknown code leaves *code alone and returns null.
    for (size_t i = 0; i + 1 < std::size(kCodes); ++i)
        if (kCodes[i] == *code) {
            *code = kCodes[i + 1];
            return HandlerOf(*code);
        }
    return nullptr;
}

uintptr_t UnitRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    UnitTable& table = State().units;
    switch (code) {
        case SR_UNIT_REGISTER: {
            const auto* factor = reinterpret_cast<const float*>(a4);
            const auto* flags = reinterpret_cast<const int*>(a5);
            if (!factor) return static_cast<uintptr_t>(-1);
            // The factor is taken as the caller wrote it: 1.06f registers 1.06
            // (its seven digits, in the C locale's form and read back so).
            const double value =
                ParseDouble(FormatGeneral(static_cast<double>(*factor), 7)).value_or(static_cast<double>(*factor));
            const int index = table.Register(reinterpret_cast<const char*>(a2), reinterpret_cast<const char*>(a3),
                                             value, flags ? static_cast<DWORD>(*flags) : 0);
            // Widened through the signed type, so an index of -1 reaches the caller as the same
            // value as the early return above.
            return static_cast<uintptr_t>(static_cast<intptr_t>(index));
        }
        case SR_UNIT_REMOVE: {
            const auto* index = reinterpret_cast<const int*>(a4);
            if (index) table.Remove(*index);
            return 0;
        }
        case SR_UNIT_SETTINGS: {
            // No params reach this handler, so the request function comes from CurrentState.
            tSystemRequest request = HostRequest(nullptr);
            int page = 0;
            return request ? request(SR_SHOW_SETTINGS, 0, 0, reinterpret_cast<uintptr_t>(&page), 0) : 0;
        }
        default: return 0;
    }
}

uintptr_t LightRequest(DWORD code, uintptr_t, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    return DummyLightRequest(State().lights, code, a3, a4, a5);
}

DWORD ClockTick(tProcParams*) { return State().lights.Tick() ? PR_REDRAW_3D : 0; }

DWORD CleanUpRecords(tProcParams*) {
    State().lights.Clear();
    return 0;
}

DWORD RecreateTextures(tProcParams* params) {
    SightlineState& s = State();
    CDirect3D* engine = params && params->engine ? params->engine : CurrentState.params.engine;
    // Pixels that already exist are reused; they are built here only when missing, ahead of the
    // restore that works on the same block.
    if (!s.glow.pixels) CreateGlowTexture(params, s.glow);
    RestoreGlowTexture(s.glow, engine);
    return 0;
}

}  // namespace sightline
