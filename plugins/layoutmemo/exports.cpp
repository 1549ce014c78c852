// The exports of layoutmemo.qlp: probing answers, the float bar "Views
// Presets" with its clearing hook, and scene chunk 0x1001, handing over to
// the logic library.
#include "layoutmemo/logic/plugin_state.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS | SUP_CHUNKS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }
QL_EXPORT DWORD PlaceType(DWORD) { return PT_FLOATBAR; }
QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? "Views Preset Bar" : nullptr; }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return i == 0 ? "&View\\Float Bars" : nullptr; }
QL_EXPORT DWORD OnLoadFloatBar(DWORD index, QWidget** out, QWidget* frame, QLModule, QLModule module) {
    return layoutmemo::LoadBar(index, out, frame, module);
}
QL_EXPORT DWORD layoutmemosClear(tProcParams* p) { return layoutmemo::ClearPresets(p); }
QL_EXPORT DWORD ReadChunk(tProcParams* p) { return layoutmemo::ReadChunk(p); }
QL_EXPORT DWORD WriteChunks(tProcParams* p) { return layoutmemo::WriteChunks(p); }
QL_EXPORT DWORD PluginUnload(tProcParams* p) { return layoutmemo::Unload(p); }
