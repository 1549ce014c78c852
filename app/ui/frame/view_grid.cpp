/*
 * Builds four split views and a full-screen view as the two pages of one stacked layout, and keeps
 * track of which page is shown and which view is active. fullScreen_ picks the page, so redraws
 * and 3D disabling reach only the views on it. ToggleFullScreen carries the descriptor and centre
 * from a pane to the full-screen view and later back into the same pane, which fullScreenPane_
 * remembers. Build has to run first, since it creates the views and the splitter that the other
 * methods work on.
 */
#include "ui/frame/view_grid.h"

#include <algorithm>

#include <QApplication>
#include <QSplitter>
#include <QStackedLayout>
#include <QWidget>

#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"
#include "ui/view/qlm_view.h"

using qlm::CViewGrid;

namespace {

constexpr int kMinimumScalingWidth = 10;

// Gives `view` the descriptor, its scale multiplied by the width ratio when
// the old view was wide enough, and the scene point `centre` at its centre.
void MoveDescriptor(CQLMView& view, qlmViewDescriptor descriptor, int fromWidth, tPOINT2D centre) {
    // A pane 400 pixels wide moved to a view of 1200 triples the scale. An old width of 10 or
    // less, zero included, leaves the scale alone, which also keeps the division away from zero.
    if (fromWidth > kMinimumScalingWidth)
        descriptor.scale *= static_cast<float>(view.width()) / static_cast<float>(fromWidth);
    view.SetDescriptor(descriptor);
    view.SetViewCentre(centre.x, centre.y);
}

}  // namespace

QWidget* CViewGrid::Build(QWidget* parent, CDirect3D* engine, IViewHost* host, const tViewDescriptors* saved) {
    auto* client = new QWidget(parent);
    viewStack_ = new QStackedLayout(client);
    viewStack_->setStackingMode(QStackedLayout::StackOne);
    splitter_ = new QSplitter(Qt::Vertical, client);
    fullScreenView_ = new CQLMView(engine, host, client);
    viewStack_->addWidget(splitter_);
    viewStack_->addWidget(fullScreenView_);
    viewStack_->setCurrentWidget(splitter_);
    const tViewDescriptors defaults = DefaultViewDescriptors();
    for (int row = 0; row < 2; ++row) {
        auto* rowSplitter = new QSplitter(Qt::Horizontal, splitter_);
        for (int col = 0; col < 2; ++col) {
            // Row 1, column 0 gives pane 2, the Top view; the same index picks the view, its
            // default mode and caption, and its saved descriptor.
            const size_t pane = static_cast<size_t>(row * 2 + col);
            views_[pane] = new CQLMView(engine, host, rowSplitter);
            views_[pane]->resize(320, 240);
            views_[pane]->Setup(defaults[pane].viewMode, defaults[pane].caption, saved ? &(*saved)[pane] : nullptr);
            views_[pane]->RefreshRect();
        }
    }
    return client;
}

std::array<CQLMView*, 5> CViewGrid::AllViews() const {
    return {views_[0], views_[1], views_[2], views_[3], fullScreenView_};
}

CQLMView* CViewGrid::ActiveView() const {
    if (activeView_) return activeView_;
    for (CQLMView* view : AllViews())
        if (view && view->active) return view;
    return nullptr;
}

void CViewGrid::Activate(CQLMView* view, bool notify) {
    if (QApplication::activeModalWidget()) return;  // a modal dialog runs
    CQLMView* previous = activeView_;
    // Stored before the switch is announced, so code run by SwitchActiveView already gets the new
    // view from ActiveView.
    activeView_ = view;
    if (notify) SwitchActiveView(previous, view);
}

CQLMView* CViewGrid::NextPane(bool previous) const {
    CQLMView* active = ActiveView();
    size_t pane = 0;
    for (size_t i = 0; i < views_.size(); ++i)
        if (views_[i] == active) pane = i;
    // Going back adds count - 1 instead of subtracting, so pane 0 steps to (0 + 4 - 1) % 4 = 3
    // without an unsigned value passing below zero.
    const size_t count = views_.size();
    return views_[active ? (previous ? pane + count - 1 : pane + 1) % count : 0];
}

void CViewGrid::RedrawShown() {
    if (fullScreen_) {
        fullScreenView_->RedrawIfEnabled();
        return;
    }
    for (CQLMView* view : views_) view->RedrawIfEnabled();
}

void CViewGrid::Redraw3D() {
    if (fullScreen_) {
        if (fullScreenView_->ViewMode() == VM_3D) fullScreenView_->Redraw();
        return;
    }
    for (CQLMView* view : views_)
        if (view->ViewMode() == VM_3D) view->Redraw();
}

