// CQLMView: state, descriptor, drawing calls, pop-up menu, view-type
// commands and activation.  The input handlers are in qlm_view_input.cpp.
#include "ui/view/qlm_view.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <cstring>

#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/log.h"
#include "dravel/state.h"
#include "fennick/dc.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/view/view_descriptor.h"
#include "ui/view/view_math.h"
#include "ui/viewdraw/view_drawing.h"

using qlm::CQtMenuHost;

namespace {

// Command ids from 2024 to 3023, both ends included, belong to plug-in items. OnViewCommand does
// not interpret them but passes them to the host, so an id the view handles itself must lie
// outside this range.
constexpr int kPopupItemFirst = 2024;
constexpr int kPopupItemLast = 3023;
constexpr const char* kCornerTooltip = "Click to display pop-up menu.";

// Looks the item up by its id and quietly skips an id the menu does not hold, so a host may supply
// a menu without some of the view's items. The action is made checkable first, since a check mark
// shows only on a checkable action.
void CheckItem(QMenu* menu, int id, bool checked, bool enabled = true) {
    QAction* a = CQtMenuHost::FindAction(CQtMenuHost::Handle(menu), id);
    if (!a) return;
    a->setCheckable(true);
    a->setChecked(checked);
    a->setEnabled(enabled);
}

// The view-type items form one exclusive group, so the menu marks the
// current type with a radio mark rather than a check.
void GroupViewTypes(QMenu* menu) {
    QActionGroup* group = nullptr;
    for (int id = ID_VIEW_TYPE_FIRST; id <= ID_VIEW_TYPE_LAST; ++id) {
        QAction* a = CQtMenuHost::FindAction(CQtMenuHost::Handle(menu), id);
        if (!a) continue;
        if (!group) {
            group = a->actionGroup();
            if (group && group->isExclusive()) return;  // grouped at an earlier opening
            // The group is a child of the menu, so Qt deletes it with the menu. The first item
            // found decides whether one is needed, which keeps repeated openings of one menu from
            // piling up groups.
            group = new QActionGroup(menu);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
        a->setCheckable(true);
        group->addAction(a);
    }
}

}  // namespace

// Shifts the menu left by its own width so that its right edge meets the click. With a click at x
// = 500 and a menu 180 pixels wide it opens at x = 320; y is unchanged.
QPoint qlm::PopupMenuPlace(const QMenu& menu, const QPoint& click) {
    // A right-to-left menu already ends at the point it opens at.
    if (menu.isRightToLeft()) return click;
    return {click.x() - menu.sizeHint().width(), click.y()};
}

// Blocks until the menu closes. The result 0 stands for no menu and for a menu dismissed without a
// choice, and OpenPopupMenu runs no command for it.
int IViewHost::ExecPopupMenu(QMenu* menu, const QPoint& screenPoint) {
    if (!menu) return 0;
    QAction* chosen = menu->exec(qlm::PopupMenuPlace(*menu, screenPoint));
    return chosen ? CQtMenuHost::CommandId(chosen) : 0;
}

// Both views get the same pair of arguments, since OnActivateView weighs the view types on both
// sides of the switch. The activation comes last, so the flags it sets are not undone by the other
// view's deactivation. Equal pointers, two NULLs included, change nothing.
void SwitchActiveView(CQLMView* from, CQLMView* to) {
    if (from == to) return;
    if (from) from->OnActivateView(false, to, from);
    if (to) to->OnActivateView(true, to, from);
}

// host_ is never NULL: without a host it points at nullHost_, which is declared before host_ and
// so is already built here. The other methods call through host_ without a test and rely on this,
// while engine_ may stay NULL and is tested before use.
CQLMView::CQLMView(CDirect3D* engine, IViewHost* host, QWidget* parent)
    : QWidget(parent), engine_(engine), host_(host ? host : &nullHost_) {
    // Without tracking, Qt sends moves only while a button is held, and the corner button, the
    // tools' hover drawing and the extended-mode circles would not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(32, 32);
    tooltip_ = QString::fromStdString(host_->TranslatePopupText(kCornerTooltip));
    InitNewView(descriptor_, engine_ ? engine_->renderState : qlmEngineState{});
    RefreshRect();
}

CQLMView::~CQLMView() {
    // The shared block forgets the points and the descriptor of a view that
    // is gone.
    tProcParams& p = CurrentState.params;
    // Addresses are compared first because the block is shared: pointers that another view has
    // stored there since must survive this one's end.
    if (p.mousePoint == &mousePoint_ || p.mousePoint == &eventPoint_) p.mousePoint = nullptr;
    if (p.keyFlags == &eventWord_) p.keyFlags = nullptr;
    if (p.view == &descriptor_) p.view = nullptr;
}

void CQLMView::UseHost(IViewHost* host) {
    host_ = host ? host : &nullHost_;
    tooltip_ = QString::fromStdString(host_->TranslatePopupText(kCornerTooltip));
}

// ---- descriptor ----

DWORD CQLMView::SetDescriptor(const qlmViewDescriptor& descriptor) {
    // Works on the view's own copy, so the caller's descriptor keeps its values even when
    // something is mended. Without an engine the limits keep their defaults. The rectangle is
    // refreshed last because the copied one describes wherever the source descriptor was in use.
    std::memcpy(&descriptor_, &descriptor, sizeof descriptor_);
    tDescriptorLimits limits;
    if (engine_) {
        limits.textureCount = engine_->materials.textures.GetCount();
        limits.materialCount = engine_->materials.count();
    }
    const DWORD mends = MendViewDescriptor(descriptor_, limits);
    if (mends) WriteMessage(DescribeMends(mends));
    RefreshRect();
    return mends;
}

DWORD CQLMView::SetDescriptor(const qlmViewDescriptor* descriptor) {
    return descriptor ? SetDescriptor(*descriptor) : 0;
}

QString CQLMView::Caption() const {
    // The bounded length lets a caption fill its whole array without a terminating zero.
    return QString::fromLatin1(descriptor_.caption,
                               static_cast<int>(strnlen(descriptor_.caption, sizeof descriptor_.caption)));
}

// A saved descriptor wins completely: viewType and caption are then ignored. Otherwise a view type
// that IsViewMode rejects becomes VM_FRONT.
void CQLMView::Setup(int viewType, const char* caption, const qlmViewDescriptor* saved) {
    if (saved) {
        SetDescriptor(*saved);
        return;
    }
    SetCaption(descriptor_, caption);
    descriptor_.viewMode = IsViewMode(viewType) ? viewType : VM_FRONT;
}

void CQLMView::RefreshRect() {
    width_ = width();
    height_ = height();
    QWidget* base = engine_ && engine_->window ? engine_->window : window();
    QPoint topLeft(0, 0);
    if (base && base != this) {
        // mapTo needs an ancestor, so for a separate engine window the offset is the difference of
        // two global positions. A 640 by 480 view at (200, 50) in the frame gets the rectangle
        // {200, 50, 840, 530}; right and bottom lie one past the last pixel.
        topLeft = base->isAncestorOf(this) ? mapTo(base, QPoint(0, 0))
                                           : mapToGlobal(QPoint(0, 0)) - base->mapToGlobal(QPoint(0, 0));
    }
    descriptor_.rect = {topLeft.x(), topLeft.y(), topLeft.x() + width_, topLeft.y() + height_};
}

// ---- drawing ----

CScene* CQLMView::Scene() const { return host_->Scene(); }
bool CQLMView::EditorBit() const { return (host_->EditorWord() & 1) != 0; }
bool CQLMView::Is3D() const { return descriptor_.viewMode == VM_3D; }
bool CQLMView::IsUser() const { return descriptor_.viewMode == VM_USER; }

// Redraw and ShowFrame both build their input here, so the two paths see the same flags. The
// structure holds pointers to the live descriptor and parameter block, not copies of them.
void CQLMView::FillDrawInput(tViewDrawInput& in) {
    in.view = &descriptor_;
    in.engine = engine_;
    in.scene = Scene();
    in.params = &CurrentState.params;
    in.ready = ready && isVisible();
    in.enabled = enabled;
    in.active = active;
    in.frameReady = host_->FrameReady();
    in.editorBit = EditorBit();
    in.cornerRaised = cornerRaised_;
}

// Counts the request even when nothing is drawn. The view's camera state goes into the engine
// before RedrawView, and the tools' copy is dropped because the new picture replaces it. The
// widget itself is painted later, by the paintEvent that update() schedules.
void CQLMView::Redraw() {
    ++redraws_;
    if (!ready || !isVisible()) return;
    if (enabled && host_->FrameReady()) RestoreCameraState();
    tViewDrawInput in;
    FillDrawInput(in);
    DropShown();
    RedrawView(in);
    circles_ = false;
    update();
}

void CQLMView::Disable() {
    enabled = false;
    active = false;
    input = false;
    Redraw();
}

void CQLMView::RedrawIfEnabled() {
    if (enabled) Redraw();
}

// The context argument is unused. Unlike Redraw this leaves circles_ set, so a caller that wants
// the circles gone clears the flag first, as mouseMoveEvent does.
void CQLMView::ShowFrame(CDC*) {
    tViewDrawInput in;
    FillDrawInput(in);
    DropShown();
    ShowViewFrame(in);
    update();
}

// The cast gives NULL for any other kind of backend. Callers take that as an ordinary case: no
// window context is handed out and the view paints white.
tGLBackend* CQLMView::Presenter() const { return engine_ ? dynamic_cast<tGLBackend*>(&engine_->Backend()) : nullptr; }

bool CQLMView::ShownIsCurrent() const {
    const tGLBackend* gl = Presenter();
    return gl && !shown_.isNull() && shownKey_ == gl->FrontImage().cacheKey() &&
           shown_.size() == QSize(width_, height_);
}

void CQLMView::DropShown() {
    // A context still painting on the copy keeps it; the key tells it stale.
    if (!dcOut_) shown_ = QImage();
}

std::unique_ptr<CDC> CQLMView::GetWindowDC() {
    tGLBackend* gl = Presenter();
    // One context at a time: it paints straight onto shown_, which must not be replaced under it.
    if (dcOut_ || !gl || !ready || !Scene() || width_ <= 0 || height_ <= 0) return nullptr;
    const QImage& front = gl->FrontImage();
    if (front.isNull()) return nullptr;
    // A copy that is still current is used again, so the drawing of successive dispatches adds up
    // until the next presentation.
    if (!ShownIsCurrent()) {
        const RECT& r = descriptor_.rect;
        // Pixels outside the front image come out black, as off-screen parts do.
        shown_ = front.copy(QRect(r.left, r.top, width_, height_));
        shownKey_ = front.cacheKey();
    }
    dcOut_ = true;
    auto dc = std::make_unique<CDC>(&shown_);
    const RECT clip{0, 0, width_, height_};
    dc->SetClipRect(&clip);
    return dc;
}

// Accepts the NULL that GetWindowDC may have returned. The order matters: the shared block drops
// its pointer before the context dies, and the context ends before dcOut_ is cleared, because from
// then on DropShown may discard the image it painted on.
void CQLMView::ReleaseWindowDC(std::unique_ptr<CDC> dc) {
    if (!dc) return;
    tProcParams& p = CurrentState.params;
    if (p.dc == dc.get()) p.dc = nullptr;
    dc.reset();
    dcOut_ = false;
    update();
}

void CQLMView::OnDraw(CDC* dc) {
    if (ready && isVisible()) ShowFrame(dc);
}

// What the last presentation put on the screen for this view, then the
// extended-mode circles.  Painting never presents again itself: presenting
// schedules this paint.
void CQLMView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const RECT& r = descriptor_.rect;
    tGLBackend* gl = Presenter();
    // The copy with the tools' drawing comes first; painting the front image instead would wipe
    // the rubber bands at any repaint. White is the last resort, for a view not ready, without a
    // scene or without a presented image.
    if (ready && Scene() && ShownIsCurrent())
        painter.drawImage(0, 0, shown_);
    else if (ready && Scene() && gl && !gl->FrontImage().isNull())
        gl->PaintFront(painter, rect(), r);
    else
        painter.fillRect(rect(), Qt::white);
    if (circles_) {
        const tPenDesc& pen = Global.pens[PEN_RUBBER_BAND];
        // Red sits in the low byte: 0x000080FF gives red 255, green 128 and blue 0.
        const DWORD c = pen.colour;  // 0x00BBGGRR
        painter.setPen(QPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), pen.width > 0 ? pen.width : 1));
        painter.setBrush(Qt::NoBrush);
        // The centre is a client point that includes the wrap offset, while the painter needs
        // widget pixels. A centre x of 700 with an offset of 200 is painted at 500.
        const QPoint centre(circleCentre_.x - wrapOffset_.x, circleCentre_.y - wrapOffset_.y);
        for (int radius : {CurrentState.innerRadius, CurrentState.outerRadius})
            painter.drawEllipse(centre, radius, radius);
    }
}

