// CQLMView: one editing view of the main window (a split pane or the
// full-screen pane).  It owns its view descriptor, turns mouse, wheel and
// key input into dispatches to the scene controller or camera moves of the
// render engine, keeps its copy of the engine's per-view render state,
// zooms and pans, and runs its pop-up menu.  How it paints is
// ui/viewdraw/view_drawing.h; what it asks of the main window is IViewHost.
//
// Client points are the widget's pixels plus the wrap offset that cursor
// wrapping accumulates during a drag.  The descriptor's rectangle is the
// view's place in the engine's back buffer: its pixels relative to the
// engine's window (the frame), or to its own top-level window when the
// engine has none.
#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "sdk/types.h"
#include "sdk/viewdesc.h"
#include "ui/view/view_host.h"
#include "ui/view/view_pick.h"

class CDC;
class CDirect3D;
class CScene;
class tGLBackend;
struct tViewDrawInput;

class CQLMView : public QWidget {
public:
    // `engine` and `host` may be NULL (no camera, no drawing; a host that
    // does nothing).  The view starts not ready: it neither draws nor takes
    // input until `ready` is set (the end of start-up).
    CQLMView(CDirect3D* engine, IViewHost* host, QWidget* parent = nullptr);
    ~CQLMView() override;

    // ---- the view's flags ----
    bool active = false;  // the frame's active view (caption colour, frame pen)
    bool input = false;   // takes tool input
    bool enabled = true;  // pop-up item "Enabled"
    bool ready = false;   // start-up finished for this view

    // ---- descriptor ----
    const qlmViewDescriptor& Descriptor() const { return descriptor_; }
    qlmViewDescriptor* DescriptorPointer() { return &descriptor_; }
    // Copies the descriptor, mends what could make drawing or input fail
    // (the mends are logged and returned as VD_ bits) and takes the
    // rectangle from the window.  NULL changes nothing.
    DWORD SetDescriptor(const qlmViewDescriptor& descriptor);
    DWORD SetDescriptor(const qlmViewDescriptor* descriptor);
    QString Caption() const;
    int ViewMode() const { return descriptor_.viewMode; }
    // The frame's set-up: with `saved` all its bytes (checked as above),
    // else the caption and the view type.
    void Setup(int viewType, const char* caption, const qlmViewDescriptor* saved);
    // Rectangle, width and height from the window.
    void RefreshRect();

    // ---- drawing (ui/viewdraw) ----
    virtual void Redraw();
    // Clears enabled, active and input, then Redraw.
    virtual void Disable();
    void RedrawIfEnabled();
    // How often Redraw was asked for (drawn or not).
    int RedrawCount() const { return redraws_; }
    // Presents the view's rectangle of the back buffer and repaints.
    void ShowFrame(CDC* dc);
    virtual void OnDraw(CDC* dc);

    // The view sets its cursor again, as when the pointer enters it: the
    // active tool's cursor for the buttons held and the keys down (see
    // RefreshCursor); an active view also takes the focus.
    void OnSetCursor();

    // ---- engine-state mirror ----
    void SaveCameraState();
    void RestoreCameraState();

    // New document: camera (3D, User), engine state, flags, scale, offsets,
    // colours and points to their defaults; then Redraw.
    void ResetView();

    // The scene point at the centre pixel, and the offsets putting one there.
    tPOINT2D GetViewCentre() const;
    void SetViewCentre(float x, float y);

    // Pop-up commands: 4432 Enabled, 4433 See-Through, 4434-4442 the view
    // types, 2024-3023 plug-in items (through the host).  False for others.
    bool OnViewCommand(int id);
    // The frame's active view changes (SwitchActiveView calls it on both).
    virtual void OnActivateView(bool activate, CQLMView* activated, CQLMView* deactivated);
    // A left press and a left release with no key flags at the last pointer
    // pixel (the numeric bar's push button confirms the active tool so).
    void ConfirmClick();
    // Ctrl+arrow picking in this view; 1 when a mark moved.
    int MovePickMark(tPickDirection direction);

