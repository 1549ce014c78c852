// Shared pieces of the editing-view tests: one QApplication, a tool that
// records what every handler sees, a host with split views and a scripted
// pop-up menu, a camera backend that counts its calls, and synthetic input.
#pragma once
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "fennick/device.h"
#include "fennick/direct3d.h"
#include "platform/scripted.h"
#include "support/gl_app.h"
#include "support/view_driver.h"
#include "ui/view/qlm_view.h"

namespace viewtest {

// Offscreen unless told otherwise (the xcb platform's D-Bus connection
// would show up in the leak report at exit).  The present and device-context
// tests draw with OpenGL through the offscreen platform's connection to the
// X display when one is named.
inline void EnsureApp() {
    if (QApplication::instance()) return;
    qltest::ChooseGLPlatform(qltest::tGLPlatform::Offscreen);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_ui_view";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the input devices the synthetic events create outlive
    // a static application object at exit.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// What one tool handler saw.
struct tSeen {
    int event;  // 0 LBD, 1 LBU, 2 move, 3 move LBD, 4 move RBD, 5 RBD, 6 RBU, 7 key
    tPOINT cursor;
    int flags;
    POINT mouse;
    int viewMode;
    bool operator==(const tSeen& o) const {
        return event == o.event && cursor.x == o.cursor.x && cursor.y == o.cursor.y && cursor.z == o.cursor.z &&
               flags == o.flags && mouse.x == o.mouse.x && mouse.y == o.mouse.y && viewMode == o.viewMode;
    }
};

inline std::vector<tSeen>& Seen() {
    static std::vector<tSeen> seen;
    return seen;
}

template <int Event>
DWORD RecordHandler(tProcParams* p) {
    Seen().push_back({Event, p->cursorPoint ? *p->cursorPoint : tPOINT{0, 0, 0}, p->keyFlags ? *p->keyFlags : -1,
                      p->mousePoint ? *p->mousePoint : POINT{-1, -1}, p->view ? p->view->viewMode : 0});
    return 0;
}

inline void InstallRecordingTool() {
    qlmProcsSet& s = CurrentState.toolSet;
    s.onLButtonDown = &RecordHandler<0>;
    s.onLButtonUp = &RecordHandler<1>;
    s.onMouseMove = &RecordHandler<2>;
    s.onMouseMoveLBD = &RecordHandler<3>;
    s.onMouseMoveRBD = &RecordHandler<4>;
    s.onRButtonDown = &RecordHandler<5>;
    s.onRButtonUp = &RecordHandler<6>;
    s.onKey = &RecordHandler<7>;
    Seen().clear();
}

inline int CountOf(int event) {
    int n = 0;
    for (const tSeen& s : Seen()) n += s.event == event;
    return n;
}

// A frame stand-in: the document's scene, the split views with one active
// view switched as a frame does, and a pop-up menu that only counts.
class TestHost : public IViewHost {
public:
    explicit TestHost(CScene* scene) : scene_(scene) {}
    CScene* Scene() override { return scene_; }
    int EditorWord() override { return editor; }
    void ActivateView(CQLMView* view) override {
        CQLMView* previous = activeView;
        activeView = view;
        SwitchActiveView(previous, view);
    }
    int SplitViewCount() override { return static_cast<int>(views.size()); }
    CQLMView* SplitView(int i) override { return views[static_cast<size_t>(i)]; }
    void RedrawViews() override { ++redraws; }
    int ExecPopupMenu(QMenu*, const QPoint&) override {
        ++popups;
        return popupAnswer;
    }

    std::vector<CQLMView*> views;
    CQLMView* activeView = nullptr;
    int editor = 0;
    int redraws = 0;
    int popups = 0;
    int popupAnswer = 0;

private:
    CScene* scene_;
};

// Camera calls of the engine, recorded; every call reports a change.
struct CameraCall {
    int kind;  // 0 button down, 1 move, 2 key
    DWORD flags;
    POINT point;
};
class CameraBackend : public tRenderBackend {
public:
    explicit CameraBackend(std::vector<CameraCall>* calls) : calls_(calls) {}
    int OnButtonDown(CDirect3D&, DWORD flags, POINT point) override {
        calls_->push_back({0, flags, point});
        return 1;
    }
    int OnMouseMove(CDirect3D&, DWORD flags, POINT point) override {
        calls_->push_back({1, flags, point});
        return 1;
    }
    int OnKeyDown(CDirect3D&, DWORD key, DWORD, DWORD) override {
        calls_->push_back({2, 0, {static_cast<int>(key), 0}});
        return 1;
    }

private:
    std::vector<CameraCall>* calls_;
};

// ---- synthetic input ----

inline Qt::MouseButton QtButton(qltest::Button b) { return b == qltest::Left ? Qt::LeftButton : Qt::RightButton; }

inline Qt::KeyboardModifiers Modifiers(qltest::Keys k) {
    Qt::KeyboardModifiers m;
    if (k.shift) m |= Qt::ShiftModifier;
    if (k.ctrl) m |= Qt::ControlModifier;
    if (k.alt) m |= Qt::AltModifier;
    return m;
}

// Sends mouse events with the buttons held as a real pointer would.
class Pointer {
public:
    explicit Pointer(CQLMView& view) : view_(view) {}
    void Move(int x, int y, qltest::Keys k = {}) { Send(QEvent::MouseMove, Qt::NoButton, x, y, k); }
    void Press(qltest::Button b, int x, int y, qltest::Keys k = {}) {
        buttons_ |= QtButton(b);
        Send(QEvent::MouseButtonPress, QtButton(b), x, y, k);
    }
    void Release(qltest::Button b, int x, int y, qltest::Keys k = {}) {
        buttons_ &= ~QtButton(b);
        Send(QEvent::MouseButtonRelease, QtButton(b), x, y, k);
    }
    void Click(qltest::Button b, int x, int y, qltest::Keys k = {}) {
        Press(b, x, y, k);
        Release(b, x, y, k);
    }
    void Wheel(int x, int y, int delta) {
        const QPointF local(x, y);
        QWheelEvent e(local, view_.mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view_, &e);
    }

private:
    void Send(QEvent::Type type, Qt::MouseButton button, int x, int y, qltest::Keys k) {
        const QPointF local(x, y);
        QMouseEvent e(type, local, view_.mapToGlobal(local), button, buttons_, Modifiers(k));
        QApplication::sendEvent(&view_, &e);
    }
    CQLMView& view_;
    Qt::MouseButtons buttons_;
};

inline void SendKey(CQLMView& view, int qtKey, const QString& text = {}, Qt::KeyboardModifiers m = {}) {
    QKeyEvent down(QEvent::KeyPress, qtKey, m, text);
    QApplication::sendEvent(&view, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, m, text);
    QApplication::sendEvent(&view, &up);
}

// A shown, ready, active view with input over `scene`, `width` x `height`.
inline std::unique_ptr<CQLMView> MakeView(CDirect3D* engine, IViewHost* host, const qlmViewDescriptor& d,
                                          int width = 400, int height = 300) {
    EnsureApp();
    auto view = std::make_unique<CQLMView>(engine, host);
    view->resize(width, height);
    view->SetDescriptor(d);
    view->show();
    view->ready = true;
    view->active = view->input = true;
    view->RefreshRect();
    return view;
}

}  // namespace viewtest
