// The exports of layoutmemo.qlp: the float bar "Views Presets", its clearing
// hook and scene chunk 0x1001, handing over to the logic library.
#include "common/floatbar_exports.h"
#include "layoutmemo/logic/plugin_state.h"

QL_FLOATBAR_EXPORTS(layoutmemo, ViewsPresetBar, "Views Preset Bar", "&View\\Float Bars", nullptr,
                    SUP_TOOLS | SUP_CHUNKS)
QL_EXPORT DWORD layoutmemosClear(tProcParams* p) { return layoutmemo::ClearPresets(p); }
QL_EXPORT DWORD ReadChunk(tProcParams* p) { return layoutmemo::ReadChunk(p); }
QL_EXPORT DWORD WriteChunks(tProcParams* p) { return layoutmemo::WriteChunks(p); }
QL_EXPORT DWORD PluginUnload(tProcParams* p) { return layoutmemo::Unload(p); }
