// CQLMView: mouse, wheel and key input.  Each handler decides between the
// pop-up menu, an activation click, a camera move of the engine and a
// dispatch to the scene controller, then acts on the result word.
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <utility>

#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "fennick/direct3d.h"
#include "platform/keys.h"
#include "platform/prompt.h"
#include "sdk/results.h"
#include "ui/view/qlm_view.h"
#include "ui/view/view_math.h"
#ifdef QUILLON_HAVE_PLATFORM_QT
#include "platform/qt_backend.h"
#endif

namespace {

// Result bits after which the next mouse move presents the view again before it dispatches, to
// clear what the last tool call left on it.
constexpr DWORD kRestoreBits = PR_OVERLAY | PR_NO_HOVER;
// Given to the engine's OnKeyDown for an auto-repeated key; a first press passes 0.
constexpr DWORD kKeyPreviousDown = 0x4000;

// Rounds to the nearest pixel rather than cutting off: 10.6 becomes 11.
POINT ClientPoint(const QPointF& p) {
    const QPoint q = p.toPoint();
    return {q.x(), q.y()};
}

POINT Plus(POINT a, POINT b) { return {a.x + b.x, a.y + b.y}; }

bool AltOf(Qt::KeyboardModifiers m) { return (m & Qt::AltModifier) != 0; }

bool IsModifierKey(int key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// Leaves *direction unset for other keys, so callers must test the result before they read it.
bool PickDirectionOf(int key, tPickDirection* direction) {
    switch (key) {
        case VK_LEFT: *direction = tPickDirection::Left; return true;
        case VK_UP: *direction = tPickDirection::Up; return true;
        case VK_RIGHT: *direction = tPickDirection::Right; return true;
        case VK_DOWN: *direction = tPickDirection::Down; return true;
        default: return false;
    }
}

QLCursor CursorOf(const qlmProcsSet& set, Qt::MouseButtons buttons, Qt::KeyboardModifiers m) {
    QLCursor plain = set.cursorIdle, shift = set.cursorIdleShift, ctrl = set.cursorIdleCtrl;
    // With both buttons held the left one decides, and below Shift goes before Ctrl. The result
    // can still be none when the plain cursor is unset; RefreshCursor then drops the widget's own
    // cursor.
    if (buttons & Qt::LeftButton) {
        plain = set.cursorLeft;
        shift = set.cursorLeftShift;
        ctrl = set.cursorLeftCtrl;
    } else if (buttons & Qt::RightButton) {
        plain = set.cursorRight;
        shift = set.cursorRightShift;
        ctrl = set.cursorRightCtrl;
    }
    // A missing variant falls back to the plain cursor, never to none.
    if ((m & Qt::ShiftModifier) && shift) return shift;
    if ((m & Qt::ControlModifier) && ctrl) return ctrl;
    return plain;
}

}  // namespace

// ---- helpers ----

bool CQLMView::ToCamera(bool alt) const { return Is3D() || (IsUser() && alt); }

DWORD CQLMView::Dispatch(tSceneEvent event, int flagsOrKey, POINT* point) {
    CScene* scene = Scene();
    // The result 0 also means that no tool used the event, so without a scene the keys still reach
    // the camera or the arrow pan.
    if (!scene) return 0;
    eventWord_ = flagsOrKey;
    // The scene point and the view flags are set before the call because the tool may read them
    // instead of the pixel it is handed. The press point goes in by address, so the tool can
    // change it.
    scene->cursorPoint = ConvertFromScreen(point->x, point->y, &descriptor_);
    CurrentState.viewFlags = descriptor_.flags;
    // The tool draws its rubber bands on what the view shows; the context
    // lasts for this dispatch only, and the block forgets it with it.
    std::unique_ptr<CDC> dc = GetWindowDC();
    const DWORD result = (scene->*event)(dc.get(), &eventWord_, &pressPoint_, point, &descriptor_);
    if (CurrentState.params.dc == dc.get()) CurrentState.params.dc = nullptr;
    // The context must end before the caller acts on the result: a Redraw started from
    // HandleResult could not drop the copy while a context is still out.
    ReleaseWindowDC(std::move(dc));
    return result;
}

void CQLMView::ConfirmClick() {
    // The press is fully handled, redraw included, before the release is sent, so the release
    // meets the state the press left behind.
    HandleResult(Dispatch(&CScene::OnLButtonDown, 0, &mousePoint_));
    HandleResult(Dispatch(&CScene::OnLButtonUp, 0, &mousePoint_));
}

// PR_VIEW_ONLY narrows an update to this view; without it the host redraws its views. The cursor
// bit is tested separately and works with or without an update.
void CQLMView::HandleResult(DWORD result) {
    if (result & PR_UPDATE_MASK) {
        if (result & PR_VIEW_ONLY)
            Redraw();
        else
            host_->RedrawViews();
    }
    if (result & PR_CURSOR) OnSetCursor();
}

void CQLMView::ApplyZoomClamp(int clamp) {
    if (clamp == static_cast<int>(tScaleClamp::Lower))
        platform::messageBox(this, "Zoom lower boundary achived", platform::kApplicationTitle, MB_OK);
    else if (clamp == static_cast<int>(tScaleClamp::Upper))
        platform::messageBox(this, "Zoom upper boundary achived", platform::kApplicationTitle, MB_OK);
}

void CQLMView::CameraPress(DWORD flags, POINT point) {
    if (!engine_) return;
    // The press starts from this view's camera, and what it changes is kept for the moves that
    // follow, each of which restores the state again.
    RestoreCameraState();
    engine_->OnButtonDown(flags, point);
    SaveCameraState();
}

// Handles a release in a view that did not take input yet: it turns input on and sends nothing to
// the tool. The previous scene point is set here so that later steps do not measure from an old
// position. The capture is kept while the other button is still down.
void CQLMView::ActivationClick(POINT point, bool releaseCapture) {
    pressPoint_ = mousePoint_ = point;
    active = input = true;
    if (CScene* scene = Scene()) scene->previousPoint = ConvertFromScreen(point.x, point.y, &descriptor_);
    if (isVisible()) Redraw();
    if (releaseCapture && QWidget::mouseGrabber() == this) releaseMouse();
}

void CQLMView::RefreshCursor(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const qlmProcsSet& set = AltOf(modifiers) ? CurrentState.altToolSet : CurrentState.toolSet;
    const QLCursor cursor = CursorOf(set, buttons, modifiers);
#ifdef QUILLON_HAVE_PLATFORM_QT
    if (cursor)
        setCursor(platform::toQCursor(cursor));
    else
        unsetCursor();
#else
    (void)cursor;
#endif
    // Moving over an active view is enough to give it the keyboard focus, and the host hears of it
    // only when the focus really changes hands.
    if ((active || EditorBit()) && !hasFocus()) {
        setFocus();
        host_->ActivateView(this);
    }
}

void CQLMView::OnSetCursor() { RefreshCursor(held_, QGuiApplication::keyboardModifiers()); }

void CQLMView::TrackCorner(POINT raw) {
    const bool over = InCornerButton(raw);
    // Returns when nothing changed, so a pointer resting on the button does not redraw at each
    // move. For example, over = true with cornerRaised_ = false compares true with true. The raw
    // pixel is used because the button stays put in the widget whatever the wrap offset is.
    if (over == !cornerRaised_) return;
    cornerRaised_ = !over;
    Redraw();
    if (over) host_->SetStatusText(tooltip_.toUtf8().constData());
}

bool CQLMView::WrapCursor(QMouseEvent* event, POINT point) {
    if (Is3D()) return false;
    const float distance =
        std::hypot(static_cast<float>(point.x - pressPoint_.x), static_cast<float>(point.y - pressPoint_.y));
    const QPoint screen = event->globalPosition().toPoint();
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const RECT area = {origin.x(), origin.y(), origin.x() + width(), origin.y() + height()};
    const tWrapStep step = WrapStep({screen.x(), screen.y()}, area, distance);
    // On a jump the offset takes the opposite step, so client points run on smoothly. If the
    // pointer at x = 799 jumps by -780, the offset grows by 780, and the raw position 19 again
    // gives 799. The result true tells mouseMoveEvent to drop the current move.
    if (!step.jumped) return false;
    QCursor::setPos(screen + QPoint(step.jump.x, step.jump.y));
    wrapOffset_.x -= step.jump.x;
    wrapOffset_.y -= step.jump.y;
    return true;
}

// ---- mouse ----

void CQLMView::mousePressEvent(QMouseEvent* event) { Press(event); }
// Qt sends this in place of the second press of a fast pair, so it is treated as a full press;
// otherwise the tool would get a release without its press.
void CQLMView::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void CQLMView::Press(QMouseEvent* event) {
    // Kept up to date even before the view is ready, because the key handlers and the cursor
    // choice rely on it later.
    held_ = event->buttons();
    if (!ready) return;
    // A click makes the view the frame's active one before it is handled.
    host_->ActivateView(this);
    const bool alt = AltOf(event->modifiers());
    // Set before anything is dispatched, so that the tool set in force matches the Alt key of this
    // very event.
    CurrentState.SetAlternateMode(alt);
    const POINT raw = ClientPoint(event->position());
    const POINT point = Plus(raw, wrapOffset_);
    const bool left = event->button() == Qt::LeftButton, right = event->button() == Qt::RightButton;
    if (!left && !right) return;
    // A new press: an earlier corner press whose release the menu took
    // holds no release back any more.
    cornerPress_ = false;
    if (InCornerButton(raw)) {
        cornerPress_ = true;
        OpenPopupMenu(point);
        return;
    }
    const int flags = platform::mouseKeyFlags(event->buttons(), event->modifiers());
    if (left)
        LeftPress(flags, alt, point);
    else
        RightPress(flags, alt, point);
}

void CQLMView::LeftPress(int flags, bool alt, POINT point) {
    // The editor bit admits a left press even into a view that is not active; a right press has no
    // such exception.
    if (!enabled || !((input && active) || EditorBit())) return;
    if (ToCamera(alt)) {
        CameraPress(static_cast<DWORD>(flags), point);
        return;
    }
    eventPoint_ = point;
    const DWORD r = Dispatch(&CScene::OnLButtonDown, flags, &eventPoint_);
    // Stored after the dispatch for two reasons: during the call the tool still sees the former
    // press point, and any change it made to the event point is taken over. HandleResult follows,
    // so a redraw already finds the new point.
    pressPoint_ = eventPoint_;
    HandleResult(r);
}

void CQLMView::RightPress(int flags, bool alt, POINT point) {
    if (!input || !active || !enabled) return;
    // In a user view Alt with the right button moves the camera only if the alternate tool has no
    // right-press handler of its own. Alt with the left button goes to the camera in any case,
    // through ToCamera.
    if (Is3D() || (IsUser() && alt && !CurrentState.altToolSet.onRButtonDown)) {
        CameraPress(static_cast<DWORD>(flags), point);
        return;
    }
    eventPoint_ = point;
    const DWORD r = Dispatch(&CScene::OnRButtonDown, flags, &eventPoint_);
    pressPoint_ = eventPoint_;
    HandleResult(r);
}

void CQLMView::mouseReleaseEvent(QMouseEvent* event) {
    held_ = event->buttons();
    if (!ready) return;
    const bool alt = AltOf(event->modifiers());
    CurrentState.SetAlternateMode(alt);
    // Worked out before the button handlers run, since they may clear the wrap offset and the
    // release still belongs to the wrapped drag.
    const POINT point = Plus(ClientPoint(event->position()), wrapOffset_);
    const int flags = platform::mouseKeyFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        LeftRelease(flags, event->buttons(), point);
    else if (event->button() == Qt::RightButton)
        RightRelease(flags, event->buttons(), alt, point);
}

bool CQLMView::EndsCornerPress(Qt::MouseButtons buttons) {
    // Read before it is cleared, so this release still counts. With both buttons down the flag
    // outlives the first release and holds back the second one too.
    const bool corner = cornerPress_;
    if (!(buttons & (Qt::LeftButton | Qt::RightButton))) cornerPress_ = false;
    return corner || StrictlyInCornerButton(pressPoint_);
}

void CQLMView::LeftRelease(int flags, Qt::MouseButtons buttons, POINT point) {
    // The drag is over, so the offset goes first, before the early returns could leave it behind.
    wrapOffset_ = {0, 0};
    if (EndsCornerPress(buttons) || !enabled) return;
    const bool rightDown = (buttons & Qt::RightButton) != 0;
    if (!input) {
        ActivationClick(point, !rightDown);
        return;
    }
    if (!EditorBit() && !active) return;
    if (!rightDown && QWidget::mouseGrabber() == this) releaseMouse();
    // The camera follows presses and moves only, so a release in a 3D view has nothing left to do.
    if (Is3D()) return;
    eventPoint_ = point;
    HandleResult(Dispatch(&CScene::OnLButtonUp, flags, &eventPoint_));
}

void CQLMView::RightRelease(int flags, Qt::MouseButtons buttons, bool alt, POINT point) {
    if (EndsCornerPress(buttons) || !active || !enabled) return;
    const bool leftUp = !(buttons & Qt::LeftButton);
    if (!input) {
        ActivationClick(point, leftUp);
        if (leftUp) wrapOffset_ = {0, 0};
        return;
    }
    // While the left button is still down its drag goes on, and both the capture and the wrap
    // offset are kept for it.
    if (leftUp) {
        if (QWidget::mouseGrabber() == this) releaseMouse();
        wrapOffset_ = {0, 0};
    }
    // With Alt held the release is dispatched only if the alternate tool handles it, which matches
    // the choice made in RightPress.
    if (Is3D() || (alt && !CurrentState.altToolSet.onRButtonUp)) return;
    eventPoint_ = point;
    HandleResult(Dispatch(&CScene::OnRButtonUp, flags, &eventPoint_));
}

void CQLMView::mouseMoveEvent(QMouseEvent* event) {
    held_ = event->buttons();
    if (!ready) return;
    const bool alt = AltOf(event->modifiers());
    CurrentState.SetAlternateMode(alt);
    RefreshCursor(event->buttons(), event->modifiers());
    const POINT raw = ClientPoint(event->position());
    POINT point = Plus(raw, wrapOffset_);
    const bool held = (event->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0;
    // A wrapped move ends here without a dispatch; otherwise the tool would get a point from
    // before the jump.
    if (held && WrapCursor(event, point)) return;
    if (!enabled || !((input && active) || EditorBit())) return;
    TrackCorner(raw);
    int flags = platform::mouseKeyFlags(event->buttons(), event->modifiers());
    if (ToCamera(alt)) {
        // The pointer position is kept for the keys of the camera views too.
        mousePoint_ = point;
        if (!engine_) return;
        RestoreCameraState();
        // The engine reports whether the camera moved, and a move without effect costs neither a
        // save nor a redraw.
        if (engine_->OnMouseMove(static_cast<DWORD>(flags), point)) {
            SaveCameraState();
            Redraw();
        }
        return;
    }
    if (lastResult_ & kRestoreBits) {
        // Cleared by hand because ShowFrame leaves the circles alone and they would be painted
        // again at the old place.
        circles_ = false;
        ShowFrame(nullptr);
    }
    lastResult_ = 0;
    eventPoint_ = point;
    const DWORD r = Dispatch(&CScene::OnMouseMove, flags, &eventPoint_);
    lastResult_ = r;
    HandleResult(r);
    // The circles belong to a free pointer: they are left out while a button is held, and when the
    // tool has put its own overlay on the view.
    if (CurrentState.IsExtendedMode() && input && !held && !(r & PR_OVERLAY)) DrawRadiusCircles(eventPoint_);
    // Updated last, so during the dispatch it still holds the previous position; any change the
    // tool made to the event point is carried over.
    mousePoint_ = eventPoint_;
}

void CQLMView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (ready) RefreshCursor(held_, QGuiApplication::keyboardModifiers());
}

// ---- wheel ----

void CQLMView::wheelEvent(QWheelEvent* event) {
    // Accepted at once, so a wheel step the view ignores does not travel on to the parent widget.
    // A purely horizontal step has delta 0 and is dropped below.
    event->accept();
    const int delta = event->angleDelta().y();
    if (!ready || delta == 0) return;
    const POINT p = ClientPoint(event->position());
    if (Is3D() || IsUser()) {
        if (!engine_) return;
        RestoreCameraState();
        // Plays the wheel step to the engine as a short drag with the right button: a press at the
        // pointer, then a move to a point derived from delta.
        engine_->OnButtonDown(MK_RBUTTON, p);
        engine_->OnMouseMove(MK_RBUTTON, WheelCameraPoint(p, delta));
        SaveCameraState();
        Redraw();
        return;
    }
    // WheelZoom changes the descriptor and returns the boundary it ran into, if any. The message
    // comes up before the view is redrawn.
    ApplyZoomClamp(static_cast<int>(WheelZoom(descriptor_, p, delta)));
    Redraw();
}

// ---- keys ----

void CQLMView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!ready || !input || !active || !enabled) return;
    // Keys are ignored during a drag, so a tool never gets a key between its press and its
    // release.
    if (held_ & (Qt::LeftButton | Qt::RightButton)) return;
    CurrentState.SetAlternateMode(AltOf(event->modifiers()));
    const int key = platform::virtualKeyFromQt(event->key(), event->modifiers());
    // One key stroke can act twice: first as a virtual key for the tool, then through its text for
    // the zoom and axis characters. A key without a virtual code still gets its text handled.
    if (key) KeyDown(event, key);
    for (const QChar c : event->text()) Character(c);
}

