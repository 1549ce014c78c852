/*
 * Builds the snapping toolbar from the MAGNET_BUTTONS table, giving each button a handler set
 * whose procedures are looked up in the module by the button's prefix.
 */
#include "magnet/logic/toolbar.h"

#include <QToolBar>

#include "common/toolbar_build.h"
#include "magnet/logic/snap_state.h"
#include "sdk/procsset.h"

namespace magnet {

namespace {

constexpr toolcommon::tToolProc kButtons[] = {MAGNET_BUTTONS(QL_TOOL_ROW, magnet)};
// Ties the table to the count that bounds ButtonName and the loop in LoadToolBar.
static_assert(sizeof kButtons / sizeof kButtons[0] == kButtonCount);

// The new set is handed on to AddToolButton and is not freed here.
qlmProcsSet* MakeSet(int i, QLModule module) {
    auto* set = new qlmProcsSet{};
    set->leftModule = set->rightModule = module;
    set->preMode = toolcommon::FindHandler(module, kButtons[i].prefix, "OnPreMode");
    set->postMode = toolcommon::FindHandler(module, kButtons[i].prefix, "OnPostMode");
    return set;
}

}  // namespace

const char* ButtonName(int index) { return index >= 0 && index < kButtonCount ? kButtons[index].prefix : nullptr; }

const char* ButtonComment() {
    // The lines must stay in the order of kButtons, without one for the separator.
    return "Snapping to splines' vertices\n"
           "Toggle snapping to vertices\n"
           "Toggle snapping to edges\n"
           "Toggle snapping to grid\n"
           "Toggle 3D snapping\n"
           "Toggle NO-depth snapping\n";
}

DWORD LoadToolBar(DWORD, QToolBar** out, QWidget* frame, QLModule module) {
    ClearToolbarFlags();
    QToolBar* bar = toolcommon::NewToolBar(frame, module, kToolbarTitle);
    if (!bar) return 0;
    int command = TOOL_BUTTON_FIRST_ID;
    for (int i = 0; i < kButtonCount; ++i) {
        // The separator uses up no command id, so the six buttons get consecutive ones.
        if (i == 4) bar->addSeparator();
        toolcommon::AddToolButton(bar, kButtons[i].name, command++, MakeSet(i, module));
    }
    if (out) *out = bar;
    return 1;
}

}  // namespace magnet