void CQLMView::DrawRadiusCircles(POINT centre) {
    if (!input || !active) return;
    circles_ = true;
    circleCentre_ = centre;
    // Marks the circles as an overlay of the last result, so the next mouse move presents the view
    // again before it dispatches.
    lastResult_ |= PR_OVERLAY;
    update();
}

// ---- engine-state mirror ----

void CQLMView::SaveCameraState() {
    // Copies from the engine into the descriptor; RestoreCameraState goes the other way. Camera
    // input is bracketed by the two: restore, let the engine move, save. Without the restore the
    // engine would move from whatever state it last held, and without the save the move would be
    // lost at the next Redraw.
    if (engine_) SaveEngineState(descriptor_, *engine_);
}

void CQLMView::RestoreCameraState() {
    if (engine_) RestoreEngineState(descriptor_, *engine_);
}

void CQLMView::ResetView() {
    if (engine_ && (Is3D() || IsUser())) engine_->ResetCamera();
    SaveCameraState();
    if (QWidget::mouseGrabber() == this) releaseMouse();
    pressPoint_ = mousePoint_ = {0, 0};
    wrapOffset_ = {0, 0};
    active = input = false;
    enabled = true;
    // Judged before the fields are reset. A view with an unknown type becomes a front view through
    // RunViewType, which also gives it the matching caption.
    const bool knownType = IsViewMode(descriptor_.viewMode);
    ResetViewFields(descriptor_);
    if (!knownType) RunViewType(ID_VIEW_FRONT);
    RefreshRect();
    Redraw();
}

