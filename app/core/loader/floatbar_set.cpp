/*
 * Registers the float bars that are handed in, gives each a menu command and the entry points
 * found in its module, and runs those entries as bars are shown, hidden, hooked and released.
 * AddFloatBar fills two parallel lists, the records and the host windows they point to. ShowBar
 * and OnBarCommand both switch a bar through SetShown, whose visible flag decides whether
 * CallHooks reaches it. Records hands out a flat copy for plug-ins.
 */
#include "core/loader/floatbar_set.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dravel/names.h"
#include "platform/module.h"
#include "sdk/eventlists.h"
#include "sdk/procsset.h"

namespace {

// The export's name is the bar's valid procedure name followed by the suffix. A bar without a
// module gets NULL for every entry, and the callers test for that.
tProcedure Entry(QLModule module, const std::string& prefix, const char* suffix) {
    return module ? platform::moduleExportAs<tProcedure>(module, (prefix + suffix).c_str()) : nullptr;
}

}  // namespace

CFloatBarSet::~CFloatBarSet() { RemoveAll(); }

DialogBars* CFloatBarSet::Bar(int index) {
    return index >= 0 && index < Count() ? records_[static_cast<size_t>(index)].get() : nullptr;
}

DialogBars* CFloatBarSet::FindByCommand(int id) {
    // Searches by menuIndex because it need not equal the position: RemoveAll does not take the
    // counter back, so after three bars are released the next one can sit at position 0 with
    // menuIndex 3 and command 3027.
    for (auto& r : records_)
        if (FLOATBAR_COMMAND_FIRST + r->menuIndex == id) return r.get();
    return nullptr;
}

const qlmFloatBarRecord* CFloatBarSet::Records() {
    if (records_.empty()) return nullptr;
    // Room for every bar with a command, so that the array handed out
    // before stays where it is.
    if (published_.capacity() < size_t(FLOATBAR_COMMAND_COUNT)) published_.reserve(FLOATBAR_COMMAND_COUNT);
    // The array is a snapshot, refreshed only by the next call; a change to a record does not show
    // in it before then.
    published_.resize(records_.size());
    for (size_t i = 0; i < records_.size(); ++i) {
        const DialogBars& r = *records_[i];
        qlmFloatBarRecord& out = published_[i];
        out.bar = r.bar;
        out.hostWindow = r.window;
        out.module = r.module;
        out.visible = r.visible;
        out.menuIndex = r.menuIndex;
        std::memcpy(out.name, r.name, sizeof out.name);
        out.notOwned = r.notOwned;
        out.activate = r.activate;
        out.deactivate = r.deactivate;
        out.onUnloadFloatBar = r.onUnloadFloatBar;
        std::copy(std::begin(r.hooks), std::end(r.hooks), std::begin(out.hooks));
    }
    return published_.data();
}

int CFloatBarSet::AddFloatBar(QWidget* bar, const char* name, const char* comment, const char* folder, QLModule module,
                              int notOwned) {
    std::unique_ptr<IFloatBarWindow> window = (bar && services_.bars) ? services_.bars->AdoptFloatBar(bar) : nullptr;
    if (!window) return -1;
    CLanguageTable& language = services_.Language();
    tPluginCounters& counts = services_.Counts();
    const std::string prefix = GetValidProcName(name ? name : "");

    auto record = std::make_unique<DialogBars>();
    record->bar = bar;
    record->window = window.get();
    window->SetToolTip(comment ? comment : "");
    record->module = module;
    // Taken before the dialog is translated, because this name is also the key for the language
    // branch and the menu text.
    CopyName(record->name, sizeof record->name, window->Text());
    if (ITranslatableWindow* translatable = window->Translatable())
        language.TranslateDialog(*translatable, record->name);

    // The counter gives the command: the bar with index 2 gets 3026, and index 199 gets 3223, the
    // last before the toolbars' 3224. It goes up even for a bar that gets no menu item.
    record->menuIndex = counts.floatBarIds;
    record->notOwned = notOwned;
    const std::string folderText = folder ? folder : "";
    const std::string path = language.TranslateMenuPath(GetValidFolderName(folderText), folderText);
    // Only the first 200 bars have a command the frame dispatches; later ones
    // would take the toolbars' commands.
    if (record->menuIndex < FLOATBAR_COMMAND_COUNT)
        if (tMenuHandle menu = services_.MainMenuBranch(path))
            services_.menus->AppendItem(menu, FLOATBAR_COMMAND_FIRST + record->menuIndex,
                                        language.TranslateName(record->name), true);
    ++counts.floatBarIds;

    record->activate = Entry(module, prefix, ql_suffix::Activate);
    record->deactivate = Entry(module, prefix, ql_suffix::Deactivate);
    record->onUnloadFloatBar = Entry(module, prefix, ql_suffix::OnUnloadFloatBar);
    for (int h = 0; h < FLOATBAR_HOOK_COUNT; ++h)
        record->hooks[h] = Entry(module, prefix, kFloatBarHookOrder[h].suffix);

    // Both lists must grow together, since RemoveAll pairs them by index. The new bar's visible
    // flag is still 0, so its hooks stay silent until it is shown.
    records_.push_back(std::move(record));
    windows_.push_back(std::move(window));
    return Count() - 1;
}

