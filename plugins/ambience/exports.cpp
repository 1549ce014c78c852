// The exports of ambience.qlp: probing answers, the two resident
// procedures, the render descriptors and presets, the scene chunks and the
// start-up and unload calls, each handing over to the logic library.
#include "ambience/logic/plugin_state.h"
#include "sdk/eventlists.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS | SUP_CHUNKS | SUP_RENDERS; }

// ---- the two resident procedures ----
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 2; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? "InternalTextures" : "CleanUpRenderEffects"; }
QL_EXPORT DWORD PlaceType(DWORD i) { return i == 0 ? HM_DEVICE_CHANGED : HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT; }
QL_EXPORT DWORD InternalTexturesPost(tProcParams* p) { return ambience::RestoreTextures(p); }
QL_EXPORT DWORD CleanUpRenderEffectsPre(tProcParams* p) { return ambience::CleanUp(p); }

// ---- rendering ----
QL_EXPORT qlmVisualRenderDescriptor* GetRenderingDescriptor(tProcParams* p) { return ambience::RenderingDescriptor(p); }
QL_EXPORT qlmRenderPresetDescriptor* GetRenderingPresets(tProcParams* p) { return ambience::RenderingPreset(p); }

// ---- chunks, start and close ----
QL_EXPORT DWORD WriteChunks(tProcParams* p) { return ambience::WriteChunks(p); }
QL_EXPORT DWORD ReadChunk(tProcParams* p) { return ambience::ReadChunk(p); }
QL_EXPORT DWORD PluginSafeLoad(tProcParams* p) { return ambience::SafeLoad(p); }
QL_EXPORT DWORD PluginUnload(tProcParams* p) { return ambience::Unload(p); }