void CQLMView::KeyDown(QKeyEvent* event, int key) {
    const Qt::KeyboardModifiers m = event->modifiers();
    if (IsModifierKey(key)) {
        // A held modifier would repeat without changing anything; its first press updates the
        // cursor and then goes on to the tool like other keys.
        if (event->isAutoRepeat()) return;
        RefreshCursor(held_, m);
    }
    CScene* scene = Scene();
    if (scene)
        scene->cursorPoint = scene->previousPoint = ConvertFromScreen(mousePoint_.x, mousePoint_.y, &descriptor_);
    const bool ctrl = (m & Qt::ControlModifier) != 0;
    const bool plain = !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (Is3D()) {
        RestoreCameraState();
    } else {
        tPickDirection direction;
        if (ctrl && PickDirectionOf(key, &direction)) {
            // Ctrl with an arrow is used up here even when no mark moved, so it does not turn into
            // a pan.
            if (MovePickMark(direction)) host_->RedrawViews();
            return;
        }
        if (plain && key == VK_BACK) {
            CurrentState.SetLevel(LV_OBJECTS);
            if (scene) scene->UpdateScene(PR_UPDATE_BLOCKS | PR_REFRESH_BLOCKS);
            host_->RedrawViews();
            return;
        }
        if (plain && key == VK_RETURN) {
            const DWORD r = Dispatch(&CScene::OnLButtonDown, MK_LBUTTON, &mousePoint_);
            // Return acts as a left press at the pointer. If the tool made nothing of it, the key
            // continues below as an ordinary one.
            if (r) {
                if (CurrentState.IsExtendedMode() && input && !(r & PR_OVERLAY)) DrawRadiusCircles(mousePoint_);
                return;
            }
        }
    }
    const DWORD r = Dispatch(&CScene::OnKeyDown, key, &mousePoint_);
    HandleResult(r);
    if (Is3D()) {
        // The tool has first call on the key, and the engine gets it only after the result 0. The
        // camera state is restored again because the dispatch ran in between and may have changed
        // the engine.
        if (!r && engine_) {
            RestoreCameraState();
            if (engine_->OnKeyDown(static_cast<DWORD>(key), 1, event->isAutoRepeat() ? kKeyPreviousDown : 0)) {
                SaveCameraState();
                Redraw();
            }
        }
        return;
    }
    if (CurrentState.IsExtendedMode() && input && !(r & PR_OVERLAY)) DrawRadiusCircles(mousePoint_);
    int dx = 0, dy = 0;
    // Arrows pan only if the tool left the key unused, and not in a user view, whose picture comes
    // from the camera.
    if (!r && !IsUser() && ArrowPan(key, &dx, &dy)) {
        PanView(descriptor_, dx, dy);
        Redraw();
    }
}

