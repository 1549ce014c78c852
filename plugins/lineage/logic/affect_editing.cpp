/*
 * Makes the descendants of marked objects follow an edit made with the mouse. A press stores each
 * follower's placement relative to its anchor in one shared snapshot, and the release turns the
 * anchor's new matrix and that placement back into the follower's matrix, then drops the snapshot.
 * Mouse moves only extend the marking down the links. The links come from the plug-in's store and
 * are matched to scene objects by name.
 */
#include "lineage/logic/affect_editing.h"

#include <algorithm>
#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "lineage/logic/plugin_state.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

namespace lineage {

namespace {

// An object leads only when it is both marked and open to generic editing; a marked object that
// may not be edited takes nobody along.
bool Leads(const tObject& object) { return object.Marked() && object.AllowGenericEdit(); }

// Every object other than `a` that has `a` as an ancestor.
template <typename F>
void ForEachDescendant(const tLinkStore& store, tObjectSet& objects, int a, F&& fn) {
    const tName ancestor(objects.objects[a].name);
    for (int d = 0; d < objects.count; ++d)
        if (d != a && store.IsAncestor(objects.objects[d].name, ancestor)) fn(objects.objects[d]);
}

// One snapshot shared by the press and release procedures, which have no other way to hand the
// note over.
tAffectSnapshot& Snapshot() {
    static tAffectSnapshot snapshot;
    return snapshot;
}

tObjectSet* SceneObjects() { return CurrentState.params.objectSet; }

}  // namespace

// Objects marked here can lead later in the same loop, which adds nothing wrong, as their
// descendants belong to the same subtree. The result is also true when the descendants were marked
// already.
bool tAffectSnapshot::MarkSubtrees(const tLinkStore& store, tObjectSet& objects) {
    bool marked = false;
    for (int a = 0; a < objects.count; ++a) {
        if (!Leads(objects.objects[a])) continue;
        ForEachDescendant(store, objects, a, [&marked](tObject& d) {
            d.Mark();
            d.requireFlags |= RQ_UPDATE;
            marked = true;
        });
    }
    return marked;
}

// The entries are in scene order, so during this call entry d belongs to object d. With several
// leading ancestors the last one in scene order wins: if A and B both lead C and B comes later,
// C's note is overwritten with its placement relative to B.
void tAffectSnapshot::Take(const tLinkStore& store, tObjectSet& objects) {
    entries_.clear();
    entries_.reserve(static_cast<size_t>(objects.count));
    for (int i = 0; i < objects.count; ++i)
        entries_.push_back({objects.objects[i].name, std::nullopt, objects.objects[i].matrix, kAffectKeep});
    taken_ = true;
    // Every placement is taken from the matrices of the press, before any
    // descendant takes its anchor's axes: a grandchild whose parent is
    // marked as well keeps its own place, not its parent's.
    std::vector<tMATRIX> pressed;
    pressed.reserve(entries_.size());
    for (const tAffectEntry& entry : entries_) pressed.push_back(entry.matrix);
    for (int a = 0; a < objects.count; ++a) {
        if (!Leads(objects.objects[a])) continue;
        const tMATRIX& anchor = pressed[static_cast<size_t>(a)];
        tMATRIX inverse{};
        MatrixInvert(inverse, anchor);
        const std::string anchorName = objects.objects[a].name;
        for (int d = 0; d < objects.count; ++d) {
            tObject& object = objects.objects[d];
            if (d == a || !store.IsAncestor(object.name, tName(anchorName))) continue;
            tAffectEntry& entry = entries_[static_cast<size_t>(d)];
            // Relative placement is inverse anchor times object, and Place multiplies in the
            // matching order. With plain shifts, an anchor at x 10 and a descendant at 13 give 3;
            // an anchor released at 15 puts the descendant at 18.
            MatrixMultiply(entry.matrix, inverse, pressed[static_cast<size_t>(d)]);
            entry.kind = kAffectFollow;
            entry.anchor = anchorName;
            object.matrix = anchor;
        }
    }
}

namespace {

// The first note of the object's name, or null.
const tAffectEntry* NoteOf(const std::vector<tAffectEntry>& entries, const char* name) {
    for (const tAffectEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

enum class tPlaced { no, placing, yes };

// Places object i by its anchor, the anchor first where it follows one in
// turn (an anchor being placed, as in a loop, is taken as it stands).
void Place(const std::vector<tAffectEntry>& entries, tObjectSet& objects, int i, std::vector<tPlaced>& placed) {
    if (placed[static_cast<size_t>(i)] != tPlaced::no) return;
    // Set before the recursion so that a loop ends: if A follows B and B follows A, placing A
    // reaches B, whose call for A returns at once.
    placed[static_cast<size_t>(i)] = tPlaced::placing;
    tObject& object = objects.objects[i];
    // Looked up by name because indices may have changed since the press. An object without a note
    // keeps its matrix, and objects sharing a name share the first note.
    const tAffectEntry* entry = NoteOf(entries, object.name);
    if (entry && entry->kind == kAffectFollow && entry->anchor) {
        const int anchor = objects.FindObject(entry->anchor->c_str());
        if (anchor >= 0) {
            // The anchor must have its final matrix before it is used. For C following B and B
            // following A, the order becomes A, B, C wherever they stand in the scene.
            Place(entries, objects, anchor, placed);
            MatrixMultiply(object.matrix, objects.objects[anchor].matrix, entry->matrix);
        }
    }
    placed[static_cast<size_t>(i)] = tPlaced::yes;
}

}  // namespace

bool tAffectSnapshot::Apply(tObjectSet& objects) {
    if (!taken_) return false;
    std::vector<tPlaced> placed(static_cast<size_t>(std::max(objects.count, 0)), tPlaced::no);
    for (int i = 0; i < objects.count; ++i) Place(entries_, objects, i, placed);
    // Forgetting the note makes a second release without a new press return false and move
    // nothing.
    entries_.clear();
    taken_ = false;
    return true;
}

// Registers the three procedures under one name, which lets the deactivation remove them with a
// single call.
DWORD AffectEditingActivate(tProcParams* params) {
    if (!params || !params->procLists) return 0;
    CProcsListSet& lists = *params->procLists;
    const QLModule module = params->pluginInstance;
    lists.AddProc(HM_MOUSEMOVE, kAffectorName, nullptr, &AffectEditingMark, nullptr, nullptr, params, module);
    lists.AddProc(HM_LBUTTONDOWN | HM_RBUTTONDOWN, kAffectorName, &AffectEditingSnapshot, nullptr, nullptr, nullptr,
                  params, module);
    lists.AddProc(HM_LBUTTONUP | HM_RBUTTONUP, kAffectorName, &AffectEditingApply, nullptr, nullptr, nullptr, params,
                  module);
    return 0;
}

DWORD AffectEditingDeactivate(tProcParams* params) {
    if (params && params->procLists)
        params->procLists->RemoveProc(HM_MOUSEMOVE | HM_LBUTTONDOWN | HM_RBUTTONDOWN | HM_LBUTTONUP | HM_RBUTTONUP,
                                      kAffectorName, params);
    return 0;
}

DWORD AffectEditingMark(tProcParams*) {
    tObjectSet* objects = SceneObjects();
    if (CurrentState.IsMultyMode() || !objects) return 0;
    return tAffectSnapshot::MarkSubtrees(Store(), *objects) ? PR_REDRAW : 0;
}

DWORD AffectEditingSnapshot(tProcParams*) {
    tObjectSet* objects = SceneObjects();
    if (CurrentState.IsMultyMode() || !objects) return 0;
    Snapshot().Take(Store(), *objects);
    return 0;
}

DWORD AffectEditingApply(tProcParams*) {
    // The mode is not asked here, unlike at the press: once a note is taken, the descendants hold
    // their anchors' matrices and need placing.
    if (tObjectSet* objects = SceneObjects()) Snapshot().Apply(*objects);
    return 0;
}

}  // namespace lineage