tPOINT2D CQLMView::GetViewCentre() const { return ViewCentre(descriptor_, width_, height_); }

void CQLMView::SetViewCentre(float x, float y) { ::SetViewCentre(descriptor_, width_, height_, x, y); }

// ---- pop-up menu and commands ----

void CQLMView::FillPopupParams() {
    // No event is under way, so there is no context and no flags word to offer. The points and the
    // descriptor are members, so their addresses outlast this call; the destructor withdraws them.
    tProcParams& p = CurrentState.params;
    p.dc = nullptr;
    p.keyFlags = nullptr;
    p.mousePoint = &mousePoint_;
    p.view = &descriptor_;
    if (CScene* scene = Scene()) {
        p.objectSet = scene->Objects();
        p.splines = scene->Splines();
        p.cursorPoint = &scene->cursorPoint;
        p.previousPoint = &scene->previousPoint;
        p.pressPoint = &scene->pressPoint;
        p.dragValue1 = &scene->dragValue1;
        p.dragValue2 = &scene->dragValue2;
        p.undoStack = scene->UndoStack();
    }
}

void CQLMView::OpenPopupMenu(POINT point) {
    pressPoint_ = point;
    FillPopupParams();
    QMenu* menu = host_->PopupMenu();
    if (menu) {
        // The host prepares its items first, then the view sets the marks of its own items. A type
        // without defaults leaves all the view-type items unmarked.
        host_->PreparePopupItems(*this, menu);
        CheckItem(menu, ID_VIEW_ENABLED, enabled);
        CheckItem(menu, ID_VIEW_SEE_THROUGH, (descriptor_.flags & VF_SEE_THROUGH) != 0,
                  descriptor_.viewMode != VM_UVMAPPER);
        GroupViewTypes(menu);
        const tViewTypeDefaults* current = DefaultsOfViewType(descriptor_.viewMode);
        for (int id = ID_VIEW_TYPE_FIRST; id <= ID_VIEW_TYPE_LAST; ++id)
            CheckItem(menu, id, current && current->command == id);
    }
    ++popupCount_;
    const int chosen = host_->ExecPopupMenu(menu, mapToGlobal(QPoint(point.x, point.y)));
    // Opening the menu activates the view even when nothing is chosen. The flags are set before
    // the command runs, so its redraw already shows the view as active.
    input = active = true;
    if (chosen) OnViewCommand(chosen);
}

