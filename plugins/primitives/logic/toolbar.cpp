/*
 * Builds the toolbar from one table of tool rows and connects each shown button to its handlers. A
 * handler is looked up in the module by the row's prefix and the event's name, so the exports made
 * from the same rows must keep matching. Which buttons show is decided once, from the shared
 * settings, when the bar is built.
 */
#include "primitives/logic/toolbar.h"

#include <QAction>
#include <QToolBar>
#include <iterator>

#include "common/tool_module.h"
#include "common/toolbar_build.h"
#include "dravel/global.h"
#include "primitives/logic/settings.h"
#include "sdk/procsset.h"

namespace primitives {

namespace {

constexpr toolcommon::tToolProc kButtons[] = {PRIMITIVES_TOOLS(QL_TOOL_ROW, primitives)};
// The loops and the bounds check in ToolName run to kToolButtons, so a row added without raising
// it must not compile.
static_assert(sizeof kButtons / sizeof kButtons[0] == kToolButtons);

// A cross hair with a small box at its lower right: the point a click fixes.
void DrawCreate(toolcommon::tCursorCanvas& c) {
    // The four arms leave a gap round (10, 10), the point named in the cursor row below.
    c.Line(10, 1, 10, 7);
    c.Line(10, 13, 10, 19);
    c.Line(1, 10, 7, 10);
    c.Line(13, 10, 19, 10);
    c.Rectangle(18, 18, 28, 28);
}

const toolcommon::tToolCursorResource kCursors[] = {{CUR_CREATE, 10, 10, DrawCreate}};

qlmProcsSet* MakeSet(int i, QLModule module, QLCursor cursor) {
    using toolcommon::FindHandler;
    auto* set = new qlmProcsSet{};
    set->leftModule = set->rightModule = module;
    const char* p = kButtons[i].prefix;
    set->onLButtonDown = FindHandler(module, p, "OnLButtonDown");
    set->onLButtonUp = FindHandler(module, p, "OnLButtonUp");
    set->onMouseMove = FindHandler(module, p, "OnMouseMove");
    set->onMouseMoveLBD = FindHandler(module, p, "OnMouseMoveLBD");
    set->onMouseMoveRBD = FindHandler(module, p, "OnMouseMoveRBD");
    set->onRButtonDown = FindHandler(module, p, "OnRButtonDown");
    set->onRButtonUp = FindHandler(module, p, "OnRButtonUp");
    set->preMode = FindHandler(module, p, "PreMode");
    set->postMode = FindHandler(module, p, "PostMode");
    set->onKey = FindHandler(module, p, "OnKey");
    // The cursor fields not set here stay empty from the braces above.
    set->cursorIdle = set->cursorLeft = cursor;
    return set;
}

}  // namespace

const char* ToolName(int index) { return index >= 0 && index < kToolButtons ? kButtons[index].prefix : nullptr; }

const char* ToolComment() { return "Cube\nSphere\nCylinder\nCone\nTorus\nTube\nCapsule\nPatched Box\n"; }

void RecordModule() { toolcommon::RecordToolModule(kCursors, static_cast<int>(std::size(kCursors))); }

DWORD LoadToolBar(DWORD, QToolBar** out, QWidget* frame, QLModule module) {
    QToolBar* bar = toolcommon::NewToolBar(frame, module, kToolbarTitle);
    // Without a bar the caller gets 0 and *out is not written.
    if (!bar) return 0;
    QLCursor cursor = toolcommon::LoadToolCursor(CUR_CREATE);
    if (!cursor) cursor = hArrowCursor;
    const tBarSettings& settings = Settings();
    // The settings count eight slots but there are fewer tools, so the smaller number wins. A
    // count of 0, before the settings are loaded, hides all buttons.
    const int count = settings.count < kToolButtons ? settings.count : kToolButtons;
    for (int i = 0; i < kToolButtons; ++i) {
        const bool shown = i < count && (settings.mask & kToolMask & (1u << i));
        qlmProcsSet* set = shown ? MakeSet(i, module, cursor) : nullptr;
        // Hidden buttons are added too, with no handler set, so that button i keeps the ID
        // TOOL_BUTTON_FIRST_ID + i whatever the mask says.
        QAction* action = toolcommon::AddToolButton(bar, kButtons[i].name, TOOL_BUTTON_FIRST_ID + i, set);
        action->setVisible(shown);
    }
    if (out) *out = bar;
    return 1;
}

}  // namespace primitives
