// What the transform tools read from an event, and the small rules they share.
#pragma once
#include "common/tool_event.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "sdk/procparams.h"

namespace reshaper {

// The (marked, selected) pair handed to the scene-data library's element
// operations: (1, 0), or (0, 1) in selected mode.
struct tPick {
    int marked;
    int selected;
};
tPick ModePick(bool selectedMode);

bool IsSplineLevel(int level);
// The levels at which the transform tools change meshes.
bool IsMeshEditLevel(int level);
// EM_LOCAL_X .. EM_LOCAL_Z.
bool IsLocalMode(int editMode);
// EM_HORIZONTAL .. EM_VIEW_PLANE.
bool IsScreenMode(int editMode);

// One event as the tools see it.
using tToolEvent = toolcommon::tToolEvent;
inline tToolEvent ReadEvent(tProcParams* params) { return toolcommon::ReadToolEvent(params); }

// The UV-mapper test: an object takes part in an edit exactly when it is the
// UV-mapper object and the view is the UV Mapper view.
bool PassesMapperTest(const tObject& o, int viewMode);
// At object level: selected in selected mode, otherwise marked.
bool ObjectChosen(const tObject& o, bool selectedMode);

// Prepares the vertex marks of the objects a transform acts on at object
// level: every vertex of a chosen, generically editable object that passes
// the UV-mapper test gets the mode's state (marked, or selected in selected
// mode); every other object's vertices are unmarked and unselected.
// `viewMode` may be NULL (no UV Mapper view).
void MarkUpTransformObjects(tObjectSet* set, const int* viewMode);
// The mark-up of a transform's event: at object level, as above in the
// event's view; below it the marks stay as the user set them.
void MarkUpTransformEvent(const tToolEvent& ev);

void RefreshBoxes(tObjectSet& set);
void UnMarkUpAllObjects(tObjectSet& set);

// The spline hit test of a button-down at a spline level: the edge under the
// mouse becomes the spline set's last hit.
void SplineHitTest(const tToolEvent& ev);

}  // namespace reshaper