// Leaves the redraw to the caller. An unknown command changes nothing, and without a scene or
// object set the mapper index is -1. Zeroing the press point moves it off the corner click, which
// is why the corner press is remembered in cornerPress_ as well.
void CQLMView::RunViewType(int command) {
    const tViewTypeDefaults* type = DefaultsOfCommand(command);
    if (!type) return;
    const std::string caption = host_->TranslatePopupText(type->caption);
    CScene* scene = Scene();
    const int mapper = scene && scene->Objects() ? scene->Objects()->GetMapperObjectMaterialIndex() : -1;
    ApplyViewType(descriptor_, *type, caption.c_str(), mapper);
    pressPoint_ = mousePoint_ = {0, 0};
}

// The view's own commands fall through to one common Redraw. A plug-in item returns earlier: it
// gets fresh parameters, and any redraw is left to the host.
bool CQLMView::OnViewCommand(int id) {
    if (id == ID_VIEW_ENABLED) {
        enabled = !enabled;
    } else if (id == ID_VIEW_SEE_THROUGH) {
        descriptor_.flags ^= VF_SEE_THROUGH;
    } else if (DefaultsOfCommand(id)) {
        RunViewType(id);
    } else if (id >= kPopupItemFirst && id <= kPopupItemLast) {
        FillPopupParams();
        host_->RunPopupItem(*this, id);
        return true;
    } else {
        return false;
    }
    Redraw();
    return true;
}

