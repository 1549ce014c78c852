// The exports of a tool plug-in's procedures, emitted from its procedure list.
//
// A plug-in lists its procedures once, as a macro of rows:
//
//   #define PLUGIN_PROCS(ROW, NS)
//       ROW(NS, Move, "Move", "Modify...", "Click and drag to Move", kMoveHelp,
//           toolcommon::LeftCursors(109), OnLButtonDown(MoveButtonDown),
//           OnLButtonUp(MoveButtonUp), Cursors, Help)
//       ROW(NS, Mirror, "Mirror", "Modify...", "Click to Mirror", kMirrorHelp,
//           toolcommon::LeftCursors(108),
//           Edit(OnLButtonDown, MirrorClick, toolcommon::AllLevelsBut(LV_FACES),
//                kMirrorUndo),
//           Cursors, Help)
//
// (each line of the macro ending in a backslash).
// A row: the export prefix (the validated name, a bare word), the name the
// host shows, the folder, the hint, the help (a toolcommon::tProcHelp
// constant), the cursors (a toolcommon::tProcCursors) and the entries, each
// one export named prefix + suffix:
//   <Suffix>(fn)       a handler of the common shape, calling NS::fn(params);
//                      Suffix is one of the handler, menu and resident suffixes
//                      and the toolbar buttons' OnPreMode and OnPostMode
//   Edit(Suffix, fn, levels, undo)
//                      an editing handler (common/tool_edit.h): refuses the
//                      levels, views and events outside `levels` (a
//                      tEditLevels) before any snapshot, records the `undo`
//                      step (a tEditUndo), runs NS::fn(event) and drops the
//                      step when fn reports no change; `levels`, `undo` and
//                      fn are looked up in NS
//   Press(Suffix, prelude, fn, levels, undo)
//                      as Edit, with NS::prelude(event) run before the gate
//                      (a drag's button-down: what the last drag left goes;
//                      a refusal the user is told)
//   Cursors            CustomCursors from the row's cursors
//   CustomCursors(fn)  CustomCursors calling NS::fn(set)
//   Help               OnHelp showing the row's help box
// A row may have no entries (its exports written by hand).
//
// The logic library builds its rows with QL_TOOL_ROW and the index of each
// procedure, NS::proc::<prefix>, with QL_TOOL_INDEX; it defines the table as
// `const toolcommon::tToolTable NS::kProcTable`.  The plug-in's exports.cpp
// writes PLUGIN_PROCS(QL_TOOL_EXPORTS, NS) and QL_TOOL_TABLE_EXPORTS(NS).
#pragma once
#include "common/tool_edit.h"
#include "common/tool_table.h"
#include "sdk/plugin.h"

