// What the Hierarchy Browser shows and how a drag re-parents, without a
// window: a tree of items built from the link store, and the drag that ends
// in a relink of the store.
//
// A drag takes an item (Begin), passes over items (Hover, NULL for empty
// space) and is released (Release).  Dropping onto the item itself or onto
// its own subtree changes nothing; otherwise every link of the dragged name
// gets the target's name as parent (no target: a root).  A dragged item with
// children makes the whole tree be built again from the store; a leaf is
// moved alone, to the end of the target's children.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "lineage/logic/link_store.h"

namespace lineage {

enum tItemImage : int { kImageParent = 0, kImageLeaf = 1 };

struct tTreeItem {
    std::string text;
    int image = kImageLeaf;
    tTreeItem* parent = nullptr;  // NULL: at root level
    std::vector<std::unique_ptr<tTreeItem>> children;
};

class tHierarchyTree {
public:
    // Empties the tree and fills it from the store: the root links' children
    // in store order, each with its own children below it.  A name already
    // shown is not shown again, so a loop or a duplicate cannot repeat it.
    void Build(const tLinkStore& store);

    const std::vector<std::unique_ptr<tTreeItem>>& Roots() const { return roots_; }
    // The first item with this text, depth first (NULL: none).
    tTreeItem* Find(const std::string& text) const;
    // Every item's text, depth first, indented by two blanks per level.
    std::string Outline() const;

    // Moves a leaf item to the end of `target`'s children (NULL: root level)
    // and fixes both images.
    void MoveLeaf(tTreeItem* item, tTreeItem* target);

private:
    std::vector<std::unique_ptr<tTreeItem>> roots_;
};

class tBrowserDrag {
public:
    void Begin(tTreeItem* item);
    void Hover(tTreeItem* target);
    // Ends the drag: relinks the store and updates the tree.  True when the
    // store changed.
    bool Release(tLinkStore& store, tHierarchyTree& tree);

    bool Active() const { return dragged_ != nullptr; }
    tTreeItem* Dragged() const { return dragged_; }
    tTreeItem* DropTarget() const { return target_; }

private:
    tTreeItem* dragged_ = nullptr;
    tTreeItem* target_ = nullptr;
};

}  // namespace lineage
