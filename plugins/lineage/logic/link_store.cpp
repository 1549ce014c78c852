/*
 * Keeps the links in one flat vector and answers by scanning it from the front, so position
 * decides which of several links of a child counts. The setters compare names but do not look for
 * loops. The walks over several generations therefore carry a set of visited names, climbing
 * through FindChild or descending through Children.
 */
#include "lineage/logic/link_store.h"

#include <unordered_set>
#include <utility>

namespace lineage {

void tLinkStore::PushFront(tHierLink link) { links_.insert(links_.begin(), std::move(link)); }
void tLinkStore::PushBack(tHierLink link) { links_.push_back(std::move(link)); }

void tLinkStore::RemoveAt(size_t index) {
    // The bound test also covers npos, the largest size_t, so Unlink can pass on a failed search
    // without a test of its own.
    if (index < links_.size()) links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(index));
}

size_t tLinkStore::FindChild(const std::string& child) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i].child == child) return i;
    return npos;
}

size_t tLinkStore::FindLink(const std::string& child, const tName& parent) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i].child == child && links_[i].parent == parent) return i;
    return npos;
}

void tLinkStore::SetParent(const std::string& child, const tName& parent) {
    const size_t found = FindChild(child);
    if (found != npos) {
        if (links_[found].parent == parent) return;
        // Removal comes before the insertion at the front, which would shift the found index by
        // one. Further links of the same child stay.
        RemoveAt(found);
    }
    PushFront({parent, child});
}

void tLinkStore::Unlink(const std::string& child, const tName& parent) { RemoveAt(FindLink(child, parent)); }

void tLinkStore::RenameParent(const tName& from, const tName& to) {
    for (tHierLink& link : links_)
        if (link.parent == from) link.parent = to;
}

// Unlike SetParent, this adds no link for an unknown child and keeps the order of the store.
void tLinkStore::Relink(const std::string& child, const tName& parent) {
    for (tHierLink& link : links_)
        if (link.child == child) link.parent = parent;
}

std::vector<std::string> tLinkStore::Children(const tName& parent) const {
    std::vector<std::string> children;
    std::unordered_set<std::string> seen;
    for (const tHierLink& link : links_)
        if (link.parent == parent && seen.insert(link.child).second) children.push_back(link.child);
    return children;
}

// Counts links, not names: wheel linked twice under car gives 2 here but one entry from Children.
size_t tLinkStore::CountChildren(const tName& parent) const {
    size_t n = 0;
    for (const tHierLink& link : links_)
        if (link.parent == parent) ++n;
    return n;
}

size_t tLinkStore::CountDescendants(const tName& parent) const {
    std::unordered_set<std::string> visited;
    // Marking the start as visited keeps a loop from counting it. With car over wheel, wheel over
    // nut and nut over car, the descendants of car are wheel and nut, so 2.
    if (parent) visited.insert(*parent);
    std::vector<std::string> pending;
    for (std::string& c : Children(parent))
        if (visited.insert(c).second) pending.push_back(std::move(c));
    size_t count = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        ++count;
        for (std::string& c : Children(name))
            if (visited.insert(c).second) pending.push_back(std::move(c));
    }
    return count;
}

bool tLinkStore::IsLeaf(const tName& name) const {
    // No name counts as a leaf without a look at the links, even when there are root links.
    if (!name) return true;
    for (const tHierLink& link : links_)
        if (link.parent == name) return false;
    return true;
}

bool tLinkStore::IsAncestor(const std::string& child, const tName& ancestor) const {
    std::unordered_set<std::string> visited{child};
    size_t at = FindChild(child);
    while (at != npos) {
        const tName& parent = links_[at].parent;
        // The top of the chain answers yes only when no ancestor was asked for. A child without a
        // link never gets here and yields false, whatever the ancestor.
        if (!parent) return !ancestor;
        if (parent == ancestor) return true;
        if (!visited.insert(*parent).second) return false;  // a loop: never reaches it
        at = FindChild(*parent);
    }
    return false;
}

// Differs from IsAncestor in that the start itself counts as reached, even without a link in the
// store. The target is compared before the visited test, so a target inside a loop is still found.
bool tLinkStore::ChainReaches(const std::string& from, const std::string& target) const {
    std::unordered_set<std::string> visited;
    std::string name = from;
    for (;;) {
        if (name == target) return true;
        if (!visited.insert(name).second) return false;
        const size_t at = FindChild(name);
        if (at == npos || !links_[at].parent) return false;
        name = *links_[at].parent;
    }
}

}  // namespace lineage
