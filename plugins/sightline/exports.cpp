// The exports of sightline.qlp: probing answers, the procedure table, the
// handlers of the tools and resident procedures emitted from their rows,
// start and close, requests, scene chunks and render effects.
#include "common/tool_exports.h"
#include "platform/profile.h"
#include "sightline/logic/axis_drawing.h"
#include "sightline/logic/light_chunk.h"
#include "sightline/logic/light_effects.h"
#include "sightline/logic/local_axis_tools.h"
#include "sightline/logic/plugin_state.h"
#include "sightline/logic/procedures.h"
#include "sightline/logic/service.h"
#include "sightline/logic/visibility_tools.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return sightline::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS | SUP_CHUNKS | SUP_SYSREQUESTS | SUP_RENDERS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_TOOL_TABLE_EXPORTS(sightline)
QL_EXPORT DWORD PlaceType(DWORD i) { return sightline::ProcPlaceType(i); }
QL_EXPORT DWORD ButtonPressType(DWORD i) { return sightline::ProcPressType(i); }

// ---- start, close, requests ----
QL_EXPORT DWORD PluginSafeLoad(tProcParams* p) {
    const platform::Profile profile;
    sightline::Start(p, profile);
    return 0;
}
QL_EXPORT DWORD PluginUnload(tProcParams* p) {
    platform::Profile profile;
    sightline::Close(p, profile);
    return 0;
}
QL_EXPORT tSystemRequest SystemRequestMap(DWORD* code) { return sightline::NextRequest(code); }

// ---- scene chunks ----
QL_EXPORT DWORD WriteChunks(tProcParams* p) {
    if (p) sightline::WriteLightChunk(sightline::State().lights, p->file);
    return 0;
}
QL_EXPORT DWORD ReadChunk(tProcParams* p) {
    if (!p) return 0;
    return sightline::ReadLightChunk(sightline::State().lights, p->file, p->intArg, p->chunkSize, p->objectSet);
}

// ---- render effects ----
QL_EXPORT qlmVisualRenderDescriptor* GetRenderingDescriptor(tProcParams* p) {
    return p ? sightline::MakeRenderDescriptor(p->intArg, p->pluginInstance) : nullptr;
}
QL_EXPORT qlmRenderPresetDescriptor* GetRenderingPresets(tProcParams* p) {
    return p ? sightline::MakeRenderPreset(p->intArg, p->pluginInstance) : nullptr;
}

// ---- the tools and resident procedures ----
SIGHTLINE_PROCS(QL_TOOL_EXPORTS, sightline)
