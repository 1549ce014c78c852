/*
 * Builds the toolbox's tree of folders and tool buttons, places the rows of open folders, and
 * turns pointer positions and clicks into state changes. Layout sets the coordinates and visible
 * flags that hit testing reads, so a change of row height, scroll or open folders needs a new
 * Layout before positions match. HitTest and Hover store the row they find in hovered_, and Click
 * and OnHelp act on that row.
 */
#include "ui/toolbox/button_tree.h"

#include <cstdlib>

#include "dravel/state.h"
#include "ui/toolbox/toolbox_host.h"

CButtonTreeItem::CButtonTreeItem(int cx, int cy, unsigned w, unsigned h, int canToggle, std::string itemName,
                                 std::string itemText, std::string itemHint, std::unique_ptr<qlmProcsSet> procs)
    : name(std::move(itemName)),
      text(std::move(itemText)),
      hint(std::move(itemHint)),
      x(cx),
      y(cy),
      width(w),
      height(h),
      visible(1),
      toggleable(canToggle),
      handlers(std::move(procs)) {}

CButtonTreeItem::~CButtonTreeItem() = default;

// Halves are whole pixels and the edge itself misses: width 104 around x 53 takes x 2 to 104. The
// 64-bit differences cannot overflow for far-apart coordinates.
bool CButtonTreeItem::HitTest(POINT p) const {
    const int64_t dx = std::llabs(static_cast<int64_t>(p.x) - x);
    const int64_t dy = std::llabs(static_cast<int64_t>(p.y) - y);
    return dx < static_cast<int64_t>(width / 2) && dy < static_cast<int64_t>(height / 2);
}

int CButtonTreeItem::Toggle() {
    if (!toggleable) return 0;
    selected = selected ? 0 : 1;
    return selected;
}

// Reports changes, not state: 1 on entering or leaving, 0 while the pointer stays in or out.
int CButtonTreeItem::Hover(POINT p) {
    if (!visible) return 0;
    const bool inside = HitTest(p);
    if (inside && !hover) {
        hover = 1;
        return 1;
    }
    if (!inside && hover) {
        hover = 0;
        return 1;
    }
    return 0;
}

RECT CButtonTreeItem::GetRect() const {
    const int hw = static_cast<int>(width / 2);
    const int hh = static_cast<int>(height / 2);
    return RECT{x - hw, y - hh, x + hw, y + hh};
}

// Arrows take no part in the tree's layout, so visible is set here; Hover ignores an item whose
// flag is 0.
void CScrollArrowItem::Setup(int cx, int cy, unsigned w, unsigned h, int arrowDirection) {
    x = cx;
    y = cy;
    width = w;
    height = h;
    direction = arrowDirection;
    toggleable = 0;
    visible = 1;
}

bool IsSelfOrAncestor(const tButtonTreeNode* node, const tButtonTreeNode* of) {
    for (const tButtonTreeNode* n = of; n; n = n->parent)
        if (n == node) return true;
    return false;
}

CButtonTree::CButtonTree(unsigned rowHeight) : rowHeight_(rowHeight) {}

CButtonTree::~CButtonTree() = default;

void CButtonTree::SetRowHeight(unsigned height) {
    rowHeight_ = height;
    for (const auto& node : nodes_) node->item->height = height;
}

// nodes_ owns the nodes; next, firstChild and parent are plain pointers. Growing the vector moves
// the owners and not the nodes, so a returned pointer stays good while the tree lives. The centre
// given here holds until the next Layout.
tButtonTreeNode* CButtonTree::AddItem(tButtonTreeNode* parent, int toggleable, const std::string& name,
                                      const std::string& text, const std::string& hint,
                                      std::unique_ptr<qlmProcsSet> handlers) {
    auto node = std::make_unique<tButtonTreeNode>();
    node->item = std::make_unique<CButtonTreeItem>(kTreeX, kTreeY, kTreeWidth, rowHeight_, toggleable, name, text, hint,
                                                   std::move(handlers));
    node->parent = parent;
    tButtonTreeNode* added = node.get();
    nodes_.push_back(std::move(node));
    // Walking the address of the link makes an empty chain and a filled one the same case: the
    // first null link receives the node.
    tButtonTreeNode** link = parent ? &parent->firstChild : &root_;
    while (*link) link = &(*link)->next;
    *link = added;
    return added;
}

tButtonTreeNode* CButtonTree::FindName(tButtonTreeNode* chain, const std::string& name) {
    for (tButtonTreeNode* n = chain; n; n = n->next)
        if (n->item->name == name) return n;
    return nullptr;
}

