// "Affect Editing": while it is on, editing an object in a view takes its
// whole subtree along.  Three resident procedures, all named
// kAffectorName: after every mouse move the descendants of the marked
// objects are marked too; at a button press each descendant's placement
// relative to its marked ancestor is noted and the descendant takes the
// ancestor's matrix (so it turns and scales about the ancestor's axes); at
// the release each descendant gets its anchor's new matrix times the noted
// relative placement.
#pragma once
#include <string>
#include <vector>
#include "dravel/math.h"
#include "lineage/logic/link_store.h"
#include "sdk/procparams.h"

class tObjectSet;

namespace lineage {

inline constexpr const char* kAffectorName = "Hierarchy Editing Affector";

enum tAffectKind : int { kAffectKeep = 1, kAffectFollow = 4 };

// One object's note from the press.
struct tAffectEntry {
    std::string name;
    tName anchor;
    tMATRIX matrix{};
    int kind = kAffectKeep;
};

class tAffectSnapshot {
public:
    // Marks every descendant of a marked, editable object; true when it
    // marked any.
    static bool MarkSubtrees(const tLinkStore& store, tObjectSet& objects);
    // Notes the scene and gives each descendant its anchor's matrix
    // (replacing an older note).
    void Take(const tLinkStore& store, tObjectSet& objects);
    // Places each following object by its anchor and forgets the note.
    // False without a note.
    bool Apply(tObjectSet& objects);
    bool Taken() const { return taken_; }

private:
    std::vector<tAffectEntry> entries_;
    bool taken_ = false;
};

// The check item's Activate / Deactivate and the three procedures, over
// the plug-in's store and CurrentState's objects.
DWORD AffectEditingActivate(tProcParams* params);
DWORD AffectEditingDeactivate(tProcParams* params);
DWORD AffectEditingMark(tProcParams* params);
DWORD AffectEditingSnapshot(tProcParams* params);
DWORD AffectEditingApply(tProcParams* params);

}  // namespace lineage
