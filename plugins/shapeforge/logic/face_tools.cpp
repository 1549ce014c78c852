/*
 * Builds triangles on one object from clicks in a view, one corner per click, as single faces,
 * strips or fans. The progress of a chain is kept in CurrentState and in the scratch words of the
 * object set, so it lasts from one call to the next, and the step number doubles as the index of
 * the word the next corner goes to. The click that starts a chain chooses the target and opens an
 * undo entry with a snapshot of its mesh before any vertex is added, so one undo takes back the
 * new vertices together with the face. Strips and fans open the entry for their next face as soon
 * as one is finished.
 */
#include "shapeforge/logic/face_tools.h"

#include <cstring>

#include "dravel/global.h"
#include "dravel/meshbackup.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "sdk/results.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

constexpr const char* kEntryName = "Create face";
constexpr int kTargetWord = 3;
constexpr int kOpenWord = 4;
constexpr int kCountWord = 5;

// The words are stored unsigned; the casts bring negative markers, such as -1 for no target, back
// unchanged.
intptr_t Word(const tObjectSet& set, int i) { return static_cast<intptr_t>(set.scratch[i]); }
void SetWord(tObjectSet& set, int i, intptr_t v) { set.scratch[i] = static_cast<uintptr_t>(v); }

// Ends the chain.  The target stays named, so that Undo of its faces can
// still take the snapshot Redo needs; the next chain chooses its own.
void ResetChain(tObjectSet& set) {
    SetWord(set, 0, 0);
    SetWord(set, 1, 0);
    SetWord(set, 2, 0);
    SetWord(set, kOpenWord, 0);
    CurrentState.SetState(ST_IDLE);
}

// The target object when it still exists and may be edited.
tObject* Target(tObjectSet& set) {
    const intptr_t t = Word(set, kTargetWord);
    if (t < 0 || t >= set.count) return nullptr;
    tObject& o = set.objects[t];
    return o.AllowLowLevelEdit() ? &o : nullptr;
}

// The picks kept between clicks still name the target's vertices.
bool PicksValid(tObjectSet& set, int step) {
    tObject* o = Target(set);
    // The open word is tested as well because vertex numbers left from an earlier run could fit
    // the target by chance.
    if (!o || !Word(set, kOpenWord)) return false;
    for (int i = 0; i < step; ++i)
        if (!o->vertices.Valid(static_cast<int>(Word(set, i)))) return false;
    return true;
}

// This tool's entry is the top one of the stack.
bool OwnEntryOnTop(tProcParams* p, tObjectSet& set) {
    tUndoStack* u = p->undoStack;
    // Count and name are both needed. If this entry was added as number 7 and undone, and another
    // command then adds its own, the count is 7 again and only the name tells the two apart.
    if (!u || !Word(set, kOpenWord) || u->UndoCount() != static_cast<int>(Word(set, kCountWord))) return false;
    const char* top = u->GetUndoName();
    return top && std::strcmp(top, kEntryName) == 0;
}

// Sets the open word even when no undo is kept, since PicksValid refuses every pick without it.
// The count is read after Add so that it includes the new entry, which is what OwnEntryOnTop
// compares with.
void OpenEntry(tProcParams* p, tObjectSet& set) {
    SetWord(set, kOpenWord, 1);
    if (!p->undoStack || CurrentState.undoDepth <= 0) return;
    tDefaultUndoBlock* block = CreateFacesCreateRedo(p);
    p->undoStack->Add(kEntryName, CreateFacesUndo, CreateFacesUndoRelease, CreateFacesCreateRedo, block);
    SetWord(set, kCountWord, p->undoStack->UndoCount());
}

// A face with a corner outside the vertex table counts as not shown, which keeps the position
// lookups below in range.
bool FaceShown(const tObject& o, const tFace& f, int viewMode) {
    for (int c = 0; c < 3; ++c)
        if (!o.vertices.Valid(f.vertexIndex[c])) return false;
    return IsFaceVisible(o.vertices.items[f.vertexIndex[0]].position, o.vertices.items[f.vertexIndex[1]].position,
                         o.vertices.items[f.vertexIndex[2]].position, viewMode) != 0;
}

// The corner of this click: the first marked corner of the first face that
// offers one (hidden faces and, without see-through, back faces passed
// over), else a new vertex on the view plane under the mouse.
int PickCorner(tObject& o, const tEvent& ev) {
    const bool seeThrough = (CurrentState.viewFlags & VF_SEE_THROUGH) != 0;
    for (int f = 0; f < o.faces.count; ++f) {
        const tFace& face = o.faces.items[f];
        if (face.Hidden()) continue;
        if (!seeThrough && !FaceShown(o, face, ev.viewMode)) continue;
        for (int c = 0; c < 3; ++c) {
            const int vi = face.vertexIndex[c];
            if (!o.vertices.Valid(vi) || !o.vertices.items[vi].Marked()) continue;
            // Without clearing the mark, the next click would find the same vertex again and the
            // face could get one vertex for several corners.
            o.vertices.items[vi].UnMark();
            return vi;
        }
    }
    // A marked vertex that belongs to no face also ends up here, because the search above goes
    // through faces only.
    const tPOINT at = ConvertFromScreen(ev.params->mousePoint->x, ev.params->mousePoint->y, ev.view);
    const int vi = o.vertices.AddVertex(at, {0, 0, 0});
    o.UpdateBox();
    o.requireFlags |= RQ_REBUILD;
    return vi;
}