void CFloatBarSet::RemoveAll() {
    tProcParams& params = services_.Params();
    // Taken out first: a bar registered by an entry that runs here stays for
    // the next release.
    std::vector<std::unique_ptr<DialogBars>> records = std::move(records_);
    std::vector<std::unique_ptr<IFloatBarWindow>> windows = std::move(windows_);
    records_.clear();
    windows_.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        DialogBars& record = *records[i];
        // Deactivate runs even for a hidden bar, and both entries run before the widget is
        // destroyed, so they can still use it. A bar that is not owned keeps its widget.
        if (record.deactivate) record.deactivate(&params);
        if (record.onUnloadFloatBar) record.onUnloadFloatBar(&params);
        if (!record.notOwned) windows[i]->Destroy();
    }
}

DWORD CFloatBarSet::CallHooks(DWORD bits, tProcParams* params) {
    if (!params) params = &services_.Params();
    const QLModule saved = params->pluginInstance;
    DWORD result = 0;
    // By index: a hook may register further bars while this runs.
    for (size_t i = 0; i < records_.size(); ++i) {
        // The record lives on the heap, so this pointer survives the list growing when a hook adds
        // a bar.
        DialogBars* bar = records_[i].get();
        if (!bar->visible) continue;
        // Each hook sees its own bar's module here; the caller's value is put back after the loop.
        params->pluginInstance = bar->module;
        for (int h = 0; h < FLOATBAR_HOOK_COUNT; ++h)
            if ((bits & kFloatBarHookOrder[h].mask) && bar->hooks[h]) result |= bar->hooks[h](params);
    }
    params->pluginInstance = saved;
    return result;
}

void CFloatBarSet::SetShown(DialogBars& record, bool shown) {
    tProcParams& params = services_.Params();
    // Set before the entries run, so hooks called from within activate already include this bar
    // and those called from within deactivate skip it.
    record.visible = shown ? 1 : 0;
    if (shown && record.activate) record.activate(&params);
    if (!shown && record.deactivate) record.deactivate(&params);
    record.window->Show(shown);
    SetMenuCheck(services_, FLOATBAR_COMMAND_FIRST + record.menuIndex, shown);
}

void CFloatBarSet::ShowBar(int index, bool shown) {
    DialogBars* record = Bar(index);
    // Acts only on a real change, so activate and deactivate are not repeated for a bar already in
    // that state; a bad index does nothing.
    if (record && (record->visible != 0) != shown) SetShown(*record, shown);
}

int CFloatBarSet::OnBarCommand(int id) {
    const int k = id - FLOATBAR_COMMAND_FIRST;
    // Returns 0 for ids outside 3024 to 3223 and for numbers not yet given out. A released bar's
    // id passes this test but finds no record below.
    if (k < 0 || k >= FLOATBAR_COMMAND_COUNT || k >= services_.Counts().floatBarIds) return 0;
    DialogBars* record = FindByCommand(id);
    if (!record) return 0;
    SetShown(*record, !record->visible);
    return 1;
}
