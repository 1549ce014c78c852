/*
 * Holds the tests and marking steps that decide which objects and elements an edit works on.
 * Choice follows the mode: selected flags in selected mode, marked flags otherwise. Marking for a
 * transform also clears the objects that are not chosen.
 */
#include "reshaper/logic/context.h"

#include "dravel/state.h"

namespace reshaper {

// One of the two kinds is asked for, never both.
tPick ModePick(bool selectedMode) { return selectedMode ? tPick{0, 1} : tPick{1, 0}; }

bool IsSplineLevel(int level) { return level == LV_SPLINES || level == LV_SPLINE_VERTICES; }
bool IsMeshEditLevel(int level) { return level == LV_OBJECTS || level == LV_VERTICES || level == LV_EDGES; }
// A range test, so the three local modes must stay consecutive.
bool IsLocalMode(int editMode) { return editMode >= EM_LOCAL_X && editMode <= EM_LOCAL_Z; }
bool IsScreenMode(int editMode) { return editMode >= EM_HORIZONTAL && editMode <= EM_VIEW_PLANE; }

// Both sides are reduced to booleans: mapper objects pass in the UV Mapper view, all others in
// every other view.
bool PassesMapperTest(const tObject& o, int viewMode) { return (o.IsMapperObject() != 0) == (viewMode == VM_UVMAPPER); }

bool ObjectChosen(const tObject& o, bool selectedMode) { return selectedMode ? o.Selected() != 0 : o.Marked() != 0; }

void MarkUpTransformObjects(tObjectSet* set, const int* viewMode) {
    if (!set) return;
    const bool selectedMode = CurrentState.IsSelectedMode() != 0;
    const int mode = viewMode ? *viewMode : 0;
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        if (ObjectChosen(o, selectedMode) && o.AllowGenericEdit() && PassesMapperTest(o, mode)) {
            if (selectedMode)
                o.MarkUpAllVertices(0, 1);
            else
                o.MarkUpAllVertices(1, 0);
        } else {
            // Clearing both kinds here keeps marks left by an earlier edit from counting in this
            // one.
            o.UnMarkUpAllVertices(1, 1);
        }
    }
}

void MarkUpTransformEvent(const tToolEvent& ev) {
    // At other levels the existing marks are left as they are.
    if (ev.level == LV_OBJECTS) MarkUpTransformObjects(ev.set, ev.view ? &ev.view->viewMode : nullptr);
}

void RefreshBoxes(tObjectSet& set) {
    for (int i = 0; i < set.count; ++i) set.objects[i].UpdateBox();
}

void UnMarkUpAllObjects(tObjectSet& set) {
    for (int i = 0; i < set.count; ++i) set.objects[i].UnMarkUpAllVertices(1, 1);
}

void SplineHitTest(const tToolEvent& ev) {
    if (!ev.splines || !ev.params || !ev.params->mousePoint || !ev.view) return;
    // clickedSpline must already be set, as the search is given that spline.
    ev.splines->clickedVertex = ev.splines->EdgeClick(ev.splines->clickedSpline, ev.params->mousePoint, ev.view);
}

}  // namespace reshaper
