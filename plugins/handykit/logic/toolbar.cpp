/*
 * Builds the toolbar with its two selector buttons and remembers it, so that the selector can
 * later release a button by its command id. Loading prepares the easy cursors before the bar
 * exists, and each button gets a handler set looked up by name in the module.
 */
#include "handykit/logic/toolbar.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>
#include <string>

#include "common/load_error.h"
#include "common/tool_module.h"
#include "common/toolbar_build.h"
#include "dravel/plugin.h"
#include "handykit/logic/cursors.h"
#include "handykit/logic/selector.h"
#include "sdk/procsset.h"

namespace handykit {

namespace {

constexpr toolcommon::tToolProc kButtons[] = {HANDYKIT_TOOLS(QL_TOOL_ROW, handykit)};

// A QPointer turns null by itself when the toolbar is destroyed, so PopOutButton and KeptToolBar
// never see a dangling pointer.
QPointer<QToolBar>& Kept() {
    static QPointer<QToolBar> bar;
    return bar;
}

qlmProcsSet* MakeSet(int i, QLModule module) {
    auto* set = new qlmProcsSet{};
    set->alternate = 0;
    set->leftModule = set->rightModule = module;
    const std::string name = kButtons[i].prefix;
    set->preMode = toolcommon::FindHandler(module, name, "OnPreMode");
    set->postMode = toolcommon::FindHandler(module, name, "OnPostMode");
    return set;
}

}  // namespace

const char* ToolComment() {
    return "Rectangle easy selector. Hold Shift for additional and Ctrl for subtractional selection\n"
           "Circular easy selector. Hold Shift for additional and Ctrl for subtractional selection\n";
}

void RecordModule() { toolcommon::RecordToolModule(CursorResources(), CursorResourceCount()); }

DWORD LoadToolBar(DWORD, QToolBar** out, QWidget* frame, QLModule module) {
    // Forgotten first, so that a load that fails further down does not leave an earlier bar
    // remembered.
    Kept() = nullptr;
    // The box shows without a module or a frame even when there is nowhere
    // to hand a bar to.
    if (!module || !frame) {
        toolcommon::ShowNoResourcesBox(frame);
        return 0;
    }
    if (!out) return 0;
    LoadEasyCursors();
    QToolBar* bar = toolcommon::NewToolBar(frame, module, kToolbarTitle);
    if (!bar) return 0;
    for (int i = 0; i < 2; ++i)
        toolcommon::AddToolButton(bar, kButtons[i].name, TOOL_BUTTON_FIRST_ID + i, MakeSet(i, module));
    Kept() = bar;
    *out = bar;
    return 1;
}

void PopOutButton(int command) {
    QToolBar* bar = Kept().data();
    if (!bar) return;
    // Clearing the check emits toggled but not triggered, so a button wired to triggered does not
    // run as if it had been clicked.
    for (QAction* a : bar->actions())
        if (a->property(QL_BUTTON_ID).toInt() == command) a->setChecked(false);
}

QToolBar* KeptToolBar() { return Kept().data(); }

}  // namespace handykit
