// The easy selector: resident hooks under the name "Easy Selector" that arm
// while the pointer is over empty space and then take the left button from
// the active tool: a drag selects by a rubber rectangle or ellipse, a short
// click is handed to the active tool.
#pragma once
#include "dravel/objectset.h"
#include "sdk/procparams.h"
#include "sdk/procsset.h"

namespace handykit {

inline constexpr const char* kHookName = "Easy Selector";
// HM_LBUTTONDOWN | HM_MOUSEMOVE_LBD | HM_MOUSEMOVE | HM_LBUTTONUP.
inline constexpr DWORD kHookMask = 85;
// A release closer than this to the last hover is a click.
inline constexpr float kClickDistance = 4.0f;

enum class tShape { Rect, Circ };

// Cursor slots of a handler set, in the order idle plain, Shift, Ctrl and
// left-held plain, Shift, Ctrl.
constexpr int kCursorSlots = 6;

// The module's state, for the tests to look at and to reset.
struct tSelectorState {
    bool active = false;
    tShape shape = tShape::Rect;
    bool armed = false;
    int keys = 0;
    tPOINT cursorPoint = {0, 0, 0};
    POINT mouse = {0, 0};
    // Rect plain, Shift, Ctrl, then Circ plain, Shift, Ctrl.
    QLCursor easyCursors[6] = {};
    QLCursor remembered[kCursorSlots] = {};
};
tSelectorState& SelectorState();

// The six easy cursors from the module's resources (the arrow while the
// module is not recorded); the remembered tool cursors become the arrow.
void LoadEasyCursors();

// What lies under the cursor at `level`, as the host's hover test marked it.
struct tUnderCursor {
    bool over = false;        // something marked
    bool unselected = false;  // a marked element that is not selected
};
tUnderCursor LookUnderCursor(const tObjectSet& set, int level);
// Clears the selection of the level (objects; the vertices or faces of the
// marked objects).
void ClearSelection(tObjectSet& set, int level);
// Whether anything of the level is selected (any object; a vertex or face of
// a marked object).
bool AnythingSelected(const tObjectSet& set, int level);

// ---- the buttons ----
DWORD RectOnPreMode(tProcParams* p);
DWORD CircOnPreMode(tProcParams* p);
DWORD OnPostMode(tProcParams* p);

// ---- the hooks ----
DWORD EasySelectOnMouseMove(tProcParams* p);
DWORD EasySelectOnLButtonDown(tProcParams* p);
DWORD EasySelectOnMouseMoveLBD(tProcParams* p);
DWORD EasySelectOnLButtonUp(tProcParams* p);

}  // namespace handykit