// ---- activation ----

void CQLMView::OnActivateView(bool activate, CQLMView* activated, CQLMView* deactivated) {
    // setFocus and the host's ActivateView can lead back here, and activating_ stops such a nested
    // call from changing the flags halfway through.
    if (!ready || activating_) return;
    activating_ = true;
    active = activate;
    cornerRaised_ = true;
    const bool editor = EditorBit();
    const auto is3D = [](const CQLMView* v) { return v && v->Descriptor().viewMode == VM_3D; };
    if (activate) {
        setFocus();
        // Without the editor bit, going from one flat view to another makes this one active but
        // does not turn on its input. The release of the click then ends in ActivationClick, so
        // the first click selects the view and does not reach the tool.
        if (editor || activated == deactivated || Is3D() || is3D(deactivated)) input = true;
        if (editor) {
            host_->ActivateView(this);
            Redraw();
        } else if (!Is3D()) {
            for (int i = 0; i < host_->SplitViewCount(); ++i) {
                CQLMView* other = host_->SplitView(i);
                // Only the other flat views lose their flags; 3D views keep theirs beside an
                // active flat view.
                if (!other || other == this || is3D(other)) continue;
                other->active = false;
                other->input = false;
            }
            host_->RedrawViews();
        }
    } else if (activated && !is3D(activated)) {
        if (!Is3D()) active = input = editor;
        if (QWidget::mouseGrabber() == this) releaseMouse();
        host_->RedrawViews();
    } else {
        // Reached when the newly active view is 3D or there is none: this view stays active and
        // keeps taking input.
        active = input = true;
        host_->RedrawViews();
    }
    activating_ = false;
}

int CQLMView::MovePickMark(tPickDirection direction) {
    CScene* scene = Scene();
    if (!scene || !scene->Objects()) return 0;
    return ::MovePickMark(*scene->Objects(), CurrentState.GetLevel(), descriptor_.viewMode,
                          CurrentState.IsSelectedMode() != 0, direction);
}

void CQLMView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RefreshRect();
    // Dropped here as well because Redraw returns early for a view that is hidden or not ready,
    // and the old copy no longer has the right size.
    DropShown();
    if (ready) Redraw();
}

void CQLMView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    RefreshRect();
}