void CQLMView::Character(QChar c) {
    if (Is3D() || IsUser()) return;
    // Both characters of a key pair are listed, so Shift makes no difference where they share a
    // key. A character outside Latin-1 turns into 0 and ends in the default branch.
    switch (c.toLatin1()) {
        case '.':
        case '>': {
            // Asks for the pointer's present place instead of using mousePoint_, which excludes
            // moves the view did not handle. Axis is shared, so more than this view is redrawn.
            const QPoint p = mapFromGlobal(QCursor::pos());
            Axis = ConvertFromScreen(p.x(), p.y(), &descriptor_);
            host_->RedrawViews();
            break;
        }
        case '-':
        case '_':
            ApplyZoomClamp(static_cast<int>(ZoomOutAboutCentre(descriptor_, width_, height_)));
            Redraw();
            break;
        case '=':
        case '+':
            ApplyZoomClamp(static_cast<int>(ZoomInAboutCentre(descriptor_, width_, height_)));
            Redraw();
            break;
        default: break;
    }
}

void CQLMView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (!ready || !input || !active || !enabled || (held_ & (Qt::LeftButton | Qt::RightButton))) return;
    const int key = platform::virtualKeyFromQt(event->key(), event->modifiers());
    // The modifiers of a release no longer include the key that went up, so letting go of Shift
    // brings back the plain cursor.
    if (IsModifierKey(key)) RefreshCursor(held_, event->modifiers());
}
