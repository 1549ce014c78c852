// The exports of a service plug-in with one float bar, emitted from one
// declaration of the bar, as filters write QL_FILTER_PROBES:
//
//   QL_FLOATBAR_EXPORTS(scenelist, Objects, "Objects", "&View\\Float Bars",
//                       "Objects controller: visibility, selection and name\n",
//                       SUP_TOOLS, OnSceneRebuild(RefillBar), Activate(RefillBar))
//
// The arguments: the logic's namespace NS; the export prefix (the bar's
// validated name, a bare word: the name without blanks and dots, checked
// when compiling); the name the host shows; the menu folder; the comment
// (the bar's tooltip, or nullptr); the kind bits Supports answers (SUP_TOOLS
// and whatever else the plug-in exports by hand); then the handlers, each one
// export named prefix + suffix calling NS::fn(params):
//   <Hook>(fn)   a scene hook, called while the bar is shown when its bit is
//                in the event: OnSceneLBD, OnSceneRBD, OnSceneLBU, OnSceneRBU,
//                OnSceneMMLBD, OnSceneMMRBD, OnSceneMM, OnSceneKey,
//                OnSceneRender, OnSceneRendered, OnSceneChanged,
//                OnSceneRebuild, OnSelectionChanged, OnMarkageChanged,
//                OnVisibilityChanged, OnMiscChanged, OnLevelChanged,
//                OnEditModeChanged, OnModeChanged, OnDeviceChanged
//   Activate(fn), Deactivate(fn)   the bar shown, hidden
//   OnUnloadFloatBar(fn)           the frame closing
// A misspelt suffix does not compile.  The bar's hook mask is the OR of its
// hooks' bits (floatbar_hooks.h).
//
// Emitted: Capabilities, Supports, DynamicLoading (0), GetProcsAmount (1),
// PlaceType (PT_FLOATBAR), GetProcName and GetMenuFolder (index 0),
// GetProcComment (every index),
// OnLoadFloatBar calling NS::LoadBar(index, out, frame, module) (a
// toolcommon::tSingleBar does the work, floatbar.h) and the handlers.
// A filter with a bar writes QL_FLOATBAR_ENTRIES, the same less the kind
// bits, beside its QL_FILTER_PROBES.
#pragma once
#include "common/floatbar_hooks.h"
#include "sdk/plugin.h"
#include "sdk/version.h"

#define QL_FLOATBAR_EXPORTS(ns, prefix, name, folder, comment, kinds, ...) \
    QL_EXPORT DWORD Capabilities(DWORD) { return QL_VERSION; }             \
    QL_EXPORT DWORD Supports(DWORD) { return (kinds); }                    \
    QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }                    \
    QL_FLOATBAR_ENTRIES(ns, prefix, name, folder, comment __VA_OPT__(, ) __VA_ARGS__)

