// The store of parent links between objects, kept by name.
//
// One list, in a significant order: enumerations and the chunk writer walk
// it from the front; links set by request and by validation go to the
// front, links read from a scene file to the back.  A link without a parent
// is a root link.  Only the first link of a child is ever looked up.
//
// The store may hold loops and duplicates between validations (links are set
// freely); every walk here visits each name once, so none of them can loop.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lineage {

using tName = std::optional<std::string>;  // none: no parent (a root)

struct tHierLink {
    tName parent;
    std::string child;
    bool operator==(const tHierLink&) const = default;
};

class tLinkStore {
public:
    const std::vector<tHierLink>& Links() const { return links_; }
    size_t Count() const { return links_.size(); }
    bool Empty() const { return links_.empty(); }
    void Clear() { links_.clear(); }

    void PushFront(tHierLink link);
    void PushBack(tHierLink link);
    void RemoveAt(size_t index);

    // The index of the first link of the child, or npos.
    size_t FindChild(const std::string& child) const;
    // The index of the first link (child, parent), or npos.
    size_t FindLink(const std::string& child, const tName& parent) const;

    // SR_HIER_SET_PARENT: at most one link per child; a new parent moves the
    // child's link to the front, the same parent changes nothing.
    void SetParent(const std::string& child, const tName& parent);
    // SR_HIER_UNLINK: removes the first link (child, parent).
    void Unlink(const std::string& child, const tName& parent);
    // SR_HIER_RENAME_PARENT: every link with parent `from` gets parent `to`.
    void RenameParent(const tName& from, const tName& to);
    // SR_HIER_RELINK: every link of the child gets the new parent, in place.
    void Relink(const std::string& child, const tName& parent);

    // The children of `parent` (none: the roots) in store order, each name
    // once.
    std::vector<std::string> Children(const tName& parent) const;
    size_t CountChildren(const tName& parent) const;
    // Every generation below `parent`, each name counted once.
    size_t CountDescendants(const tName& parent) const;
    bool IsLeaf(const tName& name) const;
    // Walks up from the child's first link: true as soon as a parent equals
    // `ancestor`, or (ancestor none) when the walk reaches a root link.
    bool IsAncestor(const std::string& child, const tName& ancestor) const;
    // Whether following first links up from `from` reaches `target` (or
    // `from` is `target`).
    bool ChainReaches(const std::string& from, const std::string& target) const;

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    std::vector<tHierLink> links_;
};

}  // namespace lineage