// ---- the rows and indices ----
#define QL_TOOL_ROW(ns, prefix, name, folder, comment, help, cursors, ...) \
    {#prefix, name, folder, comment, help, cursors},
#define QL_TOOL_INDEX(ns, prefix, ...) prefix,

// ---- the exports of one row ----
#define QL_TOOL_EXPORTS(ns, prefix, name, folder, comment, help, cursors, ...) QLT_EACH(ns, prefix, __VA_ARGS__)

// GetProcsAmount, GetProcName, GetMenuFolder and GetProcComment from the table.
#define QL_TOOL_TABLE_EXPORTS(ns)                                                                      \
    QL_EXPORT DWORD GetProcsAmount(DWORD) { return toolcommon::OfferProcs(ns::kProcTable); }           \
    QL_EXPORT const char* GetMenuFolder(DWORD i) { return toolcommon::ProcFolder(ns::kProcTable, i); } \
    QL_EXPORT const char* GetProcName(DWORD i) { return toolcommon::ProcName(ns::kProcTable, i); }     \
    QL_EXPORT const char* GetProcComment(DWORD i) { return toolcommon::ProcComment(ns::kProcTable, i); }

// ---- machinery ----
#define QLT_CAT(a, b) QLT_CAT_(a, b)
#define QLT_CAT_(a, b) a##b
#define QLT_NARGS(...) QLT_NARGS_(__VA_ARGS__, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define QLT_NARGS_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, n, ...) n

#define QLT_EACH(ns, p, ...) QLT_CAT(QLT_EACH_, QLT_NARGS(__VA_ARGS__))(ns, p, __VA_ARGS__)
#define QLT_EACH_1(ns, p, e) QLT_ENTRY(ns, p, e)
#define QLT_EACH_2(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_1(ns, p, __VA_ARGS__)
#define QLT_EACH_3(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_2(ns, p, __VA_ARGS__)
#define QLT_EACH_4(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_3(ns, p, __VA_ARGS__)
#define QLT_EACH_5(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_4(ns, p, __VA_ARGS__)
#define QLT_EACH_6(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_5(ns, p, __VA_ARGS__)
#define QLT_EACH_7(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_6(ns, p, __VA_ARGS__)
#define QLT_EACH_8(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_7(ns, p, __VA_ARGS__)
#define QLT_EACH_9(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_8(ns, p, __VA_ARGS__)
#define QLT_EACH_10(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_9(ns, p, __VA_ARGS__)
#define QLT_EACH_11(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_10(ns, p, __VA_ARGS__)
#define QLT_EACH_12(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_11(ns, p, __VA_ARGS__)
#define QLT_EACH_13(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_12(ns, p, __VA_ARGS__)
#define QLT_EACH_14(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_13(ns, p, __VA_ARGS__)
#define QLT_EACH_15(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_14(ns, p, __VA_ARGS__)
#define QLT_EACH_16(ns, p, e, ...) QLT_ENTRY(ns, p, e) QLT_EACH_15(ns, p, __VA_ARGS__)

// An entry pastes onto QLT_KIND_ to become "emitter, suffix, function"; an
// unknown suffix does not compile.
#define QLT_ENTRY(ns, p, e) QLT_ENTRY_(ns, p, QLT_KIND_##e)
#define QLT_ENTRY_(ns, p, kind) QLT_ENTRY__(ns, p, kind)
#define QLT_ENTRY__(ns, p, emit, suffix, ...) emit(ns, p, suffix, __VA_ARGS__)

#define QLT_KIND_PreMode(fn) QLT_HANDLER, PreMode, fn
#define QLT_KIND_PostMode(fn) QLT_HANDLER, PostMode, fn
#define QLT_KIND_OnLButtonDown(fn) QLT_HANDLER, OnLButtonDown, fn
#define QLT_KIND_OnLButtonUp(fn) QLT_HANDLER, OnLButtonUp, fn
#define QLT_KIND_OnMouseMove(fn) QLT_HANDLER, OnMouseMove, fn
#define QLT_KIND_OnMouseMoveLBD(fn) QLT_HANDLER, OnMouseMoveLBD, fn
#define QLT_KIND_OnMouseMoveRBD(fn) QLT_HANDLER, OnMouseMoveRBD, fn
#define QLT_KIND_OnRButtonDown(fn) QLT_HANDLER, OnRButtonDown, fn
#define QLT_KIND_OnRButtonUp(fn) QLT_HANDLER, OnRButtonUp, fn
#define QLT_KIND_OnKey(fn) QLT_HANDLER, OnKey, fn
#define QLT_KIND_OnHelp(fn) QLT_HANDLER, OnHelp, fn
#define QLT_KIND_OnLoad(fn) QLT_HANDLER, OnLoad, fn
#define QLT_KIND_Unload(fn) QLT_HANDLER, Unload, fn
#define QLT_KIND_Activate(fn) QLT_HANDLER, Activate, fn
#define QLT_KIND_Deactivate(fn) QLT_HANDLER, Deactivate, fn
#define QLT_KIND_Pre(fn) QLT_HANDLER, Pre, fn
#define QLT_KIND_Post(fn) QLT_HANDLER, Post, fn
#define QLT_KIND_OnPreMode(fn) QLT_HANDLER, OnPreMode, fn    // toolbar buttons' own names
#define QLT_KIND_OnPostMode(fn) QLT_HANDLER, OnPostMode, fn  // toolbar buttons' own names
#define QLT_KIND_Edit(suffix, fn, levels, undo) QLT_EDIT, suffix, fn, levels, undo
#define QLT_KIND_Press(suffix, prelude, fn, levels, undo) QLT_PRESS, suffix, prelude, fn, levels, undo
#define QLT_KIND_Cursors QLT_ROW_CURSORS, CustomCursors, ~
#define QLT_KIND_CustomCursors(fn) QLT_CUSTOM_CURSORS, CustomCursors, fn
#define QLT_KIND_Help QLT_ROW_HELP, OnHelp, ~
#define QLT_KIND_ QLT_NOTHING, ~, ~  // a row without entries

#define QLT_NOTHING(ns, p, suffix, fn)

#define QLT_HANDLER(ns, p, suffix, fn) \
    QL_EXPORT DWORD p##suffix(tProcParams* params) { return ns::fn(params); }
#define QLT_EDIT(ns, p, suffix, fn, levels, undo)             \
    QL_EXPORT DWORD p##suffix(tProcParams* params) {          \
        using namespace ns;                                   \
        return toolcommon::RunEdit(params, levels, undo, fn); \
    }
#define QLT_PRESS(ns, p, suffix, prelude, fn, levels, undo)             \
    QL_EXPORT DWORD p##suffix(tProcParams* params) {                    \
        using namespace ns;                                             \
        return toolcommon::RunPress(params, prelude, levels, undo, fn); \
    }
#define QLT_ROW_CURSORS(ns, p, suffix, fn)                                    \
    QL_EXPORT DWORD p##suffix(qlmProcsSet* set) {                             \
        return toolcommon::FillProcCursors(ns::kProcTable, ns::proc::p, set); \
    }
#define QLT_CUSTOM_CURSORS(ns, p, suffix, fn) \
    QL_EXPORT DWORD p##suffix(qlmProcsSet* set) { return ns::fn(set); }
#define QLT_ROW_HELP(ns, p, suffix, fn) \
    QL_EXPORT DWORD p##suffix(tProcParams*) { return toolcommon::ShowProcHelp(ns::kProcTable, ns::proc::p); }
