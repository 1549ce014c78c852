/*
 * Turns test calls such as Press and Drag into the calls an editing view makes on the scene, and
 * keeps their results. An event not held back for the corner menu or the camera goes through
 * Prepare, which writes it into CurrentState, the scene's cursor point and the driver's flags, and
 * then reaches the scene handler. pressPixel_ and mousePixel_ last from one event to the next, so
 * a release depends on an earlier press and a key on the last move. MakeView and ResetSceneState
 * supply the starting view and state.
 */
#include "support/view_driver.h"

#include <cstring>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "platform/scripted.h"
#include "sdk/levels.h"

namespace qltest {

namespace {

constexpr int kCorner = 15;

const char* Caption(int viewMode) {
    switch (viewMode) {
        case VM_TOP: return "Top";
        case VM_BOTTOM: return "Bottom";
        case VM_LEFT: return "Left";
        case VM_RIGHT: return "Right";
        case VM_FRONT: return "Front";
        case VM_BACK: return "Back";
        case VM_UVMAPPER: return "UV Mapper";
        case VM_3D: return "3D";
        case VM_USER: return "User View";
        default: return "";
    }
}

bool InCorner(POINT p) { return p.x < kCorner && p.y < kCorner; }
// Narrower than InCorner by the outermost row and column: a press at (0, 7) opens the menu, yet
// its release is not dropped by this test, while one at (1, 7) meets both.
bool StrictlyInCorner(POINT p) { return p.x >= 1 && p.x <= kCorner - 1 && p.y >= 1 && p.y <= kCorner - 1; }

}  // namespace

qlmViewDescriptor MakeView(int viewMode, int width, int height) {
    qlmViewDescriptor v;
    // Clears the whole descriptor first, so that fields set neither by InitViewDescriptor nor
    // below are zero and not stack garbage.
    std::memset(&v, 0, sizeof v);
    InitViewDescriptor(&v, viewMode, Caption(viewMode));
    v.viewMode = viewMode;
    v.flags = VF_DEFAULT;
    v.backImageUnit = 128;
    v.rect = {0, 0, width, height};
    const bool mapper = viewMode == VM_UVMAPPER;
    // At 100 pixels per unit from -1.5, the default 400 x 300 view spans -1.5 to 2.5 across and
    // -1.5 to 1.5 down; the mapper's 200 from -0.2 spans 2 by 1.5 units, which takes in the 0 to 1
    // texture square.
    v.scale = mapper ? 200.0f : 100.0f;
    v.offset[0] = v.offset[1] = mapper ? -0.2f : -1.5f;
    v.engineState.backTexture = -1;
    v.engineState.deviceFlags = ENG_VIEW_DEFAULT;
    v.engineState.cameraFrom = {0, 0, 3.0f};
    v.engineState.cameraAt = {0, 0, 0};
    v.engineState.cameraUp = {0, 1.0f, 0};
    return v;
}

qlmViewDescriptor FrontView(int width, int height) { return MakeView(VM_FRONT, width, height); }
qlmViewDescriptor TopView(int width, int height) { return MakeView(VM_TOP, width, height); }
qlmViewDescriptor LeftView(int width, int height) { return MakeView(VM_LEFT, width, height); }
qlmViewDescriptor UserView(int width, int height) { return MakeView(VM_USER, width, height); }
qlmViewDescriptor View3D(int width, int height) { return MakeView(VM_3D, width, height); }
qlmViewDescriptor UVView(int width, int height) { return MakeView(VM_UVMAPPER, width, height); }

void ResetSceneState() {
    tState& s = CurrentState;
    s.toolLevel = LV_OBJECTS;
    s.innerRadius = 10;
    s.outerRadius = 40;
    s.radiusLimit = 300;
    s.undoDepth = 32;
    s.viewFlags = 0;
    s.toolSet = {};
    s.altToolSet = {};
    s.params = {};
    // The line above wiped the size along with the pointers, so it is set again after the clear.
    s.params.size = sizeof(tProcParams);
    s.SetLevel(LV_OBJECTS);
    s.SetEditMode(EM_VIEW_PLANE);
    s.SetState(ST_IDLE);
    s.SetMode(MODE_NORMALS_AUTO);
    s.SetMultyRadius(5);
    s.SetAlternateMode(0);
    s.SetMessage("");
}

ViewDriver::ViewDriver(CScene& scene, const qlmViewDescriptor& view) : scene_(scene), view_(view) {}

tPOINT ViewDriver::PointAt(int x, int y) const { return ConvertFromScreen(x, y, &view_); }

POINT ViewDriver::PixelOf(const tPOINT& p) const { return ConvertToScreen(p.x, p.y, p.z, &view_); }

// Reads held_, so a caller must update the button state before Prepare. Alt has no bit here; it
// travels as the alternate mode.
int ViewDriver::Flags(Keys keys) const {
    return (held_[Left] ? MK_LBUTTON : 0) | (held_[Right] ? MK_RBUTTON : 0) | (keys.shift ? MK_SHIFT : 0) |
           (keys.ctrl ? MK_CONTROL : 0);
}

void ViewDriver::Prepare(Keys keys, int x, int y) {
    CurrentState.SetAlternateMode(keys.alt ? 1 : 0);
    if (keysTo_) {
        keysTo_->setKeyDown(VK_SHIFT, keys.shift);
        keysTo_->setKeyDown(VK_CONTROL, keys.ctrl);
        keysTo_->setKeyDown(VK_MENU, keys.alt);
    }
    // The scene gets point_ and flags_ by address. Both are written afresh here, so a handler's
    // changes to them do not leak into the next prepared event.
    point_ = {x, y};
    flags_ = Flags(keys);
    scene_.cursorPoint = ConvertFromScreen(x, y, &view_);
    CurrentState.viewFlags = view_.flags;
}

bool ViewDriver::ToCamera(Keys keys) const {
    return view_.viewMode == VM_3D || (view_.viewMode == VM_USER && keys.alt);
}

DWORD ViewDriver::Record(DWORD r) {
    results_.push_back(r);
    return r;
}

DWORD ViewDriver::Hover(int x, int y, Keys keys) {
    const bool was[2] = {held_[Left], held_[Right]};
    // The buttons are lifted only for this move, so its flags carry none, and are put back
    // afterwards.
    held_[Left] = held_[Right] = false;
    const DWORD r = MoveTo(x, y, keys);
    held_[Left] = was[0];
    held_[Right] = was[1];
    return r;
}

DWORD ViewDriver::MoveTo(int x, int y, Keys keys) {
    if (ToCamera(keys)) {
        ++camera_;
        // A camera move still updates the mouse pixel, because Key() takes its position from
        // there.
        mousePixel_ = {x, y};
        return Record(0);
    }
    Prepare(keys, x, y);
    const DWORD r = scene_.OnMouseMove(dc_, &flags_, &pressPixel_, &point_, &view_);
    mousePixel_ = {x, y};
    return Record(r);
}

DWORD ViewDriver::Press(Button button, int x, int y, Keys keys) {
    // The hover records a result of its own, which the press does not return. A Click from rest
    // therefore adds three entries to Results(): hover, press and release. In the 3D view it
    // counts two camera events, the hover and the press.
    if (!held_[Left] && !held_[Right]) Hover(x, y, keys);
    if (InCorner({x, y})) {
        pressPixel_ = {x, y};
        ++popups_;
        return Record(0);
    }
    // Set after the corner test, so a press that opens the menu leaves no button held, and before
    // Prepare, so the flags include this button. A press taken by the camera also holds its
    // button, which blocks keys until the release.
    held_[button] = true;
    const qlmProcsSet& alt = CurrentState.altToolSet;
    const bool camera =
        button == Left ? ToCamera(keys)
                       : (view_.viewMode == VM_3D || (view_.viewMode == VM_USER && keys.alt && !alt.onRButtonDown));
    if (camera) {
        ++camera_;
        return Record(0);
    }
    Prepare(keys, x, y);
    const DWORD r = button == Left ? scene_.OnLButtonDown(dc_, &flags_, &pressPixel_, &point_, &view_)
                                   : scene_.OnRButtonDown(dc_, &flags_, &pressPixel_, &point_, &view_);
    // Stored only after the dispatch, so the handler is still shown the previous press pixel.
    pressPixel_ = {x, y};
    return Record(r);
}

DWORD ViewDriver::Release(Button button, int x, int y, Keys keys) {
    // Cleared before the early returns, so a release that is not dispatched still lets go of the
    // button.
    held_[button] = false;
    // It is the place of the press that counts: pressed at (5, 5) and let go at (200, 100), the
    // release is still dropped.
    if (StrictlyInCorner(pressPixel_)) return Record(0);
    if (view_.viewMode == VM_3D) return Record(0);
    if (button == Right && keys.alt && !CurrentState.altToolSet.onRButtonUp) return Record(0);
    Prepare(keys, x, y);
    const DWORD r = button == Left ? scene_.OnLButtonUp(dc_, &flags_, &pressPixel_, &point_, &view_)
                                   : scene_.OnRButtonUp(dc_, &flags_, &pressPixel_, &point_, &view_);
    return Record(r);
}

DWORD ViewDriver::Click(Button button, int x, int y, Keys keys) {
    DWORD r = Press(button, x, y, keys);
    r |= Release(button, x, y, keys);
    return r;
}

DWORD ViewDriver::Drag(Button button, int x0, int y0, int x1, int y1, int steps, Keys keys) {
    DWORD r = Press(button, x0, y0, keys);
    if (steps < 1) steps = 1;
    // Multiplying before dividing makes the last move land exactly on the end point. From x = 100
    // to 130 in four steps the moves go to 107, 115, 122 and 130.
    for (int i = 1; i <= steps; ++i) r |= MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, keys);
    r |= Release(button, x1, y1, keys);
    return r;
}

