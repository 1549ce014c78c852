/*
 * Walks the tool plug-ins and gives each procedure they announce its place in the program.
 * LoadPluginProcs calls LoadPlugin, which looks up the exports and then has PlaceProcedure pick a
 * placing method for each index and try resident registration. One tPlacing carries the record,
 * exports, last place type and keepsCode through these calls. Toolbox buttons, bars and resident
 * procedures set keepsCode, and LoadPlugin reads it after the last procedure to decide whether a
 * dynamic plug-in must stay loaded.
 */
#include "core/loader/proc_loader.h"

#include "core/scene/scene.h"
#include "core/startup/debug_log.h"
#include "dravel/names.h"
#include "platform/prompt.h"

using qlm::CPluginUse;
using qlm::CProcedureLoader;

// Copies the answer at once. A NULL answer and an empty one stay distinct, so a caller's value_or
// replaces only the first.
std::optional<std::string> CProcedureLoader::Text(tIndexTextProc proc, DWORD j) {
    const char* text = proc ? proc(j) : nullptr;
    if (!text) return std::nullopt;
    return std::string(text);
}

tProcedure CProcedureLoader::Entry(const sPlugin& record, const std::string& prefix, const char* suffix) const {
    return reinterpret_cast<tProcedure>(record.GetProc((prefix + suffix).c_str()));
}

void CProcedureLoader::LoadPluginProcs() {
    PluginLog("\nLoading plugins:");
    if (services_.scene) services_.scene->Tools().SetOwnerCount(OWNER_SLOTS);
    if (!services_.menus || !services_.mainMenu || !services_.toolbox) {
        platform::appMessageBox(kNoMenuOrToolboxText);
        return;
    }
    // The index passed on is the position among all plug-ins, not among the tool plug-ins, because
    // menu records store it to find their plug-in again.
    if (CPluginManager* plugins = services_.plugins)
        for (int i = 0; i < plugins->Count(); ++i)
            if (plugins->Plugin(i)->supports & SUP_TOOLS) LoadPlugin(*plugins->Plugin(i), i);
    PluginLog("\nPlugins loaded successfully!\n=========================================");
    services_.toolbox->Refresh();
}

void CProcedureLoader::LoadPlugin(sPlugin& record, int index) {
    // Declared first so that it lives through all the calls into the plug-in below.
    CPluginUse use(record, &services_.Params());
    if (!use.Loaded()) return;
    tPlacing p{record, index, {}};
    tExports& e = p.exports;
    e.procsAmount = use.Proc<tIndexWordProc>(ql_export::GetProcsAmount);
    e.placeType = use.Proc<tIndexWordProc>(ql_export::PlaceType);
    e.buttonPressType = use.Proc<tIndexWordProc>(ql_export::ButtonPressType);
    e.menuItemType = use.Proc<tIndexWordProc>(ql_export::MenuItemType);
    e.procName = use.Proc<tIndexTextProc>(ql_export::GetProcName);
    e.menuFolder = use.Proc<tIndexTextProc>(ql_export::GetMenuFolder);
    e.procComment = use.Proc<tIndexTextProc>(ql_export::GetProcComment);
    e.onLoadToolBar = use.Proc<tOnLoadToolBarProc>(ql_export::OnLoadToolBar);
    e.onLoadFloatBar = use.Proc<tOnLoadFloatBarProc>(ql_export::OnLoadFloatBar);
    if (!e.procsAmount) return;

    // An answer of 100000 is cut to 65536, so procedures 0 to 65535 are placed.
    DWORD count = e.procsAmount(0);
    if (count > kProcedureLimit) count = kProcedureLimit;
    PluginLog(std::string("\n Plug: ") + (record.path ? record.path : ""));
    for (DWORD j = 0; j < count; ++j) PlaceProcedure(p, j);

    if (p.keepsCode && record.dynamic) {
        // Handler sets, bars and resident procedures point into the plug-in:
        // it stays loaded from now on.
        record.dynamic = 0;
        record.uses = 0;
    }
}

void CProcedureLoader::PlaceProcedure(tPlacing& p, DWORD j) {
    // Without the export the place keeps its initial 0. The switch compares the whole value, while
    // RegisterResident tests only its resident bits.
    if (p.exports.placeType) p.place = p.exports.placeType(j);
    switch (p.place) {
        case PT_TOOLBOX: PlaceToolboxButton(p, j); break;
        case PT_MAINMENU: PlaceMenuItem(p, j, false); break;
        case PT_POPUPMENU: PlaceMenuItem(p, j, true); break;
        case PT_TOOLBAR: PlaceToolBar(p, j); break;
        case PT_FLOATBAR: PlaceFloatBar(p, j); break;
        default: break;
    }
    RegisterResident(p, j);
}

void CProcedureLoader::RegisterResident(tPlacing& p, DWORD j) {
    const DWORD mask = p.place & PT_MASK_RESIDENT;
    if (!mask || !p.exports.procName) return;
    const std::string prefix = GetValidProcName(Text(p.exports.procName, j).value_or(""));
    PluginLog("\n   Proc: " + prefix + " is residental.");
    const tProcedure pre = Entry(p.record, prefix, ql_suffix::Pre);
    const tProcedure post = Entry(p.record, prefix, ql_suffix::Post);
    const tProcedure onAdd = Entry(p.record, prefix, ql_suffix::OnAdd);
    // One entry is enough; with none, no list record is made and keepsCode is left alone.
    if (!pre && !post && !onAdd) return;
    tProcParams& params = services_.Params();
    // The lists in the parameters are used only when there is no scene.
    CProcsListSet* lists = services_.scene ? services_.scene->Lists() : params.procLists;
    if (!lists) return;
    lists->AddProc(mask, prefix.c_str(), pre, post, onAdd, onAdd, &params, p.record.module);
    p.keepsCode = true;
}