    // ---- state, for the frame and tests ----
    POINT PressPoint() const { return pressPoint_; }
    POINT MousePoint() const { return mousePoint_; }
    POINT WrapOffset() const { return wrapOffset_; }
    // Takes over another view's press and pointer points (full screen).
    void TakePoints(const CQLMView& other) {
        pressPoint_ = other.pressPoint_;
        mousePoint_ = other.mousePoint_;
    }
    int ViewWidth() const { return width_; }
    int ViewHeight() const { return height_; }
    bool CornerRaised() const { return cornerRaised_; }
    DWORD LastResult() const { return lastResult_; }
    const QString& Tooltip() const { return tooltip_; }
    // How often the pop-up menu was opened.
    int PopupCount() const { return popupCount_; }
    CDirect3D* Engine() const { return engine_; }
    IViewHost& Host() { return *host_; }

protected:
    // A view built by a derived class takes its host after the base (NULL:
    // the host that does nothing); the corner tooltip is translated again.
    void UseHost(IViewHost* host);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    using tSceneEvent = DWORD (CScene::*)(CDC*, int*, POINT*, POINT*, qlmViewDescriptor*);

    CScene* Scene() const;
    bool EditorBit() const;
    bool Is3D() const;
    bool IsUser() const;
    bool ToCamera(bool alt) const;
    void FillDrawInput(tViewDrawInput& in);
    // The engine's OpenGL backend, NULL without one.
    tGLBackend* Presenter() const;
    // The window's device context of one dispatch: a painter over the
    // view's part of what is shown, view pixels as they are.  NULL without
    // a presented image (no OpenGL, no document) or while one is out.
    std::unique_ptr<CDC> GetWindowDC();
    // Ends the context and repaints what was drawn on it.
    void ReleaseWindowDC(std::unique_ptr<CDC> dc);
    // What the tools drew still lies over the current presentation.
    bool ShownIsCurrent() const;
    // Forgets the tools' drawing (a presentation restores the view).
    void DropShown();
    // `point` is one of the view's own points (eventPoint_ or mousePoint_):
    // the addresses the dispatch leaves in CurrentState.params stay valid
    // after the event, for the timers and lists that read them later.
    DWORD Dispatch(tSceneEvent event, int flagsOrKey, POINT* point);
    void HandleResult(DWORD result);
    void FillPopupParams();
    void OpenPopupMenu(POINT point);
    void RunViewType(int command);
    void ApplyZoomClamp(int clamp);
    void CameraPress(DWORD flags, POINT point);
    void ActivationClick(POINT point, bool releaseCapture);
    void TrackCorner(POINT raw);
    bool WrapCursor(QMouseEvent* event, POINT point);
    void DrawRadiusCircles(POINT centre);
    void RefreshCursor(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void Press(QMouseEvent* event);
    void LeftPress(int flags, bool alt, POINT point);
    void RightPress(int flags, bool alt, POINT point);
    void LeftRelease(int flags, Qt::MouseButtons buttons, POINT point);
    void RightRelease(int flags, Qt::MouseButtons buttons, bool alt, POINT point);
    // A release that ends a press on the corner button (or whose press point
    // is inside it) is not handled; the button state `buttons` is after it.
    bool EndsCornerPress(Qt::MouseButtons buttons);
    void KeyDown(QKeyEvent* event, int key);
    void Character(QChar c);

    CDirect3D* engine_;
    IViewHost nullHost_;
    IViewHost* host_;
    qlmViewDescriptor descriptor_{};
    POINT pressPoint_ = {0, 0};
    POINT mousePoint_ = {0, 0};
    // The point and the flags word (or key) of the last mouse event or key
    // handed to the scene controller: its tProcParams.mousePoint and
    // keyFlags point here, not at the handler's locals.
    POINT eventPoint_ = {0, 0};
    int eventWord_ = 0;
    POINT wrapOffset_ = {0, 0};
    int width_ = 0;
    int height_ = 0;
    QString tooltip_;
    bool cornerRaised_ = true;
    DWORD lastResult_ = 0;
    int popupCount_ = 0;
    int redraws_ = 0;
    // The buttons held after the last mouse event.
    Qt::MouseButtons held_ = Qt::NoButton;
    bool activating_ = false;
    // The last press went down on the corner button: its release belongs to
    // the pop-up menu, whatever its command did to pressPoint.  The next
    // press ends it (where the menu took the release itself).
    bool cornerPress_ = false;
    // Extended-mode circles painted over the presented image until the next
    // move restores it.
    bool circles_ = false;
    POINT circleCentre_ = {0, 0};
    // What the view shows while tools have drawn over the presented image:
    // a copy of the view's part of the front image with their drawing, and
    // the front image's key when it was copied (any later presentation
    // changes the key and so restores the view).
    QImage shown_;
    qint64 shownKey_ = 0;
    bool dcOut_ = false;
};

// The frame's active view changes from `from` to `to` (either may be NULL):
// `from` is told first, then `to`, as a frame does when it activates a view.
void SwitchActiveView(CQLMView* from, CQLMView* to);
