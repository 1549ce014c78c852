// Validation of the link store against the scene's objects: duplicate
// names refuse, one loop is broken per run, stale links are pruned and
// every object left without a link gets a root link.
#pragma once
#include <string>
#include <vector>
#include "lineage/logic/link_store.h"

class tObjectSet;

namespace lineage {

inline constexpr const char* kDuplicateNamesText = "Duplicate names found. Fix the problem and try again";
inline constexpr const char* kLoopText = "Invalid hierarchy: Loop was detected.";

enum class tValidationOutcome { Valid, DuplicateNames, Loop };

struct tValidation {
    tValidationOutcome outcome = tValidationOutcome::Valid;
    tHierLink removed;  // Loop: the link that closed the circle, now removed
    bool ok() const { return outcome == tValidationOutcome::Valid; }
    const char* Message() const;
};

// The names of the objects, in object order (empty for NULL).
std::vector<std::string> ObjectNames(const tObjectSet* objects);

// One validation run.  NULL objects: valid, nothing changes.  No objects:
// every link goes.
tValidation Validate(tLinkStore& store, const tObjectSet* objects);

// What saving does: validates until no loop is left (each loop loses the
// link that closed it, reported through `dropped`), so that the remaining
// links can be written.  Returns the last run (Valid or DuplicateNames).
tValidation ValidateForSaving(tLinkStore& store, const tObjectSet* objects, std::vector<tHierLink>& dropped);

}  // namespace lineage
