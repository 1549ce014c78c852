// Placing a procedure as a toolbar or a float bar that the plug-in builds.
#include "core/loader/proc_loader.h"
#include "core/startup/debug_log.h"
#include "dravel/names.h"
#include "platform/module.h"
#include "platform/prompt.h"

using qlm::CProcedureLoader;

// Lets the plug-in build toolbar j and hands it to toolBars_. The name is optional here: it serves
// only to find the OnLoad entry, which runs before the bar is built, and is not passed on with the
// bar.
void CProcedureLoader::PlaceToolBar(tPlacing& p, DWORD j) {
    const tExports& e = p.exports;
    const std::string path = p.record.path ? p.record.path : "";
    if (!e.onLoadToolBar) {
        platform::appMessageBox((kNoOnLoadToolBarText + path).c_str());
        return;
    }
    PluginLog("\n   Loading toolbar...");
    tProcParams& params = services_.Params();
    const std::string name = Text(e.procName, j).value_or("");
    if (!name.empty())
        if (tProcedure onLoad = Entry(p.record, GetValidProcName(name), ql_suffix::OnLoad)) onLoad(&params);

    // The plug-in reports the new bar only through this pointer. If it is still null after the
    // call, nothing is registered and keepsCode stays as it was.
    QToolBar* bar = nullptr;
    QWidget* frame = services_.bars ? services_.bars->FrameWidget() : nullptr;
    e.onLoadToolBar(j, &bar, frame, platform::programModule(), p.record.module);
    if (!bar) {
        PluginLog("-failed to create toolabar");
        return;
    }
    PluginLog("Loaded. Adding...");
    const std::string comment = Text(e.procComment, j).value_or("");
    // The default folder applies when the export is missing or answers NULL; an empty answer is
    // passed on as it is.
    const std::string folder = Text(e.menuFolder, j).value_or(kDefaultToolBarFolder);
    toolBars_.AddToolBar(bar, comment.c_str(), folder.c_str(), 0);
    PluginLog("Added.");
    p.keepsCode = true;
}

// Unlike PlaceToolBar this needs the name export, because the float bar registry looks up the
// bar's entries and hooks by that name.
void CProcedureLoader::PlaceFloatBar(tPlacing& p, DWORD j) {
    const tExports& e = p.exports;
    if (!e.onLoadFloatBar || !e.procName) {
        platform::appMessageBox((kNoOnLoadFloatBarText + std::string(p.record.path ? p.record.path : "")).c_str());
        return;
    }
    tProcParams& params = services_.Params();
    const std::string name = Text(e.procName, j).value_or("");
    if (tProcedure onLoad = Entry(p.record, GetValidProcName(name), ql_suffix::OnLoad)) onLoad(&params);
    PluginLog("\n   Loading floatbar...");

    QWidget* bar = nullptr;
    // Without a bar host the plug-in is called with a NULL frame.
    QWidget* frame = services_.bars ? services_.bars->FrameWidget() : nullptr;
    e.onLoadFloatBar(j, &bar, frame, p.record.module, p.record.module);
    if (!bar) return;
    const std::string comment = Text(e.procComment, j).value_or("");
    const std::string folder = Text(e.menuFolder, j).value_or(kDefaultFloatBarFolder);
    floatBars_.AddFloatBar(bar, name.c_str(), comment.c_str(), folder.c_str(), p.record.module, 0);
    PluginLog("Passed.");
    p.keepsCode = true;
}