void CViewGrid::Disable3D() {
    if (fullScreen_) {
        if (fullScreenView_->ViewMode() == VM_3D) fullScreenView_->Disable();
        return;
    }
    for (CQLMView* view : views_)
        if (view->ViewMode() == VM_3D) view->Disable();
}

void CViewGrid::Layout() {
    if (fullScreen_)
        fullScreenView_->setGeometry(splitter_->geometry());
    else
        viewStack_->activate();
}

bool CViewGrid::ToggleFullScreen(bool alwaysActive) {
    CQLMView* active = ActiveView();
    if (!active) return false;
    fullScreen_ = !fullScreen_;
    CurrentState.SwitchMode(MODE_FULLSCREEN);
    // The view holding the mouse may be hidden by the switch, so its grab ends first.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

    CQLMView* target = nullptr;
    if (fullScreen_) {
        EnterFullScreen(*active);
        target = fullScreenView_;
    } else {
        LeaveFullScreen();
        target = views_[static_cast<size_t>(fullScreenPane_)];
    }
    Activate(target, true);
    // On the way in the target is none of the four panes, so all of them are switched off; on the
    // way out the other three are.
    if (!alwaysActive)
        for (CQLMView* view : views_)
            if (view != target) view->active = view->input = false;
    target->input = target->enabled = target->active = true;
    return true;
}

void CViewGrid::EnterFullScreen(CQLMView& source) {
    fullScreenPane_ = 0;
    for (size_t i = 0; i < views_.size(); ++i)
        if (views_[i] == &source) fullScreenPane_ = static_cast<int>(i);
    CQLMView& full = *fullScreenView_;
    full.TakePoints(source);
    full.ready = source.ready;
    full.active = source.active;
    full.enabled = source.enabled;
    // The size is set before MoveDescriptor, which divides the view's new width by the pane's;
    // going from a 400 pixel pane to an 800 pixel splitter doubles the scale.
    full.setGeometry(splitter_->geometry());
    viewStack_->setCurrentWidget(fullScreenView_);
    full.raise();
    MoveDescriptor(full, source.Descriptor(), source.width(), source.GetViewCentre());
}

void CViewGrid::LeaveFullScreen() {
    viewStack_->setCurrentWidget(splitter_);
    // Lays the split page out now, so that the pane's width is current when MoveDescriptor forms
    // the ratio; going back from 800 to 400 pixels halves the scale.
    viewStack_->activate();
    CQLMView& target = *views_[static_cast<size_t>(fullScreenPane_)];
    MoveDescriptor(target, fullScreenView_->Descriptor(), fullScreenView_->width(), fullScreenView_->GetViewCentre());
}

tViewDescriptors CViewGrid::Descriptors() const {
    tViewDescriptors layout{};
    for (size_t i = 0; i < layout.size(); ++i) layout[i] = views_[i]->Descriptor();
    return layout;
}

void CViewGrid::SetDescriptors(const tViewDescriptors& views) {
    for (size_t i = 0; i < views.size(); ++i) views_[i]->SetDescriptor(views[i]);
}

namespace {

// The splitter's first widget gets `first` of the space its widgets share.
void SizeFirst(QSplitter& splitter, int first, int extent) {
    int total = 0;
    for (int size : splitter.sizes()) total += size;
    // The sizes can add up to zero while the splitter is not laid out; its own extent then stands
    // in. With 600 to share, a request for 700 is cut to 600 and leaves 0 for the second widget.
    if (total <= 0) total = extent;
    first = std::clamp(first, 0, std::max(total, 0));
    splitter.setSizes({first, total - first});
}

}  // namespace

void CViewGrid::SizeFirstPane(int width, int height) {
    if (!splitter_) return;
    SizeFirst(*splitter_, height, splitter_->height());
    for (int row = 0; row < splitter_->count(); ++row)
        if (auto* columns = qobject_cast<QSplitter*>(splitter_->widget(row)))
            SizeFirst(*columns, width, columns->width());
}

void CViewGrid::ApplySoftwareFlag(bool forced) {
    for (CQLMView* view : AllViews()) {
        if (!view) continue;
        qlmViewDescriptor descriptor = view->Descriptor();
        const DWORD flags = descriptor.engineState.deviceFlags;
        descriptor.engineState.deviceFlags = forced ? (flags | ENG_SOFTWARE) : (flags & ~ENG_SOFTWARE);
        // Only a changed flag is written back, so views that already agree are not given their
        // descriptor again.
        if (descriptor.engineState.deviceFlags != flags) view->SetDescriptor(descriptor);
    }
}
