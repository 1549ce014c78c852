#include "shapeforge/logic/object_tools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

// Scratch words of a press: 1 + the index of the first object the press
// made (0: none), and the set's count right after it.  The objects from
// there to the end are the press's: only they follow the drag.
constexpr int kMadeWord = 0;
constexpr int kCountWord = 1;

void RememberMade(tObjectSet& set, int first) {
    set.scratch[kMadeWord] = first >= 0 ? static_cast<uintptr_t>(first) + 1 : 0;
    set.scratch[kCountWord] = static_cast<uintptr_t>(set.count);
}

// The index of the first object the last press made, while they are still
// the set's last ones; -1 when it made none.
int FirstMade(const tObjectSet& set) {
    const uintptr_t made = set.scratch[kMadeWord];
    if (!made || set.scratch[kCountWord] != static_cast<uintptr_t>(set.count) ||
        made > static_cast<uintptr_t>(set.count))
        return -1;
    return static_cast<int>(made - 1);
}

// The last object the last press made (the one the name dialog names); the
// press is forgotten.
tObject* MadeObject(tObjectSet& set) {
    const int first = FirstMade(set);
    set.scratch[kMadeWord] = 0;
    return first < 0 ? nullptr : &set.objects[set.count - 1];
}

void ClearVertexAndFaceStates(tObjectSet& set) {
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        o.UnMarkUpAllVertices(1, 1);
        o.faces.ToHasFlagSetFlag(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
}

void RefreshAll(tObjectSet& set) {
    for (int i = 0; i < set.count; ++i) {
        set.objects[i].UnMarkUpAllVertices(1, 1);
        set.objects[i].UpdateBox();
    }
}

// Cancel in the name dialog withdraws the press's change; the entry is
// closed so that nothing waits for Redo.
void Withdraw(tProcParams* p) {
    if (!p->undoStack || CurrentState.undoDepth <= 0) return;
    p->undoStack->PerformUndo(p);
    p->undoStack->Add(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The name dialog for the object the press made; false on Cancel.
bool NameMadeObject(tProcParams* p, tObject* made) {
    // The dialog writes up to 64 bytes; a longer name is shown cut.
    char name[64] = {};
    std::memcpy(name, made->name, strnlen(made->name, sizeof name - 1));
    if (AskObjectName(p->systemRequest, p->objectSet, name) == IDCANCEL) return false;
    // The dialog may have replaced (deleted) another object: find ours again.
    tObjectSet& set = *p->objectSet;
    if (set.count > 0) set.objects[set.count - 1].SetName(name);
    return true;
}

// The start of a tool that works at `toolLevel` from the objects level:
// no press of its own made anything yet (the scratch words may hold another
// tool's), and nothing more when the scene is at `toolLevel` already.
DWORD StartFromObjects(tProcParams* p, int toolLevel) {
    if (p && p->objectSet) RememberMade(*p->objectSet, -1);
    if (CurrentState.IsLevel(toolLevel)) return 0;
    CurrentState.toolLevel = toolLevel;
    CurrentState.SetLevel(LV_OBJECTS);
    return PR_REBUILD | PR_LEVEL_CHANGED;
}

// What a press that makes objects from the chosen ones starts with: the made
// object forgotten, the undo snapshot, the pick of the selection mode and the
// object count before.
struct tMaking {
    tPick pick;
    int before;
};
tMaking BeginMaking(const toolcommon::tToolEvent& ev) {
    RememberMade(*ev.set, -1);
    return {ModePick(ev.selectedMode), ev.set->count};
}

// The release after such a press: the name dialog for the object it made, the
// object withdrawn on Cancel.  False when it made none, the scene has left the
// objects level or no dialog can be asked for.
bool FinishMaking(tProcParams* p, tObjectSet& set) {
    tObject* made = MadeObject(set);
    RefreshAll(set);
    if (!made || !CurrentState.IsLevel(LV_OBJECTS) || !p->systemRequest) return false;
    if (!NameMadeObject(p, made)) Withdraw(p);
    ClearVertexAndFaceStates(set);
    return true;
}

}  // namespace

DWORD CopyStart(tProcParams* p) { return StartFromObjects(p, LV_OBJECTS); }

toolcommon::tEditResult CopyButtonDown(const toolcommon::tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    const tMaking m = BeginMaking(ev);
    const int copies = set.CopyObjects(m.pick.marked, m.pick.selected, 0, 0, 0);
    if (copies <= 0) return toolcommon::Unchanged();
    for (int i = m.before; i < set.count; ++i) {
        tObject& copy = set.objects[i];
        copy.MarkUpAllVertices(m.pick.marked, m.pick.selected);
        copy.requireFlags = RQ_REBUILD;
    }
    RememberMade(set, m.before);
    return {PR_REDRAW};
}

DWORD CopyButtonUp(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!ev.set || !FinishMaking(p, *ev.set)) return 0;
    return PR_REDRAW;
}

DWORD DetachStart(tProcParams* p) { return StartFromObjects(p, LV_FACES); }

toolcommon::tEditResult DetachButtonDown(const toolcommon::tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    const tMaking m = BeginMaking(ev);
    if (!set.Detach(m.pick.marked, m.pick.selected, 0, 0, ev.Shift() ? 0 : 1))
        return toolcommon::Unchanged(PR_REDRAW | PR_LEVEL_CHANGED);
    tObject& detached = set.objects[set.count - 1];
    if (ev.selectedMode) {
        detached.Select();
        detached.vertices.SelectAll();
    }
    detached.Mark();
    detached.vertices.MarkAll();
    detached.requireFlags = RQ_REBUILD;
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_OBJECTS;
    RememberMade(set, m.before);
    return {PR_REDRAW | PR_LEVEL_CHANGED};
}

DWORD DetachButtonUp(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!ev.set || !FinishMaking(p, *ev.set)) return 0;
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_FACES;
    return PR_REDRAW | PR_LEVEL_CHANGED;
}

