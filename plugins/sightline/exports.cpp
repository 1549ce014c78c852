// The exports of sightline.qlp: probing answers, the procedure table, the
// tools' handlers, the resident procedures, start and close, requests,
// scene chunks and render effects.
#include "common/help_box.h"
#include "common/tool_module.h"
#include "platform/profile.h"
#include "sdk/plugin.h"
#include "sightline/logic/axis_drawing.h"
#include "sightline/logic/light_chunk.h"
#include "sightline/logic/light_effects.h"
#include "sightline/logic/local_axis_tools.h"
#include "sightline/logic/plugin_state.h"
#include "sightline/logic/procedures.h"
#include "sightline/logic/service.h"
#include "sightline/logic/visibility_tools.h"

namespace {

constexpr toolcommon::tToolCursorResource kCursors[] = {{101, 0, 0, toolcommon::DrawPointer}};

DWORD Help(const char* proc) {
    const sightline::HelpText* h = sightline::FindHelpText(proc);
    return h ? static_cast<DWORD>(toolcommon::ShowHelpBox(h->caption, h->text)) : 0;
}

}  // namespace

// ---- probing ----
QL_EXPORT DWORD Capabilities(DWORD) { return sightline::kCapabilities; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_TOOLS | SUP_CHUNKS | SUP_SYSREQUESTS | SUP_RENDERS; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }

// ---- the procedure table ----
QL_EXPORT DWORD GetProcsAmount(DWORD) {
    toolcommon::RecordToolModule(kCursors, 1);
    return sightline::kProcCount;
}
QL_EXPORT DWORD PlaceType(DWORD i) { return sightline::ProcPlaceType(i); }
QL_EXPORT DWORD ButtonPressType(DWORD i) { return sightline::ProcPressType(i); }
QL_EXPORT const char* GetMenuFolder(DWORD i) { return sightline::ProcFolder(i); }
QL_EXPORT const char* GetProcName(DWORD i) { return sightline::ProcName(i); }
QL_EXPORT const char* GetProcComment(DWORD i) { return sightline::ProcComment(i); }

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

// ---- visibility and global axis tools ----
QL_EXPORT DWORD DisableOnLButtonDown(tProcParams* p) { return sightline::DisableClick(p); }
QL_EXPORT DWORD EnableOnLButtonDown(tProcParams* p) { return sightline::EnableClick(p); }
QL_EXPORT DWORD EnablePreMode(tProcParams* p) { return sightline::EnableStart(p); }
QL_EXPORT DWORD HideOnLButtonDown(tProcParams* p) { return sightline::HideClick(p); }
QL_EXPORT DWORD UnHideOnLButtonDown(tProcParams* p) { return sightline::UnHideClick(p); }
QL_EXPORT DWORD UnHidePreMode(tProcParams* p) { return sightline::UnHideStart(p); }
QL_EXPORT DWORD PlaceAxisOnLButtonDown(tProcParams* p) { return sightline::PlaceAxisClick(p); }
QL_EXPORT DWORD ResetAxisPreMode(tProcParams* p) { return sightline::ResetAxisStart(p); }
QL_EXPORT DWORD CenterAxisOnLButtonDown(tProcParams* p) { return sightline::CenterAxisClick(p); }

QL_EXPORT DWORD DisableCustomCursors(qlmProcsSet* s) { return toolcommon::SetToolCursors(s); }
QL_EXPORT DWORD EnableCustomCursors(qlmProcsSet* s) { return toolcommon::SetToolCursors(s); }
QL_EXPORT DWORD HideCustomCursors(qlmProcsSet* s) { return toolcommon::SetToolCursors(s); }
QL_EXPORT DWORD UnHideCustomCursors(qlmProcsSet* s) { return toolcommon::SetToolCursors(s); }
QL_EXPORT DWORD PlaceAxisCustomCursors(qlmProcsSet* s) { return toolcommon::SetToolCursors(s); }

QL_EXPORT DWORD DisableOnHelp(tProcParams*) { return Help("Disable"); }
QL_EXPORT DWORD EnableOnHelp(tProcParams*) { return Help("Enable"); }
QL_EXPORT DWORD HideOnHelp(tProcParams*) { return Help("Hide"); }
QL_EXPORT DWORD UnHideOnHelp(tProcParams*) { return Help("UnHide"); }
QL_EXPORT DWORD PlaceAxisOnHelp(tProcParams*) { return Help("PlaceAxis"); }
QL_EXPORT DWORD ResetAxisOnHelp(tProcParams*) { return Help("ResetAxis"); }

// ---- local axis tools ----
QL_EXPORT DWORD CopyOnLButtonDown(tProcParams* p) { return sightline::AxisCopyClick(p); }
QL_EXPORT DWORD MoveOnLButtonDown(tProcParams* p) { return sightline::AxisMovePress(p); }
QL_EXPORT DWORD MoveOnMouseMoveLBD(tProcParams* p) { return sightline::AxisMoveDrag(p); }
QL_EXPORT DWORD RotatePreMode(tProcParams* p) { return sightline::AxisRotateStart(p); }
QL_EXPORT DWORD RotateOnLButtonDown(tProcParams* p) { return sightline::AxisRotatePress(p); }
QL_EXPORT DWORD RotateOnMouseMoveLBD(tProcParams* p) { return sightline::AxisRotateDrag(p); }
QL_EXPORT DWORD FlipOnLButtonDown(tProcParams* p) { return sightline::AxisFlipClick(p); }
QL_EXPORT DWORD ResetOnLButtonDown(tProcParams* p) { return sightline::AxisResetClick(p); }

// ---- resident procedures ----
QL_EXPORT DWORD LocalAxisStandardDrawingPre(tProcParams* p) { return sightline::DrawLocalAxes(p); }
QL_EXPORT DWORD InternalTexturesPost(tProcParams* p) { return sightline::RecreateTextures(p); }
QL_EXPORT DWORD CleanUpRenderEffectsPre(tProcParams* p) { return sightline::CleanUpRecords(p); }
