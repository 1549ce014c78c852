// The side toolbox's pointer handling, without widgets: the scroll arrows,
// the tree area's range, hovering with hints, clicks, help, the wheel and
// auto-repeat scrolling.  Points are in bar client pixels; the tree works in
// tree-area pixels (point - treeOrigin).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/toolbox_host.h"

// Row height = 2 x this size (the implementer's choice of the shared size byte).
constexpr int TOOLBOX_ROW_SIZE = 9;

namespace qlm {

class CToolboxController {
public:
    CToolboxController();
    ~CToolboxController();

    CButtonTree& Tree() { return *tree_; }
    const CButtonTree& Tree() const { return *tree_; }
    CScrollArrowItem& UpArrow() { return upArrow_; }
    CScrollArrowItem& DownArrow() { return downArrow_; }

    // Tool activation for clicks (null: nothing is activated).
    void SetHost(IToolboxHost* host);
    IToolboxHost& Host() const { return *host_; }
    // Receives (pane, text) when a hover changes.
    std::function<void(int pane, const std::string& text)> hint;
    // Called by every refresh after the layout (the widget repaints).
    std::function<void()> refreshed;

    // The tree area: its top-left in bar pixels and its height (the first
    // refresh of the widget); the click range becomes [y + 4, y + height].
    void SetTreeArea(POINT origin, int height);
    POINT TreeOrigin() const { return treeOrigin_; }
    int TreeTop() const { return treeTop_; }
    int TreeBottom() const { return treeBottom_; }
    int RepeatState() const { return repeatState_; }
    int HintPane() const { return hintPane_; }
    // The size whose double is the row height.
    void SetRowSize(int size) { rowSize_ = size; }

    // Row height check, layout (the scroll kept within the rows), then
    // `refreshed`.
    void Refresh();
    // Scrolls one pixel while the pointer stays on the arrow that started
    // the repeat; false once the repeat is over.
    bool AutoRepeatStep(POINT pointer);

    void OnMouseMove(POINT p);
    void OnLButtonDown(POINT p);
    // Right click: the hovered tool's help.  True when it was called.
    bool OnRButtonDown();
    // Wheel (delta in 1/8 degree): handled only while the middle button is
    // held; `pointer` is then handled as a mouse move.
    bool OnMouseWheel(int delta, bool middleHeld, POINT pointer);

    // The tree clicks `node` as if the pointer had (SR_INVOKE_PROC), then
    // highlights the active tools and refreshes.
    void ClickNode(tButtonTreeNode* node);

private:
    bool InTreeRange(POINT p) const { return p.y >= treeTop_ && p.y <= treeBottom_; }
    POINT ToTree(POINT p) const { return POINT{p.x - treeOrigin_.x, p.y - treeOrigin_.y}; }
    // The scroll no further than the last row needs; true when it changed.
    bool ClampScrollToContent();
    // Makes the row under tree point q the hovered one (none when there is
    // no row), as a move there would.
    void HoverRowAt(POINT q);

    std::unique_ptr<CButtonTree> tree_;
    CScrollArrowItem upArrow_;
    CScrollArrowItem downArrow_;
    CNullToolboxHost nullHost_;
    IToolboxHost* host_ = &nullHost_;
    int hintPane_ = 0;
    int repeatState_ = 0;
    int treeTop_ = 25;
    int treeBottom_ = 385;
    POINT treeOrigin_ = {2, 21};
    int rowSize_ = TOOLBOX_ROW_SIZE;
};

}  // namespace qlm
