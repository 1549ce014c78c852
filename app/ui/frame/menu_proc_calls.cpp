#include "ui/frame/menu_proc_calls.h"

#include <QAction>

#include "core/plugins/plugin_manager.h"
#include "core/scene/scene.h"
#include "core/startup/debug_log.h"
#include "dravel/state.h"
#include "sdk/plugin.h"
#include "sdk/procsset.h"
#include "sdk/results.h"

using qlm::CPluginUse;

namespace qlm {

DWORD CallMenuEntry(CPluginManager* plugins, const tMenuProc& proc, tProcedure stored, const char* suffix,
                    tProcParams& params) {
    if (!stored) return 0;  // the plug-in has no such entry
    sPlugin* record = (plugins && proc.plugin >= 0) ? plugins->Plugin(proc.plugin) : nullptr;
    if (!record) return stored(&params);
    // Every plug-in is preloaded around the call and finds its module in
    // pluginInstance; a dynamic one is loaded for the call and unloaded
    // after it, so its entry is looked up again in the module loaded now.
    CPluginUse use(*record, &params);
    if (!use.Loaded()) return 0;
    const tProcedure entry = record->dynamic ? use.Proc<tProcedure>((proc.name + suffix).c_str()) : stored;
    return entry ? entry(&params) : 0;
}

void FillMenuCallParams(CScene& scene, tProcParams& params, POINT& mouse) {
    mouse = {0, 0};
    params.dc = nullptr;
    params.objectSet = scene.Objects();
    params.splines = scene.Splines();
    params.undoStack = scene.UndoStack();
    params.keyFlags = nullptr;
    params.mousePoint = &mouse;
    params.cursorPoint = &scene.cursorPoint;
    params.previousPoint = &scene.previousPoint;
    params.pressPoint = &scene.pressPoint;
    params.dragValue1 = &scene.dragValue1;
    params.dragValue2 = &scene.dragValue2;
    params.view = nullptr;
}

DWORD RunMenuProc(CPluginManager* plugins, const tMenuProc& proc, QAction* action, tProcParams& params) {
    if (proc.itemType == MI_CHECK) {
        // The check mark goes with the command: Qt's own toggle of the
        // triggered item was taken back.
        const bool checked = !(action && action->isChecked());
        if (action) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
        return checked ? CallMenuEntry(plugins, proc, proc.activate, ql_suffix::Activate, params)
                       : CallMenuEntry(plugins, proc, proc.deactivate, ql_suffix::Deactivate, params);
    }
    return CallMenuEntry(plugins, proc, proc.activate, ql_suffix::Activate, params);
}

void FinishMenuProc(CScene& scene, DWORD r, const std::function<void()>& repaintBars) {
    scene.NotifyChanged();
    if ((r & PR_UPDATE_MASK) && CurrentState.IsMode(MODE_UPDATE_DURING_ACTION)) scene.UpdateScene(r);
    if (repaintBars) {
        MainLog("...Passed");
        // The bars show what the procedure changed before the result is
        // applied.
        repaintBars();
    }
    scene.Commit(r);
    if (!repaintBars) MainLog("...Passed");
}

}  // namespace qlm
