/*
 * Runs an editing tool inside its gate and undo step. RunPress reads the event, runs the prelude,
 * checks the levels, records the step, calls the tool and then keeps, drops or undoes the step by
 * the tool's report. RunEdit is the same path without a prelude.
 */
#include "common/tool_edit.h"

#include "dravel/state.h"
#include "dravel/undo.h"

namespace toolcommon {

namespace {

bool AtSplineLevel(int level) { return level == LV_SPLINES || level == LV_SPLINE_VERTICES; }

bool Records(const tEditUndo& undo, const tProcParams* params) {
    if (!undo.name && !undo.nameAt) return false;
    if (undo.withDepth && CurrentState.undoDepth <= 0) return false;
    return params && params->undoStack;
}

}  // namespace

sBackupType EditUndoType(const tEditUndo& undo, const tToolEvent& ev) {
    // The first match wins, and a type left at 0 falls through: at object level without
    // `atObjects`, extended mode is still considered.
    if (AtSplineLevel(ev.level) && undo.atSplines) return undo.atSplines;
    if (ev.level == LV_OBJECTS && undo.atObjects) return undo.atObjects;
    if (undo.extended && CurrentState.IsExtendedMode()) return undo.extended;
    return undo.type;
}

const char* EditUndoName(const tEditUndo& undo, int level) { return undo.nameAt ? undo.nameAt(level) : undo.name; }

DWORD RunEdit(tProcParams* params, const tEditLevels& levels, const tEditUndo& undo, tEditTool tool) {
    return RunPress(params, nullptr, levels, undo, tool);
}

DWORD RunPress(tProcParams* params, tEditPrelude prelude, const tEditLevels& levels, const tEditUndo& undo,
               tEditTool tool) {
    const tToolEvent ev = ReadToolEvent(params);
    if (!ev.ok) return 0;
    if (prelude) prelude(ev);
    if (!levels.Accept(ev)) return 0;
    // Decided once, before the tool runs, so that the cleanup below touches the stack only if this
    // call recorded a step.
    const bool recorded = Records(undo, params);
    if (recorded) Backup(EditUndoType(undo, ev), EditUndoName(undo, ev.level), undo.flag, params);
    const tEditResult r = tool(ev);
    // The step just recorded is the top one: a tool that reports no change
    // puts no step of its own on the stack.
    if (recorded && r.withdraw) {
        // Tested before `changed`, which Withdrawn also leaves false; merely releasing the block
        // would keep the tool's changes.
        params->undoStack->PerformUndo(params);
        params->undoStack->Add(nullptr, nullptr, nullptr, nullptr, nullptr);
    } else if (recorded && !r.changed) {
        params->undoStack->ReleaseTopBlock();
    }
    return r.result;
}

}  // namespace toolcommon
