/*
 * Keeps two parallel lists, the bar records and the windows that back them, and routes clicks and
 * menu commands to them. AddToolBar appends to both lists under one index, which the click handler
 * captures, so entries are dropped only all together in RemoveAll. A click enters ClickToolButton
 * from that handler or from OnCustomButton, and from there runs a tool's procedures or activates
 * it in the scene. Toolbar numbers and owner ids come from counters shared through the services.
 */
#include "core/loader/toolbar_set.h"

#include "core/loader/tooltip_parts.h"
#include "core/scene/scene.h"
#include "dravel/names.h"

namespace {

// An id in the tool range is not enough: the handlers pointer must be set too, so callers may
// dereference it once this returns true.
bool IsToolButton(const tToolButton& b) {
    return b.id >= TOOL_BUTTON_FIRST_ID && b.id <= TOOL_BUTTON_LAST_ID && b.handlers;
}

bool IsOwner(const tOwnerList& owners, intptr_t id) {
    // A count above OWNER_SLOTS is capped, so the scan ends at the last slot.
    const int count = owners.count < OWNER_SLOTS ? owners.count : OWNER_SLOTS;
    for (int i = 0; i < count; ++i)
        if (owners.owners[i] == id) return true;
    return false;
}

}  // namespace

CToolBarSet::~CToolBarSet() { RemoveAll(); }

ToolBars* CToolBarSet::Bar(int index) {
    return index >= 0 && index < Count() ? &records_[static_cast<size_t>(index)] : nullptr;
}

ToolBars* CToolBarSet::FindByCommand(int id) {
    // Compares menuIndex, not the position in records_: the two differ once the shared counter has
    // run ahead of this list, for instance after RemoveAll.
    for (ToolBars& r : records_)
        if (TOOLBAR_COMMAND_FIRST + r.menuIndex == id) return &r;
    return nullptr;
}

int CToolBarSet::AddToolBar(QToolBar* toolbar, const char* comment, const char* folder, int notOwned) {
    std::unique_ptr<IToolBarWindow> window =
        (toolbar && services_.bars) ? services_.bars->AdoptToolBar(toolbar) : nullptr;
    // Leaves before any counter, menu or list is touched, so a refused bar uses up no toolbar
    // number.
    if (!window) return -1;
    CLanguageTable& language = services_.Language();
    tPluginCounters& counts = services_.Counts();

    ToolBars record;
    record.toolbar = toolbar;
    record.window = window.get();
    // Taken before SetText below replaces the window text, because the untranslated name is what
    // the later translation calls are given.
    CopyName(record.name, sizeof record.name, window->Text());
    window->SetText(language.TranslateMenuPath(GetNameString(record.name), record.name));
    record.menuIndex = counts.toolbars;
    record.notOwned = notOwned;

    const std::string folderText = folder ? folder : "";
    const std::string path = language.TranslateMenuPath(GetValidFolderName(folderText), folderText);
    // Only the first 100 bars have a command the frame dispatches.
    if (record.menuIndex < TOOLBAR_COMMAND_COUNT)
        if (tMenuHandle menu = services_.MainMenuBranch(path))
            services_.menus->AppendItem(menu, TOOLBAR_COMMAND_FIRST + record.menuIndex,
                                        language.TranslateName(record.name), true);
    // Counted even when no menu item was added, so later bars still get distinct numbers.
    ++counts.toolbars;

    const std::vector<std::string> parts = SplitTooltipParts(comment ? comment : "");
    // Advances on tool buttons only; separators and other buttons use up no part of the comment.
    size_t tip = 0;
    const int buttons = window->ButtonCount();
    for (int i = 0; i < buttons; ++i) {
        const tToolButton button = window->Button(i);
        if (!IsToolButton(button)) continue;
        // The pre-increment makes ids unique across all bars sharing the counter: with procIds at
        // 7 the next tool button gets 8. ReleaseOtherToolButtons later matches on this id.
        button.handlers->ownerId = ++counts.procIds;
        window->SetButtonTip(i, language.TranslateText(record.name, TooltipPart(parts, tip++).c_str()));
    }

    // Count before the push is the position the record is about to take, so the handler's captured
    // index and the returned one agree.
    const int index = Count();
    window->SetClickHandler([this, index](int button) { ClickToolButton(index, button); });
    records_.push_back(record);
    windows_.push_back(std::move(window));
    return index;
}

void CToolBarSet::RemoveAll() {
    for (size_t i = 0; i < records_.size(); ++i) {
        std::unique_ptr<IToolBarWindow>& window = windows_[i];
        // A window that is already gone is not asked for buttons or destroyed; its entry just
        // leaves with the lists.
        if (!window->Exists()) continue;
        // Cut first, so that no click can reach a handler set deleted below or this object after
        // its destruction.
        window->SetClickHandler(nullptr);
        const int buttons = window->ButtonCount();
        for (int b = 0; b < buttons; ++b) {
            const tToolButton button = window->Button(b);
            if (IsToolButton(button)) delete button.handlers;
        }
        // For a bar added with notOwned set the window survives; only its handler sets are
        // deleted.
        if (!records_[i].notOwned) window->Destroy();
    }
    windows_.clear();
    records_.clear();
}

