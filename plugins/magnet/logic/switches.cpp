/*
 * Switches snapping kinds by changing two things together: the resident hooks in the host's event
 * lists and the kind's flag in the shared Flags(). Spline, vertex and edge snapping share one pair
 * of registrations, which comes with the first of them and goes with the last, while the grid has
 * a pair of its own. The depth modes register nothing and change only their flag.
 */
#include "magnet/logic/switches.h"

#include "dravel/plugin.h"
#include "dravel/procslist.h"
#include "magnet/logic/hooks.h"

namespace magnet {

namespace {

tProcedure Hook(const tProcParams* params, const char* name) {
    return reinterpret_cast<tProcedure>(GetModuleProc(params->pluginInstance, name));
}

bool Usable(const tProcParams* params) { return params && params->procLists; }

// Whether a vertex-snapper kind other than `kind` is on.
bool OtherVertexKindOn(tKindFlag kind) {
    const tSnapFlags& f = Flags();
    const tKindFlag kinds[] = {&tSnapFlags::spline, &tSnapFlags::vertex, &tSnapFlags::edge};
    for (tKindFlag k : kinds)
        if (k != kind && f.*k) return true;
    return false;
}

}  // namespace

DWORD VertexKindOn(tProcParams* params, tKindFlag kind) {
    if (!Usable(params)) return 0;
    // The kind being switched is left out of the question, so the answer is the same before and
    // after its own flag changes. With vertex snapping on, switching edges on adds no second
    // registration.
    if (!OtherVertexKindOn(kind)) {
        CProcsListSet& lists = *params->procLists;
        // Only the first procedure slot is filled, so the snapper runs ahead of the tool's handler
        // and the tool sees the moved cursor point.
        lists.AddProc(kButtonDownLists, kVertexSnapper, Hook(params, "VertSnapLBD"), nullptr, nullptr, nullptr, params,
                      params->pluginInstance);
        lists.AddProc(kMoveLists, kVertexSnapper, Hook(params, "VertSnapMMLBD"), nullptr, nullptr, nullptr, params,
                      params->pluginInstance);
    }
    Flags().*kind = true;
    return 0;
}

DWORD VertexKindOff(tProcParams* params, tKindFlag kind) {
    if (!Usable(params)) return 0;
    // With edges still on, switching vertices off skips the removal and clears only the vertex
    // flag.
    if (!OtherVertexKindOn(kind)) {
        params->procLists->RemoveProc(kAllHookLists, kVertexSnapper, params);
        Cache().Release();  // nothing snaps to meshes any more
    }
    Flags().*kind = false;
    return 0;
}

DWORD GridOn(tProcParams* params) {
    if (!Usable(params)) return 0;
    CProcsListSet& lists = *params->procLists;
    const tProcedure buttonDown = Hook(params, "GridSnapBD");
    // The same procedure fills both slots, so it runs before and after the button-down handlers.
    lists.AddProc(kButtonDownLists, kGridSnapper, buttonDown, buttonDown, nullptr, nullptr, params,
                  params->pluginInstance);
    lists.AddProc(kMoveLists, kGridSnapper, Hook(params, "GridSnap"), nullptr, nullptr, nullptr, params,
                  params->pluginInstance);
    Flags().grid = true;
    return 0;
}

DWORD GridOff(tProcParams* params) {
    if (Usable(params)) params->procLists->RemoveProc(kAllHookLists, kGridSnapper, params);
    Flags().grid = false;
    return 0;
}

DWORD SetDepthFlag(tKindFlag kind, bool on) {
    Flags().*kind = on;
    return 0;
}

DWORD SplineSnapOn(tProcParams* params) { return VertexKindOn(params, &tSnapFlags::spline); }
DWORD SplineSnapOff(tProcParams* params) { return VertexKindOff(params, &tSnapFlags::spline); }
DWORD VertSnapOn(tProcParams* params) { return VertexKindOn(params, &tSnapFlags::vertex); }
DWORD VertSnapOff(tProcParams* params) { return VertexKindOff(params, &tSnapFlags::vertex); }
DWORD EdgeSnapOn(tProcParams* params) { return VertexKindOn(params, &tSnapFlags::edge); }
DWORD EdgeSnapOff(tProcParams* params) { return VertexKindOff(params, &tSnapFlags::edge); }
DWORD Toggle3DOn(tProcParams*) { return SetDepthFlag(&tSnapFlags::threeD, true); }
DWORD Toggle3DOff(tProcParams*) { return SetDepthFlag(&tSnapFlags::threeD, false); }
DWORD ToggleNoZOn(tProcParams*) { return SetDepthFlag(&tSnapFlags::noDepth, true); }
DWORD ToggleNoZOff(tProcParams*) { return SetDepthFlag(&tSnapFlags::noDepth, false); }

}  // namespace magnet