// Needs an editable target and valid picks in words 0 to 2; SingleClick calls it right after
// writing the third.
void MakeFace(tObjectSet& set, const tEvent& ev) {
    tObject& o = *Target(set);
    const int a = static_cast<int>(Word(set, 0)), b = static_cast<int>(Word(set, 1)),
              c = static_cast<int>(Word(set, 2));
    const int fi = o.faces.AddFace(a, b, c);
    tFace& face = o.faces.items[fi];
    // Makes the face look towards the viewer whatever the order in which its corners were clicked.
    if (!FaceShown(o, face, ev.viewMode)) face.Reorient();
    o.requireFlags |= RQ_REBUILD;
    if (CurrentState.IsMode(MODE_NORMALS_AUTO)) {
        const int corners[3] = {a, b, c};
        // The corners are marked just for the normal calculation. A mark left behind would be
        // taken by PickCorner as a corner of the next face.
        for (int k : corners) o.vertices.items[k].Mark();
        o.CalculateNormals(1, 0, 0);
        for (int k : corners) o.vertices.items[k].UnMark();
    }
}

// Withdraws the unfinished face (or drops the entry prepared for the next
// face when nothing was picked since) and ends the chain.
void FinishChain(tProcParams* p, tObjectSet& set) {
    const bool unfinished = CurrentState.IsState(ST_STEP1) || CurrentState.IsState(ST_STEP2);
    if (unfinished && OwnEntryOnTop(p, set)) {
        // Equal words 1 and 2 mean that a strip or fan opened this entry for a face that has had
        // no click yet. The tool has changed nothing since the snapshot, so dropping the entry is
        // enough; otherwise the undo must take back vertices already placed.
        if (CurrentState.IsState(ST_STEP2) && Word(set, 1) == Word(set, 2)) {
            p->undoStack->ReleaseTopBlock();
        } else {
            p->undoStack->PerformUndo(p);
            p->undoStack->Add(nullptr, nullptr, nullptr, nullptr, nullptr);
        }
    }
    ResetChain(set);
}

// Does the work of a click for all three chains: drops picks that no longer fit, starts a face if
// none is under way, stores the corner and builds the face at the third. It leaves the state at
// ST_STEP3 then, which FaceToolClick reads to carry a chain on and which the next click here turns
// back to idle.
DWORD SingleClick(tProcParams* p, const tEvent& ev) {
    tObjectSet& set = *ev.set;
    if (CurrentState.IsState(ST_STEP3)) CurrentState.SetState(ST_IDLE);
    if (ev.Ctrl()) {
        ResetChain(set);
        return PR_REDRAW;
    }
    int step = CurrentState.GetState();
    // Picks kept from an earlier click must still fit the scene.
    if (step != ST_IDLE && (step < ST_IDLE || step > ST_STEP2 || !PicksValid(set, step))) {
        ResetChain(set);
        step = ST_IDLE;
    }
    if (step == ST_IDLE) {
        // Cleared first, so that a target kept from the previous chain is not used again when no
        // object is both marked and editable.
        SetWord(set, kTargetWord, -1);
        for (int i = 0; i < set.count; ++i)
            if (set.objects[i].Marked() && set.objects[i].AllowLowLevelEdit()) {
                SetWord(set, kTargetWord, i);
                break;
            }
        if (!Target(set)) return 0;  // nothing to add a face to
        // Words 1 and 2 differ until a face shifts them.
        SetWord(set, 1, -1);
        SetWord(set, 2, -2);
        OpenEntry(p, set);
    }
    SetWord(set, step, PickCorner(*Target(set), ev));
    CurrentState.SetState(step + 1);
    if (step + 1 == ST_STEP3) MakeFace(set, ev);
    return PR_REDRAW;
}

}  // namespace

// Clearing the open word makes the next click discard kept picks, even on the early return below,
// where the state is not reset.
DWORD FaceToolStart(tProcParams* p) {
    if (!p || !p->objectSet) return 0;
    SetWord(*p->objectSet, kOpenWord, 0);
    SetWord(*p->objectSet, kCountWord, 0);
    if (CurrentState.IsLevel(LV_VERTICES)) return 0;
    CurrentState.SetState(ST_IDLE);
    CurrentState.toolLevel = LV_VERTICES;
    if (CurrentState.IsLevel(LV_FACES) || CurrentState.IsLevel(LV_EDGES)) CurrentState.SetLevel(LV_VERTICES);
    return PR_LEVEL_CHANGED;
}

