/*
 * Removes what a click chose at the current level. DeleteClick branches on the level: splines go
 * to the spline set's own calls, objects to DeleteChosenObjects, and the mesh levels to the face
 * and vertex helpers. Edges are first rewritten as chosen faces, so they share the face path. The
 * mesh levels end in CleanUp, which runs DeleteClick again at object level; that inner run cannot
 * recurse further, because the object case returns before CleanUp is reached.
 */
#include "reshaper/logic/delete_tool.h"

#include "dravel/state.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

// The pick holds one state per mode, so with (1, 0) an element that is only selected does not
// count as chosen.
bool Chosen(const tAbstract& e, tPick pick) { return (e.Marked() && pick.marked) || (e.Selected() && pick.selected); }

template <typename Table>
void ClearChoice(Table& table, bool selectedMode) {
    if (selectedMode)
        table.UnSelectAll();
    else
        table.UnMarkAll();
}

// Edge level: the faces with two chosen corners become chosen faces.
void EdgesToFaces(tObjectSet& set, const tToolEvent& ev) {
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!o.AllowLowLevelEdit()) continue;
        // Old face states go first, because DeleteFaces runs next and must find only the faces
        // derived from the edge.
        o.faces.UnMarkAll();
        o.faces.UnSelectAll();
        for (int f = 0; f < o.faces.count; ++f) {
            tFace& face = o.faces.items[f];
            int n = 0;
            for (int c = 0; c < 3; ++c) {
                const int vi = face.vertexIndex[c];
                // A corner index outside the vertex table counts as not chosen.
                if (vi >= 0 && vi < o.vertices.count && Chosen(o.vertices.items[vi], pick)) ++n;
            }
            // With corners 4, 7 and 9, choosing 4 and 7 gives n = 2 and takes the face; choosing 4
            // alone leaves it.
            if (n < 2) continue;
            ev.selectedMode ? face.Select() : face.Mark();
        }
        if (o.faces.count > 0) o.requireFlags = RQ_REBUILD;
    }
}

void DeleteFaces(tObjectSet& set, const tToolEvent& ev) {
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!o.AllowLowLevelEdit()) continue;
        int chosen = 0;
        if (o.Marked()) {
            for (int f = 0; f < o.faces.count; ++f) chosen += Chosen(o.faces.items[f], pick) ? 1 : 0;
            if (o.faces.count > 0) o.requireFlags = RQ_REBUILD;
        }
        // The marked object keeps at least one face; hidden or disabled ones keep all.
        if (chosen == o.faces.count || o.Disabled() || o.Hidden()) ClearChoice(o.faces, ev.selectedMode);
        // An object that must keep its faces has lost its choice by now, so this call takes
        // nothing from it. With 12 of 12 faces chosen all 12 stay; with 11 of 12 one is left.
        o.faces.DeleteFaces(pick.marked, pick.selected, 0, 0);
    }
}

void DeleteVertices(tObjectSet& set, const tToolEvent& ev) {
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        // The deletion after the loop is a single call for the whole set, so objects that must not
        // lose vertices have their choice dropped here.
        if (!o.Marked() || !o.AllowLowLevelEdit()) {
            ClearChoice(o.vertices, ev.selectedMode);
            continue;
        }
        // With 5 vertices and 3 chosen only 2 would remain, so the choice is dropped; with 2
        // chosen, 3 remain and the deletion goes ahead.
        int chosen = 0;
        for (int v = 0; v < o.vertices.count; ++v) chosen += Chosen(o.vertices.items[v], pick) ? 1 : 0;
        if (chosen > 0) o.requireFlags = RQ_REBUILD;
        // An object keeps at least three vertices.
        if (o.vertices.count - chosen <= 2) ClearChoice(o.vertices, ev.selectedMode);
    }
    set.DeleteVerticesFromObjects(ev.Shift() ? 0 : 1);
}

// Removes the objects the clean-up left marked, as an object-level click
// with selected mode off does, then puts level and mode back.
void CleanUp(tProcParams* params, tObjectSet& set) {
    long index = -1;
    if (set.CleanUpObjects(&index) != 0) {
        // Level and mode are saved because the nested click needs object level and selected mode
        // off; in selected mode DeleteChosenObjects would replace the marks the clean-up left.
        const int level = CurrentState.GetLevel();
        const bool selected = CurrentState.IsSelectedMode() != 0;
        CurrentState.SetLevel(LV_OBJECTS);
        CurrentState.SetMode(CurrentState.GetMode() & ~MODE_SELECTED);
        toolcommon::RunEdit(params, toolcommon::kAllLevels, kDeleteUndo, DeleteClick);
        CurrentState.SetLevel(level);
        if (selected) CurrentState.SetMode(CurrentState.GetMode() | MODE_SELECTED);
    }
    // The range is tested only now, since the nested delete may have shrunk or emptied the set. An
    // index still at -1 marks nothing.
    if (index >= 0 && index < set.count) set.Mark(index);
}

}  // namespace

bool DeleteChosenObjects(tObjectSet& set, bool selectedMode) {
    if (set.count <= 0 || !set.objects) {
        // An array without objects is still the library's to free.
        set.DeleteSet();
        set.count = 0;
        set.objects = nullptr;
        return false;
    }
    // The deletion below goes by marks alone, so earlier marks are removed before the selected
    // objects are turned into marked ones.
    if (selectedMode) {
        set.UnMarkAll();
        set.ToHasFlagSetFlag(0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0);
    }
    int marked = 0;
    for (int i = 0; i < set.count; ++i) marked += set.objects[i].Marked() ? 1 : 0;
    if (marked == 0) return false;
    // When every object is marked the whole set is freed, and count and pointer are reset so that
    // nothing refers to the freed array. With 2 of 3 marked, DeleteObjects removes just those.
    if (marked == set.count) {
        set.DeleteSet();
        set.count = 0;
        set.objects = nullptr;
    } else {
        set.DeleteObjects(1, 0, 0, 0);
    }
    return true;
}

toolcommon::tEditResult DeleteClick(const tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    switch (ev.level) {
        case LV_SPLINE_VERTICES:
            if (ev.splines) ev.splines->DeleteVertexFromSplines(1, 0);
            return {PR_REDRAW};
        case LV_SPLINES:
            // The hit test comes before the marking below, which relies on the spline under the
            // mouse.
            SplineHitTest(ev);
            if (!ev.splines) return {PR_REDRAW};
            // The spline under the cursor is the marked one (the hover does not mark splines).
            if (ev.splines->clickedSpline) ev.splines->clickedSpline->Mark();
            ev.splines->DeleteSplines(1, ev.selectedMode ? 1 : 0);
            return {PR_REDRAW};
        case LV_OBJECTS:
            if (!DeleteChosenObjects(set, ev.selectedMode)) return toolcommon::Unchanged();
            return {PR_REDRAW};
        case LV_EDGES:
            EdgesToFaces(set, ev);
            DeleteFaces(set, ev);
            break;
        case LV_FACES: DeleteFaces(set, ev); break;
        case LV_VERTICES: DeleteVertices(set, ev); break;
        default: return {PR_REDRAW};
    }
    // Only the mesh levels get here; the other cases have returned already.
    if (!ev.Ctrl()) CleanUp(ev.params, set);
    return {PR_REDRAW};
}

}  // namespace reshaper
