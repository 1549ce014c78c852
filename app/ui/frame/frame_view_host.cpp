/*
 * Answers the editing views' questions about the frame and handles the plug-ins' pop-up items.
 * Simple queries go straight to the frame or its document, with null or 0 as the answer while no
 * document is set. The pop-up path has two steps: PreparePopupItems sets the item states before
 * the menu opens, and RunPopupItem runs the chosen item. Both use the shared parameter block of
 * the frame's services and lend it a local state word through keyFlags.
 */
#include "ui/frame/frame_view_host.h"

#include <QAction>
#include <QMenu>

#include "core/document/document.h"
#include "core/language/language_table.h"
#include "core/plugins/plugin_manager.h"
#include "core/startup/debug_log.h"
#include "dravel/state.h"
#include "sdk/levels.h"
#include "sdk/plugin.h"
#include "sdk/results.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/menu_proc_calls.h"
#include "ui/view/qlm_view.h"

using qlm::CFrameViewHost;
using qlm::CMenuProcTable;
using qlm::CQtMenuHost;

namespace {

constexpr const char* kPopupBranch = "Pop-up Menu";

// Null when the menu holds no item with that command id; both callers allow for it.
QAction* ItemAction(QMenu* menu, int command) {
    for (QAction* action : menu->actions())
        if (CQtMenuHost::CommandId(action) == command) return action;
    return nullptr;
}

}  // namespace

CScene* CFrameViewHost::Scene() {
    CQlmDoc* document = frame_.Document();
    return document ? &document->Scene() : nullptr;
}

int CFrameViewHost::EditorWord() {
    CQlmDoc* document = frame_.Document();
    return document ? document->EditorWord() : 0;
}

bool CFrameViewHost::FrameReady() { return frame_.Shown(); }

void CFrameViewHost::RedrawViews() { frame_.RedrawViews(); }

void CFrameViewHost::ActivateView(CQLMView* view) { frame_.ActivateView(view, true); }

// Valid indexes are 0 to 3, matching SplitViewCount; -1 or 4 gives null without asking the frame.
CQLMView* CFrameViewHost::SplitView(int index) { return index >= 0 && index < 4 ? frame_.View(index) : nullptr; }

void CFrameViewHost::SetStatusText(const char* text) { frame_.SetPaneText(0, text); }

std::string CFrameViewHost::TranslatePopupText(const char* text) {
    CLanguageTable* language = parts_.services.language;
    return language ? language->Translate(kPopupBranch, text, text) : std::string(text);
}

QMenu* CFrameViewHost::PopupMenu() { return parts_.menus.PopupMenu(); }

// Every plug-in item asks its "OnLoad" entry for its state before the menu
// opens (enabled, checked); without one the item is enabled.
void CFrameViewHost::PreparePopupItems(CQLMView&, QMenu* menu) {
    if (!menu) return;
    CMenuProcTable& table = parts_.popupProcs;
    tProcParams& params = parts_.services.Params();
    for (int k = 0; k < table.Count(); ++k) {
        // Command ids run on without gaps: with a first command of 100, k = 2 looks up 102.
        const int command = table.FirstCommand() + k;
        tMenuProc* proc = table.Find(command);
        QAction* action = ItemAction(menu, command);
        if (!proc || !action) continue;
        DWORD state = action->isChecked() ? PR_MENU_CHECKED : 0;
        params.keyFlags = reinterpret_cast<int*>(&state);
        const DWORD r =
            proc->onLoad ? qlm::CallMenuEntry(parts_.services.plugins, *proc, proc->onLoad, ql_suffix::OnLoad, params)
                         : PR_MENU_ENABLED;
        // The state word is a local, so the shared block must drop its address before the word
        // goes out of scope.
        params.keyFlags = nullptr;
        action->setEnabled((r & PR_MENU_ENABLED) != 0);
        // A command item the plug-in reports checked shows its mark too.
        if (r & PR_MENU_CHECKED) action->setCheckable(true);
        action->setChecked((r & PR_MENU_CHECKED) != 0);
    }
}

void CFrameViewHost::RunPopupItem(CQLMView&, int command) {
    tMenuProc* proc = parts_.popupProcs.Find(command);
    CScene* scene = Scene();
    if (!proc || !scene) return;  // beyond the registered items
    MainLog("\n Popup-Menu Item command");
    QMenu* popup = parts_.menus.PopupMenu();
    QAction* action = popup ? ItemAction(popup, command) : nullptr;
    tProcParams& params = parts_.services.Params();
    // A command with no item in the menu is run as unchecked, with a state of 0.
    DWORD state = action && action->isChecked() ? PR_MENU_CHECKED : 0;
    params.keyFlags = reinterpret_cast<int*>(&state);
    const DWORD r = qlm::RunMenuProc(parts_.services.plugins, *proc, action, params);
    // Cleared before FinishMenuProc, which works from the returned flags and the scene alone.
    params.keyFlags = nullptr;
    qlm::FinishMenuProc(*scene, r);
}
