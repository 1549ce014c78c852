// The undo stack and the library's own scene snapshots.
#include "dravel/undo.h"

#include <utility>

#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/state.h"
#include "sdk/results.h"

// One step of either stack. The entry owns block through its release callback, and named keeps a
// missing name apart from an empty one, which the string alone cannot do.
struct tUndoStack::Entry {
    std::string name;
    bool named = false;
    tUndoProc undo = nullptr;
    tUndoReleaseProc release = nullptr;
    tCreateRedoProc createRedo = nullptr;
    tDefaultUndoBlock* block = nullptr;
};

tUndoStack::tUndoStack() : undo_(new std::vector<Entry>), redo_(new std::vector<Entry>) {}

tUndoStack::~tUndoStack() {
    // The blocks are plain pointers, so deleting the vectors alone would leak them; the release
    // callbacks must run first.
    ReleaseBuffers();
    delete undo_;
    delete redo_;
}

// The fields are cleared before the callback runs, so releasing the same entry again does nothing.
// The callback is also called when the block is null, and has to accept that.
void tUndoStack::ReleaseEntry(Entry& e) {
    tUndoReleaseProc release = e.release;
    tDefaultUndoBlock* block = e.block;
    e.release = nullptr;
    e.block = nullptr;
    if (release) release(block);
}

void tUndoStack::ClearRedo() {
    while (!redo_->empty()) {
        Entry e = std::move(redo_->back());
        redo_->pop_back();
        ReleaseEntry(e);
    }
}

void tUndoStack::Add(const char* name, tUndoProc undo, tUndoReleaseProc release, tCreateRedoProc createRedo,
                     tDefaultUndoBlock* block) {
    // A new step makes the undone ones unreachable, so they are released. This happens even when
    // all arguments are null, which makes such a call a way to drop the redo steps alone.
    ClearRedo();
    if (!name && !undo && !release && !createRedo && !block) return;
    Entry e;
    e.named = name != nullptr;
    e.name = name ? name : "";
    e.undo = undo;
    e.release = release;
    e.createRedo = createRedo;
    e.block = block;
    undo_->push_back(std::move(e));
    TrimToDepth();
}

void tUndoStack::TrimToDepth() {
    // Keep at most undoDepth blocks; the oldest go first.  Callers that honour
    // the depth skip recording at 0 themselves; the ones that always record
    // (import, merge, the transform tools) still get their latest block.
    int depth = CurrentState.undoDepth > 1 ? CurrentState.undoDepth : 1;
    // With undoDepth 3 and four entries the front one is released; with undoDepth 0 the limit is 1
    // and the newest entry stays.
    while (static_cast<int>(undo_->size()) > depth) {
        Entry old = std::move(undo_->front());
        undo_->erase(undo_->begin());
        ReleaseEntry(old);
    }
}

// Drops the newest step without applying it; the scene stays as it is.
void tUndoStack::ReleaseTopBlock() {
    if (undo_->empty()) return;
    Entry e = std::move(undo_->back());
    undo_->pop_back();
    ReleaseEntry(e);
}

// Restores the top block of `from`; a snapshot of the state it replaced goes
// on top of `to`, so the step can be taken again the other way.
DWORD tUndoStack::Swap(std::vector<Entry>& from, std::vector<Entry>& to, tProcParams* params) {
    if (from.empty()) return 0;
    Entry e = std::move(from.back());
    from.pop_back();
    // Must come before the undo callback, which overwrites the state this snapshot has to capture.
    tDefaultUndoBlock* opposite = e.createRedo ? e.createRedo(params) : nullptr;
    DWORD r = e.undo ? e.undo(e.block, params) : 0;
    Entry back;
    // The opposite step takes the same callbacks, so it can be swapped back and forth repeatedly.
    // They are copied before ReleaseEntry clears e.release.
    back.name = e.name;
    back.named = e.named;
    back.undo = e.undo;
    back.release = e.release;
    back.createRedo = e.createRedo;
    back.block = opposite;
    // The block is released after undo has finished reading from it.
    ReleaseEntry(e);
    // Without an opposite block the step is one-way: it is applied but cannot be reversed.
    if (opposite) to.push_back(std::move(back));
    return r;
}

DWORD tUndoStack::PerformUndo(tProcParams* params) { return Swap(*undo_, *redo_, params); }

DWORD tUndoStack::PerformRedo(tProcParams* params) {
    DWORD r = Swap(*redo_, *undo_, params);
    // A redo puts an entry back on the undo stack, so the depth limit has to be applied here as it
    // is in Add.
    TrimToDepth();
    return r;
}

// Null means an empty stack or an unnamed step. The pointer belongs to the top entry, so use it
// before the stack changes again.
const char* tUndoStack::GetUndoName() const {
    if (undo_->empty() || !undo_->back().named) return nullptr;
    return undo_->back().name.c_str();
}