DWORD ObjectDrag(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    const int level = CurrentState.GetLevel();
    if (level == LV_SPLINES || level == LV_SPLINE_VERTICES) return 0;
    if (!ev.set || !ev.view || !p->cursorPoint || !p->previousPoint || !p->mousePoint) return 0;
    tPOINT delta = *p->cursorPoint - *p->previousPoint;
    const int mode = CurrentState.GetEditMode();
    const bool user = ev.viewMode == VM_USER;
    if ((mode < EM_HORIZONTAL && !user) || mode == EM_DEPTH) {
        const POINT previous = ConvertToScreen(p->previousPoint->x, p->previousPoint->y, p->previousPoint->z, ev.view);
        const float d = ScreenToDist(static_cast<float>(previous.y - p->mousePoint->y), ev.view);
        float* parts[3] = {&delta.x, &delta.y, &delta.z};
        for (float* c : parts)
            if (*c == 0) *c = static_cast<float>(sgn(*c)) * d;
    }
    if (!(mode >= EM_HORIZONTAL && user)) {
        const bool frontal = IsFrontal(ev.viewMode) != 0, top = IsTop(ev.viewMode) != 0;
        const bool side = IsSide(ev.viewMode) != 0;
        const bool horizontal = mode == EM_HORIZONTAL, vertical = mode == EM_VERTICAL;
        const bool plane = mode == EM_VIEW_PLANE, depth = mode == EM_DEPTH;
        const bool keepX = mode == EM_LOCAL_X || ((horizontal || plane) && (frontal || top)) || (depth && side);
        const bool keepY = mode == EM_LOCAL_Y || ((vertical || plane) && (frontal || side)) || (depth && top);
        const bool keepZ =
            mode == EM_LOCAL_Z || ((vertical || plane) && top) || ((horizontal || plane) && side) || (depth && frontal);
        if (!keepX) delta.x = 0;
        if (!keepY) delta.y = 0;
        if (!keepZ) delta.z = 0;
    }
    if (level != LV_OBJECTS && level != LV_VERTICES && level != LV_EDGES) return 0;
    const tPick pick = ModePick(ev.selectedMode);
    bool moved = false;
    // Only what the press made moves: the originals (and a source whose
    // faces were detached) keep their frames and vertices where they are.
    const int first = FirstMade(*ev.set);
    for (int i = first; first >= 0 && i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (!ObjectQualifies(o, ev.selectedMode) || !o.AllowGenericEdit()) continue;
        SetMatrixPosition(o.matrix, GetMatrixPosition(o.matrix) + delta);
        o.MoveOffset(&delta, pick.marked, pick.selected);
        o.requireFlags |= RQ_REBUILD;
        moved = true;
    }
    return moved ? PR_REDRAW : 0;
}