// The same without the three probe answers, for a filter that has a bar
// (QL_FILTER_PROBES answers those).
#define QL_FLOATBAR_ENTRIES(ns, prefix, name, folder, comment, ...)                                               \
    static_assert(toolcommon::IsExportPrefixOf(#prefix, name), "the prefix is the name without blanks and dots"); \
    QL_EXPORT DWORD GetProcsAmount(DWORD) { return 1; }                                                           \
    QL_EXPORT DWORD PlaceType(DWORD) { return PT_FLOATBAR; }                                                      \
    QL_EXPORT const char* GetProcName(DWORD i) { return i == 0 ? (name) : nullptr; }                              \
    QL_EXPORT const char* GetMenuFolder(DWORD i) { return i == 0 ? (folder) : nullptr; }                          \
    QL_EXPORT const char* GetProcComment(DWORD) { return (comment); }                                             \
    QL_EXPORT DWORD OnLoadFloatBar(DWORD index, QWidget** out, QWidget* frame, QLModule, QLModule module) {       \
        return ns::LoadBar(index, out, frame, module);                                                            \
    }                                                                                                             \
    __VA_OPT__(QLFB_EACH(ns, prefix, __VA_ARGS__))

// ---- machinery ----
#define QLFB_CAT(a, b) QLFB_CAT_(a, b)
#define QLFB_CAT_(a, b) a##b
#define QLFB_NARGS(...) QLFB_NARGS_(__VA_ARGS__, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define QLFB_NARGS_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, n, ...) n

#define QLFB_EACH(ns, p, ...) QLFB_CAT(QLFB_EACH_, QLFB_NARGS(__VA_ARGS__))(ns, p, __VA_ARGS__)
#define QLFB_EACH_1(ns, p, e) QLFB_ENTRY(ns, p, e)
#define QLFB_EACH_2(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_1(ns, p, __VA_ARGS__)
#define QLFB_EACH_3(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_2(ns, p, __VA_ARGS__)
#define QLFB_EACH_4(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_3(ns, p, __VA_ARGS__)
#define QLFB_EACH_5(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_4(ns, p, __VA_ARGS__)
#define QLFB_EACH_6(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_5(ns, p, __VA_ARGS__)
#define QLFB_EACH_7(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_6(ns, p, __VA_ARGS__)
#define QLFB_EACH_8(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_7(ns, p, __VA_ARGS__)
#define QLFB_EACH_9(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_8(ns, p, __VA_ARGS__)
#define QLFB_EACH_10(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_9(ns, p, __VA_ARGS__)
#define QLFB_EACH_11(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_10(ns, p, __VA_ARGS__)
#define QLFB_EACH_12(ns, p, e, ...) QLFB_ENTRY(ns, p, e) QLFB_EACH_11(ns, p, __VA_ARGS__)

// An entry pastes onto QLFB_KIND_ to become "suffix, function"; an unknown
// suffix does not compile.
#define QLFB_ENTRY(ns, p, e) QLFB_ENTRY_(ns, p, QLFB_KIND_##e)
#define QLFB_ENTRY_(ns, p, kind) QLFB_HANDLER(ns, p, kind)
#define QLFB_HANDLER(ns, p, suffix, fn)                                                         \
    static_assert(toolcommon::IsFloatBarEntry(#suffix), "a float-bar entry the host looks up"); \
    QL_EXPORT DWORD p##suffix(tProcParams* params) { return ns::fn(params); }

#define QLFB_KIND_Activate(fn) Activate, fn
#define QLFB_KIND_Deactivate(fn) Deactivate, fn
#define QLFB_KIND_OnUnloadFloatBar(fn) OnUnloadFloatBar, fn
#define QLFB_KIND_OnSceneLBD(fn) OnSceneLBD, fn
#define QLFB_KIND_OnSceneRBD(fn) OnSceneRBD, fn
#define QLFB_KIND_OnSceneLBU(fn) OnSceneLBU, fn
#define QLFB_KIND_OnSceneRBU(fn) OnSceneRBU, fn
#define QLFB_KIND_OnSceneMMLBD(fn) OnSceneMMLBD, fn
#define QLFB_KIND_OnSceneMMRBD(fn) OnSceneMMRBD, fn
#define QLFB_KIND_OnSceneMM(fn) OnSceneMM, fn
#define QLFB_KIND_OnSceneKey(fn) OnSceneKey, fn
#define QLFB_KIND_OnSceneRender(fn) OnSceneRender, fn
#define QLFB_KIND_OnSceneRendered(fn) OnSceneRendered, fn
#define QLFB_KIND_OnSceneChanged(fn) OnSceneChanged, fn
#define QLFB_KIND_OnSceneRebuild(fn) OnSceneRebuild, fn
#define QLFB_KIND_OnSelectionChanged(fn) OnSelectionChanged, fn
#define QLFB_KIND_OnMarkageChanged(fn) OnMarkageChanged, fn
#define QLFB_KIND_OnVisibilityChanged(fn) OnVisibilityChanged, fn
#define QLFB_KIND_OnMiscChanged(fn) OnMiscChanged, fn
#define QLFB_KIND_OnLevelChanged(fn) OnLevelChanged, fn
#define QLFB_KIND_OnEditModeChanged(fn) OnEditModeChanged, fn
#define QLFB_KIND_OnModeChanged(fn) OnModeChanged, fn
#define QLFB_KIND_OnDeviceChanged(fn) OnDeviceChanged, fn
