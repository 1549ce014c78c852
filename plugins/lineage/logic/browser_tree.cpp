/*
 * Builds a tree of items from the link store and keeps it in step while items are dragged to new
 * parents. A drag collects its item and target through Begin and Hover, and Release writes the new
 * link to the store first, then either moves the single item or rebuilds the tree. A rebuild frees
 * all earlier items, so pointers to them must not be kept across it.
 */
#include "lineage/logic/browser_tree.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace lineage {

namespace {

using tItems = std::vector<std::unique_ptr<tTreeItem>>;

void Fill(const tLinkStore& store, tItems& into, tTreeItem* parent, const tName& name,
          std::unordered_set<std::string>& shown) {
    for (const std::string& child : store.Children(name)) {
        // Each name is shown once, at the first place reached depth first. This also ends the
        // recursion when the links form a loop.
        if (!shown.insert(child).second) continue;
        auto item = std::make_unique<tTreeItem>();
        item->text = child;
        item->image = store.IsLeaf(child) ? kImageLeaf : kImageParent;
        item->parent = parent;
        // Taken before the move; the item stays at this address even when the vector grows.
        tTreeItem* raw = item.get();
        into.push_back(std::move(item));
        Fill(store, raw->children, raw, child, shown);
    }
}

tTreeItem* FindIn(const tItems& items, const std::string& text) {
    for (const auto& item : items) {
        if (item->text == text) return item.get();
        if (tTreeItem* found = FindIn(item->children, text)) return found;
    }
    return nullptr;
}

void OutlineOf(const tItems& items, int depth, std::string& out) {
    for (const auto& item : items) {
        out += std::string(static_cast<size_t>(2 * depth), ' ') + item->text + "\n";
        OutlineOf(item->children, depth + 1, out);
    }
}

// No item, as over empty space, and an item without text both give no name, which as a parent
// means the root level.
tName NameOf(const tTreeItem* item) {
    if (!item || item->text.empty()) return std::nullopt;
    return item->text;
}

}  // namespace

void tHierarchyTree::Build(const tLinkStore& store) {
    roots_.clear();
    std::unordered_set<std::string> shown;
    Fill(store, roots_, nullptr, std::nullopt, shown);
}

tTreeItem* tHierarchyTree::Find(const std::string& text) const { return FindIn(roots_, text); }

std::string tHierarchyTree::Outline() const {
    std::string out;
    OutlineOf(roots_, 0, out);
    return out;
}

void tHierarchyTree::MoveLeaf(tTreeItem* item, tTreeItem* target) {
    tTreeItem* oldParent = item->parent;
    tItems& from = oldParent ? oldParent->children : roots_;
    auto at = std::find_if(from.begin(), from.end(), [item](const auto& p) { return p.get() == item; });
    if (at == from.end()) return;
    // Ownership is taken out before the erase, which would otherwise delete the item.
    std::unique_ptr<tTreeItem> moved = std::move(*at);
    from.erase(at);
    moved->parent = target;
    (target ? target->children : roots_).push_back(std::move(moved));
    // Checked after the insertion, so a leaf dropped on its own parent does not turn that parent
    // into a leaf.
    if (oldParent && oldParent->children.empty()) oldParent->image = kImageLeaf;
    if (target) target->image = kImageParent;
}

void tBrowserDrag::Begin(tTreeItem* item) {
    dragged_ = item;
    target_ = nullptr;
}

void tBrowserDrag::Hover(tTreeItem* target) {
    if (dragged_) target_ = target;
}

bool tBrowserDrag::Release(tLinkStore& store, tHierarchyTree& tree) {
    tTreeItem* dragged = dragged_;
    tTreeItem* target = target_;
    // Cleared first, so the drag is over whichever way the function returns.
    dragged_ = target_ = nullptr;
    if (!dragged || target == dragged) return false;
    bool intoOwnSubtree = false;
    // Dropping A on its own grandchild would make a loop, so the target's ancestors are searched
    // for the dragged item.
    for (const tTreeItem* up = target; up; up = up->parent)
        if (up == dragged) intoOwnSubtree = true;
    const tName draggedName = NameOf(dragged);
    const bool relink = !intoOwnSubtree && draggedName;
    if (relink) store.Relink(*draggedName, NameOf(target));
    // The target's name was read above, before a rebuild can free the target.
    if (!dragged->children.empty() || !relink)
        tree.Build(store);
    else
        tree.MoveLeaf(dragged, target);
    return relink;
}

}  // namespace lineage