const char* tUndoStack::GetRedoName() const {
    if (redo_->empty() || !redo_->back().named) return nullptr;
    return redo_->back().name.c_str();
}

void tUndoStack::ReleaseBuffers() {
    ClearRedo();
    while (!undo_->empty()) ReleaseTopBlock();
}

int tUndoStack::UndoCount() const { return static_cast<int>(undo_->size()); }
int tUndoStack::RedoCount() const { return static_cast<int>(redo_->size()); }

int IsValidUndoBlock(const tDefaultUndoBlock* block, DWORD tag) { return block != nullptr && block->tag == tag; }

// ---- Backup: snapshots of the object set and the splines ----
//
// Block data: [0] tObjectSet* copy or 0, [1] tSplines* copy or 0, [2] what
// the block covers (bit 0 objects, bit 1 splines).

namespace {

constexpr uintptr_t COVER_OBJECTS = 0x1;
constexpr uintptr_t COVER_SPLINES = 0x2;

// Types other than the two named here are covered by the object set alone.
uintptr_t CoverOf(sBackupType type) {
    switch (type) {
        case BT_SPLINES: return COVER_SPLINES;
        case BT_CREATE: return COVER_OBJECTS | COVER_SPLINES;
        default: return COVER_OBJECTS;
    }
}

tDefaultUndoBlock* MakeSnapshot(uintptr_t cover, tProcParams* params) {
    // A part that is not covered, or that params lacks, keeps its 0, and SnapshotUndo then skips
    // it.
    tDefaultUndoBlock* b = new tDefaultUndoBlock{UB_SCENE_SNAPSHOT, 0, {0, 0, cover}};
    if ((cover & COVER_OBJECTS) && params && params->objectSet)
        b->data[0] = reinterpret_cast<uintptr_t>(new tObjectSet(*params->objectSet));
    if ((cover & COVER_SPLINES) && params && params->splines)
        b->data[1] = reinterpret_cast<uintptr_t>(new tSplines(*params->splines));
    return b;
}

// Copies the snapshot into the live sets and leaves the block intact for SnapshotRelease. The
// result tells the caller what to refresh: a block with just splines gives PR_SELECTION_CHANGED
// and PR_REDRAW.
DWORD SnapshotUndo(tDefaultUndoBlock* block, tProcParams* params) {
    if (!IsValidUndoBlock(block, UB_SCENE_SNAPSHOT) || !params) return 0;
    DWORD r = 0;
    if (auto* objects = reinterpret_cast<tObjectSet*>(block->data[0]); objects && params->objectSet) {
        *params->objectSet = *objects;  // the set keeps its scratch words
        r |= PR_REBUILD | PR_SELECTION_CHANGED | PR_MARKAGE_CHANGED | PR_VISIBILITY_CHANGED | PR_MISC_CHANGED;
    }
    if (auto* splines = reinterpret_cast<tSplines*>(block->data[1]); splines && params->splines) {
        *params->splines = *splines;
        r |= PR_SELECTION_CHANGED;
    }
    return r | PR_REDRAW;
}

DWORD SnapshotRelease(tDefaultUndoBlock* block) {
    if (!IsValidUndoBlock(block, UB_SCENE_SNAPSHOT)) return 0;
    // The words are cast back to their real types so that the destructors run; deleting a part
    // stored as 0 has no effect.
    delete reinterpret_cast<tObjectSet*>(block->data[0]);
    delete reinterpret_cast<tSplines*>(block->data[1]);
    delete block;
    return 0;
}

// Each redo function captures the same parts as the step it reverses; a narrower one would leave
// part of the scene in the wrong state after a redo.
tDefaultUndoBlock* RedoObjects(tProcParams* params) { return MakeSnapshot(COVER_OBJECTS, params); }
tDefaultUndoBlock* RedoSplines(tProcParams* params) { return MakeSnapshot(COVER_SPLINES, params); }
tDefaultUndoBlock* RedoBoth(tProcParams* params) { return MakeSnapshot(COVER_OBJECTS | COVER_SPLINES, params); }

}  // namespace

// Call it before changing the scene, since the snapshot is taken here and undo returns to this
// moment. The step is recorded even when undoDepth is 0.
void Backup(sBackupType type, const char* name, int flag, tProcParams* params) {
    (void)flag;
    if (!params || !params->undoStack) return;
    uintptr_t cover = CoverOf(type);
    tCreateRedoProc redo = cover == COVER_OBJECTS ? RedoObjects : cover == COVER_SPLINES ? RedoSplines : RedoBoth;
    // A null name is stored as an empty one, so GetUndoName returns "" for this step and not null.
    params->undoStack->Add(name ? name : "", SnapshotUndo, SnapshotRelease, redo, MakeSnapshot(cover, params));
}