tButtonTreeNode* CButtonTree::FindChild(tButtonTreeNode* parent, const std::string& text) const {
    for (tButtonTreeNode* n = parent ? parent->firstChild : root_; n; n = n->next)
        if (n->item->text == text) return n;
    return nullptr;
}

// Tools\Boxes finds or creates Tools, then Boxes inside it; a trailing backslash adds no level.
// Rows are matched by name, not by label. With `open`, a second call on the same path closes the
// folders that the first one created.
tButtonTreeNode* CButtonTree::WalkFolderPath(const std::string& path, tButtonTreeNode* parent, bool open) {
    std::string rest = path;
    tButtonTreeNode* at = parent;
    while (!rest.empty()) {
        // A backslash at the very start belongs to the name.
        const size_t cut = rest.find('\\', 1);
        const std::string head = cut == std::string::npos ? rest : rest.substr(0, cut);
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        tButtonTreeNode* found = FindName(at ? at->firstChild : root_, head);
        if (!found) {
            found = AddItem(at, 1, head, head, std::string(), nullptr);
            if (open) found->item->Toggle();
        } else if (open) {
            found->item->Toggle();
        }
        at = found;
    }
    return at;
}

tButtonTreeNode* CButtonTree::AddFolderPath(const std::string& path, tButtonTreeNode* parent) {
    return WalkFolderPath(path, parent, false);
}

tButtonTreeNode* CButtonTree::OpenFolderPath(const std::string& path, tButtonTreeNode* parent) {
    return WalkFolderPath(path, parent, true);
}

// Has to count the same rows that Place lays out. At row height 18, two top-level folders with
// three buttons in the open one give 5 * 18 = 90.
int CButtonTree::HeightOf(const tButtonTreeNode* chain) {
    int h = 0;
    for (const tButtonTreeNode* n = chain; n; n = n->next) {
        h += static_cast<int>(n->item->height);
        if (n->item->selected && n->firstChild) h += HeightOf(n->firstChild);
    }
    return h;
}

int CButtonTree::VisibleHeight() const { return HeightOf(root_); }

// Folders inside a closed folder are closed as well, so they show closed when it is opened again.
// Tool buttons are un-pressed by flag alone, without a call to the host.
void CButtonTree::HideSubtree(tButtonTreeNode* chain) {
    for (tButtonTreeNode* n = chain; n; n = n->next) {
        CButtonTreeItem& item = *n->item;
        item.visible = 0;
        item.hover = 0;
        if (item.selected) item.Toggle();
        HideSubtree(n->firstChild);
    }
}

// `sum` is shared by the whole recursion, so the row after an open folder lands below that
// folder's last child.
void CButtonTree::Place(tButtonTreeNode* chain, int depth, int y0, int& sum, const tDrawRow& drawRow) {
    for (tButtonTreeNode* n = chain; n; n = n->next) {
        CButtonTreeItem& item = *n->item;
        sum += static_cast<int>(item.height);
        item.y = y0 + sum;
        // Each level indents the left edge by 10 and keeps the right edge at 105: 53 + 52 at depth
        // 0, 58 + 47 at depth 1. At depth 11 the width would be 104 - 110, so it is held at 0
        // before the cast to unsigned.
        item.x = kTreeX + 5 * depth;
        const int64_t w = static_cast<int64_t>(kTreeWidth) - 10 * static_cast<int64_t>(depth);
        item.width = w > 0 ? static_cast<unsigned>(w) : 0u;
        item.visible = 1;
        if (drawRow) drawRow(item, depth);
        if (item.selected && n->firstChild)
            Place(n->firstChild, depth + 1, y0, sum, drawRow);
        else
            HideSubtree(n->firstChild);
    }
}

// At row height 18 without scroll the first centres are -8 + 18 = 10 and then 28; a scroll of 18
// moves the first one to -8.
void CButtonTree::Layout(const tDrawRow& drawRow) {
    contentHeight = VisibleHeight();
    int sum = 0;
    Place(root_, 0, kTreeY - scroll, sum, drawRow);
}

// A hidden row cuts off its whole subtree.
void CButtonTree::VisitVisible(const tButtonTreeNode* chain, int depth, const tDrawRow& fn) {
    for (const tButtonTreeNode* n = chain; n; n = n->next) {
        if (!n->item->visible) continue;
        fn(*n->item, depth);
        VisitVisible(n->firstChild, depth + 1, fn);
    }
}