DWORD ViewDriver::Key(int virtualKey, Keys keys) {
    if (held_[Left] || held_[Right]) return Record(0);
    Prepare(keys, mousePixel_.x, mousePixel_.y);
    // Both points are made equal, so a key handler that takes their difference sees no movement.
    scene_.previousPoint = scene_.cursorPoint;
    const bool plain = !keys.shift && !keys.ctrl && !keys.alt;
    if (view_.viewMode != VM_3D && plain && virtualKey == VK_BACK) {
        CurrentState.SetLevel(LV_OBJECTS);
        scene_.UpdateScene(12);
        return Record(0);
    }
    if (view_.viewMode != VM_3D && plain && virtualKey == VK_RETURN) {
        // No button is held here, so flags_ has no button bit and the press needs flags of its
        // own. held_ stays as it is, so no release is due, and a zero result lets Enter go on to
        // OnKeyDown.
        int pressFlags = MK_LBUTTON;
        const DWORD r = scene_.OnLButtonDown(dc_, &pressFlags, &pressPixel_, &mousePixel_, &view_);
        if (r) return Record(r);
    }
    int code = virtualKey;
    point_ = mousePixel_;
    return Record(scene_.OnKeyDown(dc_, &code, &pressPixel_, &point_, &view_));
}

}  // namespace qltest