void CToolBarSet::EachToolButton(const std::function<void(ToolBars&, int, qlmProcsSet&)>& fn) {
    for (ToolBars& r : records_) {
        if (!r.window->Exists()) continue;
        const int buttons = r.window->ButtonCount();
        for (int b = 0; b < buttons; ++b) {
            // The button is a copy but its handlers pointer is not, so fn works on the live set.
            const tToolButton button = r.window->Button(b);
            if (IsToolButton(button)) fn(r, b, *button.handlers);
        }
    }
}

void CToolBarSet::ReleaseToolButtons() {
    EachToolButton([](ToolBars& r, int b, qlmProcsSet& set) {
        if (HasInputHandlers(set)) r.window->SetButtonChecked(b, false);
    });
}

void CToolBarSet::ReleaseOtherToolButtons(const tOwnerList& owners) {
    EachToolButton([&owners](ToolBars& r, int b, qlmProcsSet& set) {
        // Buttons without input handlers keep their state, whoever owns the slots.
        if (HasInputHandlers(set) && !IsOwner(owners, set.ownerId)) r.window->SetButtonChecked(b, false);
    });
}

int CToolBarSet::OnCustomButton(POINT screen, int id) {
    for (int bar = 0; bar < Count(); ++bar) {
        IToolBarWindow& window = *records_[static_cast<size_t>(bar)].window;
        if (!window.Exists()) continue;
        const int buttons = window.ButtonCount();
        for (int b = 0; b < buttons; ++b) {
            const tToolButton button = window.Button(b);
            // Several buttons may share one command id, so the screen point decides which of them
            // was clicked.
            if (button.id == id && IsToolButton(button) && window.ButtonContains(b, screen))
                return ClickToolButton(bar, b);
        }
    }
    return 0;
}

int CToolBarSet::ClickToolButton(int bar, int button) {
    ToolBars* record = Bar(bar);
    if (!record || !record->window->Exists() || button < 0 || button >= record->window->ButtonCount()) return 0;
    IToolBarWindow& window = *record->window;
    const tToolButton tool = window.Button(button);
    if (!IsToolButton(tool)) return 0;
    // The set may go with the toolbar while its procedures run: work on a copy.
    qlmProcsSet copy = *tool.handlers;
    tProcParams& params = services_.Params();
    CScene* scene = services_.scene;

    // The click has already flipped the state: unchecked here means the tool was on and is being
    // switched off. Its postMode runs before its slots are released.
    if (!window.IsButtonChecked(button)) {
        window.SetButtonChecked(button, false);
        if (copy.postMode) {
            const DWORD r = copy.postMode(&params);
            if (scene) scene->ApplyResultFlags(r);
        }
        if (scene) scene->Tools().ReleaseProcSlots(copy.ownerId, copy.alternate);
        return 1;
    }

    const bool hasHandlers = HasInputHandlers(copy) != 0;
    if (!hasHandlers) copy.postMode = nullptr;  // activation runs only its PreMode
    const QLModule saved = params.pluginInstance;
    // The activated procedures see their own module as pluginInstance; the saved value goes back
    // before returning.
    params.pluginInstance = copy.leftModule;
    if (scene) scene->Tools().ActivateProc(&copy);
    // After the activation, so that the buttons of the tools it replaced come
    // up as well.
    if (hasHandlers && scene) ReleaseOtherToolButtons(scene->Tools().Owners());
    // The pass above also clears this button when its ownerId is not among the new owners, so the
    // check is set last.
    window.SetButtonChecked(button, true);
    if (services_.toolbox && scene) {
        services_.toolbox->HighlightActive(scene->Tools().Owners());
        services_.toolbox->Refresh();
    }
    params.pluginInstance = saved;
    return 1;
}

void CToolBarSet::ShowBar(int index, bool shown) {
    ToolBars* record = Bar(index);
    if (!record || !record->window->Exists()) return;
    record->visible = shown ? 1 : 0;
    record->window->Show(shown);
    SetMenuCheck(services_, TOOLBAR_COMMAND_FIRST + record->menuIndex, shown);
}

int CToolBarSet::OnBarCommand(int id) {
    const int k = id - TOOLBAR_COMMAND_FIRST;
    // Tests the number against the shared counter before searching. Command 3229 gives k = 5,
    // which needs at least six toolbars counted so far.
    if (k < 0 || k >= TOOLBAR_COMMAND_COUNT || k >= services_.Counts().toolbars) return 0;
    ToolBars* record = FindByCommand(id);
    if (!record || !record->window->Exists()) return 0;
    // ShowBar takes a position, which pointer subtraction recovers from the record found.
    ShowBar(static_cast<int>(record - records_.data()), !record->visible);
    return 1;
}