DWORD FaceToolClick(tProcParams* p, tFaceChain chain) {
    const tEvent ev = ReadEvent(p);
    if (!ev.set || !ev.view || !p->mousePoint || !CurrentState.IsLevel(LV_VERTICES) || ev.viewMode == VM_UVMAPPER)
        return 0;
    tObjectSet& set = *ev.set;
    // For strips and fans Ctrl withdraws the face in progress. For Single the key is handled in
    // SingleClick, which only clears the picks.
    if (chain != tFaceChain::Single && ev.Ctrl()) {
        FinishChain(p, set);
        return PR_REDRAW;
    }
    const DWORD r = SingleClick(p, ev);
    if (chain == tFaceChain::Single || !CurrentState.IsState(ST_STEP3)) return r;
    // Two corners carry over to the next face. After a, b, c a strip keeps b and c while a fan
    // keeps a and c, so a click on d gives b, c, d or a, c, d. Word 2 still holds c, which leaves
    // words 1 and 2 equal until that click, as FinishChain expects.
    if (chain == tFaceChain::Strip) SetWord(set, 0, Word(set, 1));
    SetWord(set, 1, Word(set, 2));
    OpenEntry(p, set);
    CurrentState.SetState(ST_STEP2);
    return r;
}

DWORD SingleClick(tProcParams* p) { return FaceToolClick(p, tFaceChain::Single); }
DWORD StripClick(tProcParams* p) { return FaceToolClick(p, tFaceChain::Strip); }
DWORD FanClick(tProcParams* p) { return FaceToolClick(p, tFaceChain::Fan); }

DWORD FaceToolMove(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!ev.set || !ev.view || !p->mousePoint || !CurrentState.IsLevel(LV_VERTICES)) return 0;
    const int step = CurrentState.GetState();
    if (step != ST_STEP1 && step != ST_STEP2) return 0;
    // Corners not picked yet stay at the mouse, so the outline is a line after one click and a
    // triangle after two.
    POINT corner[3] = {*p->mousePoint, *p->mousePoint, *p->mousePoint};
    if (tObject* o = Target(*ev.set)) {
        for (int i = 0; i < step; ++i) {
            const int vi = static_cast<int>(Word(*ev.set, i));
            if (!o->vertices.Valid(vi)) continue;
            const tPOINT& q = o->vertices.items[vi].position;
            corner[i] = ConvertToScreen(q.x, q.y, q.z, ev.view);
        }
    }
    if (p->dc) {
        p->dc->SelectPen(Global.pens[PEN_RUBBER_BAND]);
        p->dc->MoveTo(corner[0].x, corner[0].y);
        p->dc->LineTo(corner[1].x, corner[1].y);
        p->dc->LineTo(corner[2].x, corner[2].y);
        p->dc->LineTo(corner[0].x, corner[0].y);
        p->dc->SetPen(0);
    }
    return PR_OVERLAY;
}

DWORD FaceToolLeave(tProcParams* p) {
    if (!p || !p->objectSet) return 0;
    FinishChain(p, *p->objectSet);
    return PR_REDRAW;
}

// Used by OpenEntry and, as the redo callback, by the undo stack, so it copies the target's mesh
// as it stands at the time of the call. The block holds the snapshot as a number in data[0] and
// keeps it until CreateFacesUndoRelease.
tDefaultUndoBlock* CreateFacesCreateRedo(tProcParams* p) {
    if (!p || !p->objectSet) return nullptr;
    const intptr_t target = Word(*p->objectSet, kTargetWord);
    if (target < 0) return nullptr;
    MapperObject* snapshot = BackupObjectMesh(p, static_cast<long>(target));
    if (!snapshot) return nullptr;
    tDefaultUndoBlock* block = new tDefaultUndoBlock{UB_CREATE_FACE, 0, {reinterpret_cast<uintptr_t>(snapshot), 0, 0}};
    return block;
}

// Restoring the mesh can remove vertices the picks refer to, so the state returns to idle and the
// next click starts a new chain.
DWORD CreateFacesUndo(tDefaultUndoBlock* block, tProcParams* p) {
    if (!block) return 0;
    if (auto* snapshot = reinterpret_cast<MapperObject*>(block->data[0])) RestoreObjectMesh(p, snapshot);
    CurrentState.SetState(ST_IDLE);
    return PR_REBUILD;
}

// A block that fails the type check is left alone, as its data[0] need not be a mesh snapshot. The
// snapshot is freed first because the block holds the pointer to it.
DWORD CreateFacesUndoRelease(tDefaultUndoBlock* block) {
    if (!IsValidUndoBlock(block, UB_CREATE_FACE)) return 0;
    FreeObjectMesh(reinterpret_cast<MapperObject*>(block->data[0]));
    delete block;
    return 0;
}

}  // namespace shapeforge
