// Drives the scene controller the way an editing view does, without a window.
//
//   qltest::SceneStateGuard guard;       // first: CurrentState from its start
//   CScene scene;
//   scene.SetBusy(0);                    // as at the end of start-up
//   qltest::ViewDriver front(scene, qltest::FrontView());
//   front.Press(qltest::Left, 120, 80);   // hovers at (120, 80), then presses
//   front.MoveTo(160, 80);                // a drag with the left button held
//   front.Release(qltest::Left, 160, 80);
//   front.Key(VK_DELETE, {.shift = true});
//
// What the driver does as the view does:
// - before each mouse dispatch the scene's cursor point becomes
//   ConvertFromScreen(pixel, descriptor) and CurrentState.viewFlags the
//   descriptor's flags; the controller gets (dc, &MK_ flags, &press pixel,
//   &pixel, &descriptor); after a press the press pixel is the point, after a
//   move the mouse pixel;
// - the MK_ flags carry the buttons held during the event (a press includes
//   its own button, a release no longer does) and Shift and Ctrl;
// - Alt is CurrentState's alternate mode for the event (IsAlternateMode());
// - the press in the top-left 15 x 15 pixels opens the view's pop-up menu
//   (counted in PopupCount(), not dispatched), and a release whose press was
//   strictly inside that square is ignored;
// - in the 3D view, and in the User view with Alt, presses and moves go to
//   the camera (counted in CameraEvents(), not dispatched); the left release
//   is not dispatched in the 3D view, the right release neither there nor
//   with Alt while the Alt set has no right-button-up handler; a right press
//   in the User view with Alt reaches the scene only when the Alt set has a
//   right-button-down handler;
// - keys: ignored while a mouse button is held; the cursor and previous
//   points become ConvertFromScreen(mouse pixel); plain Backspace sets the
//   objects level and updates the scene (12); plain Enter is dispatched as a
//   left press (flags 1) and ends there when that gives non-zero; every other
//   key goes to OnKeyDown with the key code.
// Left out: the active/input/enabled states (the view is taken as active),
// cursor wrapping, Ctrl+arrow picking, zoom and pan, drawing.
//
// Press() hovers first: a move with no button at the press point, as the
// pointer gets there before a real press.  Each call returns the controller's
// result word (0 when not dispatched); Results() keeps them all.
#pragma once
#include <vector>

#include "sdk/procparams.h"
#include "sdk/viewdesc.h"

class CScene;
class CDC;
namespace platform {
class ScriptedBackend;
}

namespace qltest {

enum Button { Left = 0, Right = 1 };

struct Keys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Descriptors as a view of that type has them after a reset: scale 100 (UV
// Mapper 200) pixels per unit, the top-left pixel at (-1.5, -1.5) (UV Mapper
// (-0.2, -0.2)), flags VF_DEFAULT, the rectangle (0, 0, width, height).
qlmViewDescriptor MakeView(int viewMode, int width = 400, int height = 300);
qlmViewDescriptor FrontView(int width = 400, int height = 300);
qlmViewDescriptor TopView(int width = 400, int height = 300);
qlmViewDescriptor LeftView(int width = 400, int height = 300);
qlmViewDescriptor UserView(int width = 400, int height = 300);
qlmViewDescriptor View3D(int width = 400, int height = 300);
qlmViewDescriptor UVView(int width = 400, int height = 300);

// Puts CurrentState back to its start values (levels, modes, radii, handler
// sets, parameter block, message), so that tests do not see each other.
void ResetSceneState();

// Resets CurrentState when made and when destroyed.  Declare it before the
// CScene of a fixture: the scene points the parameter block at itself when it
// is made, and a reset after that would undo it.
struct SceneStateGuard {
    SceneStateGuard() { ResetSceneState(); }
    ~SceneStateGuard() { ResetSceneState(); }
    SceneStateGuard(const SceneStateGuard&) = delete;
    SceneStateGuard& operator=(const SceneStateGuard&) = delete;
};

class ViewDriver {
public:
    ViewDriver(CScene& scene, const qlmViewDescriptor& view);

    qlmViewDescriptor& View() { return view_; }
    // The overlay context handed to procedures (NULL unless set).
    void SetDC(CDC* dc) { dc_ = dc; }
    // Shift, Ctrl and Alt of each event also become the backend's key states
    // (for tools that ask platform::isKeyDown).
    void MirrorKeysTo(platform::ScriptedBackend* backend) { keysTo_ = backend; }

    // Scene point under a pixel, and the pixel of a scene point.
    tPOINT PointAt(int x, int y) const;
    POINT PixelOf(const tPOINT& p) const;

    DWORD Hover(int x, int y, Keys keys = {});
    DWORD Press(Button button, int x, int y, Keys keys = {});
    DWORD MoveTo(int x, int y, Keys keys = {});
    DWORD Release(Button button, int x, int y, Keys keys = {});
    // Press and release at one point.
    DWORD Click(Button button, int x, int y, Keys keys = {});
    // Press at (x0, y0), `steps` moves to (x1, y1), release there; the OR of
    // the results.
    DWORD Drag(Button button, int x0, int y0, int x1, int y1, int steps = 4, Keys keys = {});
    DWORD Key(int virtualKey, Keys keys = {});

    bool Held(Button button) const { return held_[button]; }
    DWORD LastResult() const { return results_.empty() ? 0 : results_.back(); }
    const std::vector<DWORD>& Results() const { return results_; }
    int PopupCount() const { return popups_; }
    int CameraEvents() const { return camera_; }

private:
    int Flags(Keys keys) const;
    void Prepare(Keys keys, int x, int y);
    bool ToCamera(Keys keys) const;
    DWORD Record(DWORD r);

    CScene& scene_;
    qlmViewDescriptor view_;
    CDC* dc_ = nullptr;
    platform::ScriptedBackend* keysTo_ = nullptr;
    POINT pressPixel_ = {0, 0};
    POINT mousePixel_ = {0, 0};
    POINT point_ = {0, 0};
    int flags_ = 0;
    bool held_[2] = {false, false};
    std::vector<DWORD> results_;
    int popups_ = 0;
    int camera_ = 0;
};

}  // namespace qltest
