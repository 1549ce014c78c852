/*
 * Turns a tool's name prefix into a filled handler set by looking up one export per slot. The
 * order matters: the handlers are bound first, then the plug-in's cursor export may edit the whole
 * set, then empty cursors get the arrow, and last the undo slots are chosen by which button
 * handlers are present.
 */
#include "core/loader/handler_set.h"

#include "core/scene/tool_activation.h"
#include "platform/module.h"
#include "sdk/plugin.h"

namespace {

// Holds the prefix by reference, so a binder must not outlive the string given to BindHandlerSet.
struct tBinder {
    QLModule module;
    const std::string& prefix;

    template <typename F>
    F Get(const char* suffix) const {
        return platform::moduleExportAs<F>(module, (prefix + suffix).c_str());
    }
    tProcedure operator()(const char* suffix) const { return Get<tProcedure>(suffix); }
};

}  // namespace

qlmProcsSet BindHandlerSet(QLModule module, const std::string& prefix, QLCursor arrow) {
    qlmProcsSet set{};
    set.leftModule = set.rightModule = module;
    // Leaves before any lookup, so the cursors do not get the arrow either.
    if (!module) return set;
    const tBinder bind{module, prefix};
    set.onLButtonDown = bind(ql_suffix::OnLButtonDown);
    set.onLButtonUp = bind(ql_suffix::OnLButtonUp);
    set.onMouseMove = bind(ql_suffix::OnMouseMove);
    set.onMouseMoveLBD = bind(ql_suffix::OnMouseMoveLBD);
    set.onMouseMoveRBD = bind(ql_suffix::OnMouseMoveRBD);
    set.onRButtonDown = bind(ql_suffix::OnRButtonDown);
    set.onRButtonUp = bind(ql_suffix::OnRButtonUp);
    set.preMode = bind(ql_suffix::PreMode);
    set.postMode = bind(ql_suffix::PostMode);
    set.onKey = bind(ql_suffix::OnKey);
    set.onHelp = bind(ql_suffix::OnHelp);
    set.rbdUndo = bind("RBDUndo");
    set.rbdUndoRelease = bind("RBDUndoRelease");
    set.rbdCreateRedo = bind("RBDCreateRedo");

    if (auto cursors = bind.Get<tCustomCursorsProc>(ql_suffix::CustomCursors)) cursors(&set);
    for (QLCursor* c :
         {&set.cursorIdle, &set.cursorIdleShift, &set.cursorIdleCtrl, &set.cursorLeft, &set.cursorLeftShift,
          &set.cursorLeftCtrl, &set.cursorRight, &set.cursorRightShift, &set.cursorRightCtrl})
        if (!*c) *c = arrow;

    if (HasLeftHandlers(set)) {
        set.undo = bind(ql_suffix::Undo);
        set.undoRelease = bind(ql_suffix::UndoRelease);
        set.createRedo = bind(ql_suffix::CreateRedo);
    }
    // With PenUndo and PenRBDUndo both exported, rbdUndo ends as PenUndo when there is a
    // right-button handler and as PenRBDUndo otherwise.
    if (HasRightHandlers(set)) {
        set.rbdUndo = bind(ql_suffix::Undo);
        set.rbdUndoRelease = bind(ql_suffix::UndoRelease);
        set.rbdCreateRedo = bind(ql_suffix::CreateRedo);
    }
    return set;
}