// ---- Unite Selection ----

int UniteSelectedVertices(tObjectSet& set, long& target, const tPOINT* point, bool weld) {
    if (target < 0 || target >= set.count) return 0;
    tObject& o = set.objects[target];
    int changed = 0;
    if (point) {
        for (int i = 0; i < o.vertices.count; ++i) {
            tNormalVertex& v = o.vertices.items[i];
            if (!v.Selected() || v.position == *point) continue;
            v.position = *point;
            changed = 1;
        }
    }
    if (weld && o.UniteVertices(0, 1) > 0) {
        changed = 1;
        set.CleanUpObjects(&target);
    }
    if (changed) {
        tObject& t = set.objects[target];
        t.requireFlags |= RQ_REBUILD;
        t.UpdateBox();
    }
    return changed;
}

namespace {

toolcommon::tEditResult UniteVerticesClick(const toolcommon::tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    long target = -1;
    for (int i = 0; i < set.count && target < 0; ++i)
        if (set.objects[i].Marked() && set.objects[i].AllowLowLevelEdit()) target = i;
    if (target < 0) return toolcommon::Unchanged();
    tObject& o = set.objects[target];
    tPOINT point = {0, 0, 0};
    bool formed = false;
    if (ev.Shift()) {
        for (int i = 0; i < o.vertices.count; ++i)
            if (o.vertices.items[i].Marked()) {
                point = o.vertices.items[i].position;
                formed = true;
            }
    } else if (ev.Ctrl()) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (!v.Selected()) continue;
            sum[0] += v.position.x;
            sum[1] += v.position.y;
            sum[2] += v.position.z;
            ++n;
        }
        if (n) {
            point = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
            formed = true;
        }
    }
    const int changed = UniteSelectedVertices(set, target, formed ? &point : nullptr, !ev.Ctrl());
    set.Mark(target);
    return {PR_REDRAW | PR_SELECTION_CHANGED, changed != 0};
}

toolcommon::tEditResult UniteObjectsClick(const toolcommon::tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    tProcParams* p = ev.params;
    auto refuse = [](DWORD result) { return toolcommon::Unchanged(result); };
    // The dialog writes up to 64 bytes: the suggested name goes into a
    // buffer of that size.
    char name[64] = {};
    char* suggested = set.GetSequentalName("Union");
    std::snprintf(name, sizeof name, "%s", suggested ? suggested : "Union");
    std::free(suggested);
    if (p->systemRequest && AskObjectName(p->systemRequest, &set, name) != IDOK) return refuse(0);
    if (!set.objects || set.count <= 0) {
        set.count = 0;
        return refuse(PR_REDRAW);
    }
    int selected = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (o.Selected() && !o.AllowLowLevelEdit()) o.UnSelect();
        selected += o.Selected() ? 1 : 0;
    }
    if (!selected) return refuse(0);
    if (set.CopyObjects(0, 1, 0, 0, 1) == 0) return refuse(0);
    set.UnSelectAll();
    set.objects[set.count - 1].SetName(name);
    return {PR_REDRAW | PR_SELECTION_CHANGED};
}

}  // namespace

toolcommon::tEditResult UniteSelectClick(const toolcommon::tToolEvent& ev) {
    if (ev.level == LV_VERTICES) return UniteVerticesClick(ev);
    if (ev.level != LV_OBJECTS) return toolcommon::Unchanged(PR_REDRAW | PR_SELECTION_CHANGED);
    return UniteObjectsClick(ev);
}

}  // namespace shapeforge
