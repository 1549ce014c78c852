/*
 * Builds the toolbar and the handler sets its buttons carry. The rows of CAMDECK_TOOLS become the
 * table kTools; LoadToolBar walks it, and MakeSet binds each row's handlers by looking up names in
 * the module, so a tool is tied to its code by name at run time. The cursors are drawn in code,
 * handed over by RecordModule and asked for by id in MakeSet.
 */
#include "camdeck/logic/toolbar.h"

#include <QAction>
#include <QToolBar>
#include <string>
#include "common/tool_module.h"
#include "common/toolbar_build.h"
#include "dravel/global.h"
#include "dravel/plugin.h"
#include "sdk/procsset.h"

namespace camdeck {

namespace {

enum : int { CUR_HAND = 11009, CUR_ZOOM = 11010, CUR_FIT = 11011 };

using toolcommon::tCursorCanvas;

// An open hand: four fingers and a palm.
void DrawHand(tCursorCanvas& c) {
    // The fingers start at x 8, 12, 16 and 20, each 2 wide; the outer two begin at y 9 instead of
    // 6.
    for (int f = 0; f < 4; ++f) c.Rectangle(8 + f * 4, 6 + (f == 0 || f == 3 ? 3 : 0), 10 + f * 4, 16);
    c.Rectangle(8, 16, 23, 25);
    c.Line(7, 18, 4, 14);
}

// A magnifier.
void DrawZoom(tCursorCanvas& c) {
    c.Arc(12, 12, 8, 0, 360);
    c.Line(18, 18, 27, 27);
    c.Line(19, 18, 28, 27);
    c.Line(9, 12, 15, 12);
    c.Line(12, 9, 12, 15);
}

// A frame with arrows pointing out.
void DrawFit(tCursorCanvas& c) {
    c.Rectangle(10, 10, 21, 21);
    c.ArrowHead(4, 4, -1, -1, 4);
    c.ArrowHead(27, 27, 1, 1, 4);
    c.Line(4, 4, 9, 9);
    c.Line(22, 22, 27, 27);
}

const toolcommon::tToolCursorResource kCursors[] = {
    {CUR_HAND, 15, 15, DrawHand},
    {CUR_ZOOM, 12, 12, DrawZoom},
    {CUR_FIT, 15, 15, DrawFit},
};

constexpr toolcommon::tToolProc kTools[] = {CAMDECK_TOOLS(QL_TOOL_ROW, camdeck)};
// kToolCount bounds the index in ToolName and the loop in LoadToolBar, so a row added without
// raising it stops the build here.
static_assert(sizeof kTools / sizeof kTools[0] == kToolCount);

qlmProcsSet* MakeSet(int i, QLModule module) {
    auto* set = new qlmProcsSet{};
    set->leftModule = set->rightModule = module;
    // Set for the first three rows, Zoom, Pan and Fit, whose tooltips ask for ALT; it goes by
    // position, so reordering the rows changes it.
    set->alternate = i < 3 ? 1 : 0;
    const std::string p = kTools[i].prefix;
    using toolcommon::FindHandler;
    set->onLButtonDown = FindHandler(module, p, "OnLButtonDown");
    set->onLButtonUp = FindHandler(module, p, "OnLButtonUp");
    set->onMouseMove = FindHandler(module, p, "OnMouseMove");
    set->onMouseMoveLBD = FindHandler(module, p, "OnMouseMoveLBD");
    set->onMouseMoveRBD = FindHandler(module, p, "OnMouseMoveRBD");
    set->onRButtonDown = FindHandler(module, p, "OnRButtonDown");
    set->onRButtonUp = FindHandler(module, p, "OnRButtonUp");
    set->preMode = FindHandler(module, p, "OnPreMode");
    set->postMode = FindHandler(module, p, "OnPostMode");
    set->onKey = FindHandler(module, p, "OnKey");
    // The Scroll row names no cursor, so nothing is loaded and it gets the arrow, as does a tool
    // whose cursor fails to load.
    QLCursor cursor = kTools[i].cursors.plain ? toolcommon::LoadToolCursor(kTools[i].cursors.plain) : nullptr;
    if (!cursor) cursor = hArrowCursor;
    set->cursorIdle = set->cursorIdleShift = set->cursorIdleCtrl = cursor;
    set->cursorRight = set->cursorRightShift = set->cursorRightCtrl = cursor;
    return set;
}

}  // namespace

const char* ToolName(int index) { return index >= 0 && index < kToolCount ? kTools[index].prefix : nullptr; }

const char* ToolComment() {
    return "Zoom. Hold ALT and: left-click to ZoomIn, right-click to ZoomOut\n"
           "Pan the view. Hold ALT, click and drag to Pan\n"
           "Fit the view. Hold ALT and: left-click to fit object, right-click to fit all objects\n"
           "Views Auto Scroller\n"
           "Background image control. Scroll with left mouse button, Zoom with right mouse button\n";
}

void RecordModule() { toolcommon::RecordToolModule(kCursors, static_cast<int>(std::size(kCursors))); }

// Returns 0 and leaves *out alone when out is null or no bar could be made. Button ids count up
// from TOOL_BUTTON_FIRST_ID in row order.
DWORD LoadToolBar(DWORD, QToolBar** out, QWidget* frame, QLModule module) {
    if (!out) return 0;
    QToolBar* bar = toolcommon::NewToolBar(frame, module, kToolbarTitle);
    if (!bar) return 0;
    for (int i = 0; i < kToolCount; ++i)
        toolcommon::AddToolButton(bar, kTools[i].name, TOOL_BUTTON_FIRST_ID + i, MakeSet(i, module));
    *out = bar;
    return 1;
}

}  // namespace camdeck
