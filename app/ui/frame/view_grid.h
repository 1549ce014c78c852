// The main frame's editing views: the four split views in a 2x2 splitter,
// the full-screen view that stands in for one of them, and which view is
// the active one.  The frame decides when (its window shown); the grid
// does the work on the views.
#pragma once
#include <array>

#include "ui/frame/view_layout.h"

class CDirect3D;
class CQLMView;
class IViewHost;
class QSplitter;
class QStackedLayout;
class QWidget;

namespace qlm {

class CViewGrid {
public:
    // The client widget (a child of `parent`) with the splitter of the four
    // views and the full-screen view; the views take `saved` descriptors,
    // else their defaults.
    QWidget* Build(QWidget* parent, CDirect3D* engine, IViewHost* host, const tViewDescriptors* saved);

    CQLMView* View(int pane) const { return views_[static_cast<size_t>(pane)]; }
    const std::array<CQLMView*, 4>& SplitViews() const { return views_; }
    CQLMView* FullScreenView() const { return fullScreenView_; }
    // The four split views and the full-screen view.
    std::array<CQLMView*, 5> AllViews() const;
    QSplitter* Splitter() const { return splitter_; }
    bool IsFullScreen() const { return fullScreen_; }
    int FullScreenPane() const { return fullScreenPane_; }

    // The view made active last, else the first view marked active.
    CQLMView* ActiveView() const;
    // Refused while a modal dialog runs; `notify` tells both views.
    void Activate(CQLMView* view, bool notify);
    // The split view after (before) the active one, cyclic; the first when
    // none is active.
    CQLMView* NextPane(bool previous) const;

    // The views shown now (the full-screen view alone in full-screen mode).
    void RedrawShown();
    void Redraw3D();
    void Disable3D();
    void Layout();

    // Full-screen mode on from the active view, or off back into its pane;
    // the view shown then becomes the active one, and unless `alwaysActive`
    // the others take no input.  False (nothing changed) without an active
    // view.
    bool ToggleFullScreen(bool alwaysActive);

    tViewDescriptors Descriptors() const;
    void SetDescriptors(const tViewDescriptors& views);
    // Row 0 of the splitter takes `height` pixels and column 0 `width`
    // (neither below 0 nor beyond the splitter); the other row and column
    // take the rest.
    void SizeFirstPane(int width, int height);
    // Every view's copy of the engine's software flag, set or cleared.
    void ApplySoftwareFlag(bool forced);

private:
    void EnterFullScreen(CQLMView& source);
    void LeaveFullScreen();

    std::array<CQLMView*, 4> views_{};
    CQLMView* fullScreenView_ = nullptr;
    CQLMView* activeView_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedLayout* viewStack_ = nullptr;  // the splitter, or the full-screen view alone
    bool fullScreen_ = false;
    int fullScreenPane_ = 0;
};

}  // namespace qlm