void CButtonTree::ForEachVisible(const tDrawRow& fn) const {
    if (fn) VisitVisible(root_, 0, fn);
}

tButtonTreeNode* CButtonTree::HitTestChain(tButtonTreeNode* chain, POINT q) const {
    for (tButtonTreeNode* n = chain; n; n = n->next) {
        if (n->item->visible && n->item->HitTest(q)) return n;
        if (tButtonTreeNode* hit = HitTestChain(n->firstChild, q)) return hit;
    }
    return nullptr;
}

tButtonTreeNode* CButtonTree::HitTest(POINT q) {
    hovered_ = HitTestChain(root_, q);
    return hovered_;
}

int CButtonTree::Hover(POINT q) {
    HitTest(q);
    return hovered_ ? hovered_->item->Hover(q) : 0;
}

// A toggle button pressed by this click is activated; one un-pressed by it goes straight to
// ReleaseProcSlots. A push button keeps `selected` at 0 and takes both steps, activation first.
void CButtonTree::Click(IToolboxHost& host) {
    if (!hovered_) return;
    CButtonTreeItem& item = *hovered_->item;
    item.Toggle();
    // Folders (empty ones too) only open and close; only a row with a
    // handler set reaches tool activation.
    if (hovered_->firstChild || !item.handlers) return;
    if (item.selected || !item.toggleable) {
        host.ActivateProc(item.handlers.get());
        const tOwnerList owners = host.Owners();
        host.ReleaseOtherToolButtons(owners);
        // The owner list is fetched after activation, so it can reflect the new tool. Mode 0 also
        // keeps the hovered row and the folders above it when the list does not name its owner.
        HighlightActive(root_, owners, 0);
    }
    if (!item.selected) host.ReleaseProcSlots(item.handlers->ownerId, item.handlers->alternate);
}

// A count of 0 or 0xFFFFFFFF, or a handler set with owner id 0, rules out a match by owner.
bool CButtonTree::Matches(const tButtonTreeNode* node, const tOwnerList& owners, int mode) const {
    const uint32_t count = static_cast<uint32_t>(owners.count);
    const qlmProcsSet* set = node->item->handlers.get();
    if (count != 0 && count != 0xFFFFFFFFu && set && set->ownerId != 0)
        for (intptr_t id : owners.owners)
            if (id == set->ownerId) return true;
    return mode == 0 && node == hovered_;
}

bool CButtonTree::SubtreeStays(const tButtonTreeNode* node, const tOwnerList& owners, int mode) const {
    if (Matches(node, owners, mode)) return true;
    for (const tButtonTreeNode* c = node->firstChild; c; c = c->next)
        if (SubtreeStays(c, owners, mode)) return true;
    return false;
}

// Looks ahead through the subtree, because a folder must stay when a row deep inside it matches. A
// closed folder that stays is not opened here. The cleared visible flag of a top-level row lasts
// until the next Layout, but its closed state remains.
void CButtonTree::HighlightActive(tButtonTreeNode* chain, const tOwnerList& owners, int mode) {
    for (tButtonTreeNode* n = chain; n; n = n->next) {
        CButtonTreeItem& item = *n->item;
        if (SubtreeStays(n, owners, mode)) {
            HighlightActive(n->firstChild, owners, mode);
            item.visible = 1;
        } else {
            if (item.selected) item.Toggle();
            item.visible = 0;
        }
    }
}

// A null `keep` collapses the whole chain. The rows below `keep` are collapsed too, while `keep`
// itself retains its state.
void CButtonTree::CollapseExcept(tButtonTreeNode* chain, const tButtonTreeNode* keep) {
    for (tButtonTreeNode* n = chain; n; n = n->next) {
        CButtonTreeItem& item = *n->item;
        if (keep && IsSelfOrAncestor(n, keep)) {
            CollapseExcept(n->firstChild, keep);
            item.visible = 1;
        } else {
            if (item.selected) item.Toggle();
            item.visible = 0;
        }
    }
}

bool CButtonTree::OnHelp() {
    if (!hovered_ || hovered_->firstChild) return false;
    const qlmProcsSet* set = hovered_->item->handlers.get();
    if (!set || !set->onHelp) return false;
    // The parameter block is shared state, so the tool's module is put in for the call and the
    // previous one restored after it.
    tProcParams& params = CurrentState.params;
    const QLModule previous = params.pluginInstance;
    params.pluginInstance = set->leftModule;
    set->onHelp(&params);
    params.pluginInstance = previous;
    return true;
}
