/*
 * Checks the link store against the names of the scene's objects and repairs it. Validate works in
 * a fixed order: repeated names, then loops, then pruning, and a finding in one step returns
 * before the next. Pruning thus runs only with distinct names and no loop among the objects.
 * ValidateForSaving repeats this until a run reports no loop, collecting the removed links.
 */
#include "lineage/logic/validation.h"

#include <unordered_map>
#include <unordered_set>
#include "dravel/objectset.h"

namespace lineage {

const char* tValidation::Message() const {
    switch (outcome) {
        case tValidationOutcome::DuplicateNames: return kDuplicateNamesText;
        case tValidationOutcome::Loop: return kLoopText;
        default: return "";
    }
}

std::vector<std::string> ObjectNames(const tObjectSet* objects) {
    std::vector<std::string> names;
    if (!objects) return names;
    names.reserve(static_cast<size_t>(objects->count));
    for (int i = 0; i < objects->count; ++i) names.emplace_back(objects->objects[i].name);
    return names;
}

namespace {

// Follows first links up from `start` over the objects of the scene; returns
// the index of the link that arrives at an object already passed, or npos.
size_t FindLoopLink(const tLinkStore& store, const std::string& start, const std::unordered_set<std::string>& objects) {
    std::unordered_set<std::string> passed{start};
    std::string name = start;
    for (;;) {
        const size_t at = store.FindChild(name);
        if (at == tLinkStore::npos) return tLinkStore::npos;
        const tName& parent = store.Links()[at].parent;
        // A parent outside the scene ends the climb, as pruning will turn that link into a root
        // link.
        if (!parent || !objects.count(*parent)) return tLinkStore::npos;
        // With wheel under car, nut under wheel and car under nut, a start at car passes nut and
        // wheel, and the link of wheel arrives back at car. That link is returned.
        if (!passed.insert(*parent).second) return at;
        name = *parent;
    }
}

}  // namespace

tValidation Validate(tLinkStore& store, const tObjectSet* objects) {
    tValidation result;
    if (!objects) return result;
    if (objects->count <= 0) {
        store.Clear();
        return result;
    }
    const std::vector<std::string> names = ObjectNames(objects);
    const std::unordered_set<std::string> nameSet(names.begin(), names.end());
    // The set is smaller than the list when a name repeats. Links know objects by name alone, so
    // the store is left untouched.
    if (nameSet.size() != names.size()) {
        result.outcome = tValidationOutcome::DuplicateNames;
        return result;
    }
    // Object order decides where the climb starts, and so which link of a loop is lost.
    for (const std::string& name : names) {
        const size_t loop = FindLoopLink(store, name, nameSet);
        if (loop == tLinkStore::npos) continue;
        result.outcome = tValidationOutcome::Loop;
        // Copied before the removal, which shifts later links into this index.
        result.removed = store.Links()[loop];
        store.RemoveAt(loop);
        return result;
    }

    // Pruning, from the front.
    tLinkStore pruned;
    std::unordered_set<std::string> linked;
    // Works on copies, as the store is replaced only once the new list is complete. Several links
    // of one child all survive.
    for (tHierLink link : store.Links()) {
        if (!nameSet.count(link.child)) continue;
        if (link.parent && !nameSet.count(*link.parent)) link.parent.reset();
        linked.insert(link.child);
        pruned.PushBack(std::move(link));
    }
    // Each one goes to the very front, so unlinked objects a and b end up as b, a, ahead of the
    // kept links.
    for (const std::string& name : names)
        if (!linked.count(name)) pruned.PushFront({std::nullopt, name});
    store = std::move(pruned);
    return result;
}

tValidation ValidateForSaving(tLinkStore& store, const tObjectSet* objects, std::vector<tHierLink>& dropped) {
    // Each loop run removes a link, so at most Count() + 1 runs are needed.
    const size_t limit = store.Count() + 1;
    tValidation result;
    for (size_t run = 0; run <= limit; ++run) {
        result = Validate(store, objects);
        if (result.outcome != tValidationOutcome::Loop) return result;
        // A child that lost its only link here gets a root link once a later run reaches the
        // pruning.
        dropped.push_back(result.removed);
    }
    return result;
}

}  // namespace lineage
