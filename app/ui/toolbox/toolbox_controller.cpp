/*
 * Turns pointer events into scrolling, hovering and clicks on the button tree it owns. Moves,
 * presses and the wheel change the tree's scroll or hovered node and then call Refresh, which lays
 * out the rows, limits the scroll and fires the callback. Tools are activated through host_, which
 * falls back to nullHost_ and so is never null.
 */
#include "ui/toolbox/toolbox_controller.h"

using qlm::CToolboxController;

CToolboxController::CToolboxController()
    : tree_(std::make_unique<CButtonTree>(static_cast<unsigned>(TOOLBOX_ROW_SIZE))) {
    upArrow_.Setup(62, 11, 80, 15, CScrollArrowItem::kUp);
    downArrow_.Setup(56, 397, 80, 15, CScrollArrowItem::kDown);
}

CToolboxController::~CToolboxController() = default;

void CToolboxController::SetHost(IToolboxHost* host) { host_ = host ? host : &nullHost_; }

void CToolboxController::SetTreeArea(POINT origin, int height) {
    treeOrigin_ = origin;
    treeTop_ = origin.y + 4;
    treeBottom_ = origin.y + height;
}

void CToolboxController::Refresh() {
    const unsigned rowHeight = static_cast<unsigned>(2 * rowSize_);
    if (rowHeight != tree_->RowHeight()) tree_->SetRowHeight(rowHeight);
    tree_->Layout();
    // Folders closed since the last layout (a new document, a tool released,
    // a folder opened by request) leave no empty room above the rows.
    if (ClampScrollToContent()) tree_->Layout();
    if (refreshed) refreshed();
}

// repeatState_ is 1 for scrolling up, 2 for down and 0 when idle. Going up from scroll 1 reaches
// 0, refreshes and returns false.
bool CToolboxController::AutoRepeatStep(POINT pointer) {
    CButtonTree& t = *tree_;
    if (repeatState_ == 1 && upArrow_.HitTest(pointer)) {
        if (t.scroll > 0) --t.scroll;
        if (t.scroll <= 0) repeatState_ = 0;
        Refresh();
        return repeatState_ == 1;
    }
    if (repeatState_ == 2 && downArrow_.HitTest(pointer)) {
        if (t.contentHeight - t.scroll > treeBottom_ - 30) {
            ++t.scroll;
            Refresh();
        } else {
            repeatState_ = 0;
        }
        return repeatState_ == 2;
    }
    return false;
}

void CToolboxController::OnMouseMove(POINT p) {
    CButtonTree& t = *tree_;
    if (upArrow_.HitTest(p)) {
        upArrow_.hover = 1;
        if (t.scroll <= 0) {
            repeatState_ = 0;
        } else {
            repeatState_ = 1;
            --t.scroll;
        }
        Refresh();
    } else if (downArrow_.HitTest(p)) {
        downArrow_.hover = 1;
        if (treeBottom_ - 30 < t.contentHeight - t.scroll) {
            repeatState_ = 2;
            ++t.scroll;
        } else {
            repeatState_ = 0;
        }
        Refresh();
    }
    // The arrow highlights go out only once the pointer's height is within the tree range; a move
    // above or below it leaves them lit.
    if (!InTreeRange(p)) return;
    upArrow_.hover = 0;
    downArrow_.hover = 0;

    const POINT q = ToTree(p);
    int changed = 0;
    if (tButtonTreeNode* was = t.Hovered()) {
        changed = was->item->Hover(q);
        // The pointer left the row: the next move looks for the row under it.
        if (changed && !was->item->hover) t.SetHovered(nullptr);
    }
    if (!changed) changed = t.Hover(q);
    if (changed && hint) {
        const tButtonTreeNode* now = t.Hovered();
        hint(hintPane_, now ? now->item->hint : std::string());
    }
    Refresh();
}

// Unlike a mouse move, this swaps the old row for the new one in a single call, because the click
// that follows acts on the hovered row.
void CToolboxController::HoverRowAt(POINT q) {
    CButtonTree& t = *tree_;
    tButtonTreeNode* was = t.Hovered();
    if (was && was->item->visible && was->item->HitTest(q)) return;
    if (was) {
        was->item->hover = 0;
        t.SetHovered(nullptr);
    }
    t.Hover(q);
    if (hint) {
        const tButtonTreeNode* now = t.Hovered();
        hint(hintPane_, now ? now->item->hint : std::string());
    }
}

bool CToolboxController::ClampScrollToContent() {
    CButtonTree& t = *tree_;
    const int was = t.scroll;
    // With treeBottom_ 385 the limit is 355: content 500 at scroll 200 ends at 300, so the scroll
    // becomes 145. Content 100 would give -255, which the next line lifts to 0.
    if (t.contentHeight - t.scroll < treeBottom_ - 30) t.scroll = t.contentHeight - treeBottom_ + 30;
    if (t.scroll < 0) t.scroll = 0;
    return t.scroll != was;
}

void CToolboxController::OnLButtonDown(POINT p) {
    if (!InTreeRange(p)) return;
    // The press acts on the row under it, whether or not a move found that
    // row first (a press right after the bar appeared, or a touch tap).
    HoverRowAt(ToTree(p));
    CButtonTree& t = *tree_;
    const tButtonTreeNode* hovered = t.Hovered();
    // Read before the click, since Click and Layout can move the rows. A row at y 210 asks for
    // scroll 200; no row asks for 0, the top.
    const int target = hovered ? hovered->item->y - 10 : 0;
    if (t.HasRows()) t.Click(*host_);
    t.Layout();
    t.scroll = target;
    ClampScrollToContent();
    Refresh();
}

bool CToolboxController::OnRButtonDown() { return tree_->OnHelp(); }

bool CToolboxController::OnMouseWheel(int delta, bool middleHeld, POINT pointer) {
    if (!middleHeld) return false;
    CButtonTree& t = *tree_;
    // Integer division counts whole notches of 120, each worth 12 pixels: -120 adds 12 to the
    // scroll, while 60 yields 0.
    const int d = (delta / 120) * 12;
    repeatState_ = 0;
    if (d > 0) {
        t.scroll -= d;
        if (t.scroll < 0) t.scroll = 0;
    } else if (t.contentHeight >= treeBottom_ - 30) {
        t.scroll -= d;
        if (treeBottom_ - 30 >= t.contentHeight - t.scroll) t.scroll = t.contentHeight - treeBottom_ + 30;
    }
    OnMouseMove(pointer);
    Refresh();
    return true;
}

void CToolboxController::ClickNode(tButtonTreeNode* node) {
    if (!node) return;
    CButtonTree& t = *tree_;
    // Click takes no node and works on the hovered one, so the node is hovered first. The owners
    // are read after the click, which may have changed them.
    t.SetHovered(node);
    t.Click(*host_);
    t.HighlightActive(t.GetRoot(), host_->Owners(), 0);
    Refresh();
}
