// Move (drag) and Mirror (one click) of objects, vertices, edges, splines and
// spline vertices, along the axes the edit mode and the view select; Move also
// softly with the soft-selection weights in extended mode.
#pragma once
#include "common/tool_edit.h"
#include "reshaper/logic/context.h"
#include "reshaper/logic/soft_weights.h"
#include "reshaper/logic/transform_common.h"

namespace reshaper {

// Move's press, at every level but faces: the mark-up and the start of the drag.
constexpr toolcommon::tEditUndo kMoveUndo = TransformUndo("Move", BT_TRANSFORM);
toolcommon::tEditResult MovePress(const tToolEvent& ev);
DWORD MoveDrag(tProcParams* params);
DWORD MoveButtonUp(tProcParams* params);
// When another tool takes over.
DWORD MoveLeave(tProcParams* params);
// Mirror's row: every level but faces; the step is recorded for every click.
constexpr toolcommon::tEditUndo kMirrorUndo = {.name = "Mirror", .type = BT_MESH, .atSplines = BT_SPLINES};
toolcommon::tEditResult MirrorClick(const tToolEvent& ev);

// The offset of a drag event in scene units: the cursor's travel since the
// previous event, the upward mouse travel filling the components it lacks in
// the local and depth modes, restricted to the axes of the mode and view.
tPOINT MoveOffset(const tToolEvent& ev);
// Moves what the event picks by d: the chosen objects (at object level) or
// the marked vertices of the marked objects; in a local mode d is taken along
// each object's own axes.
void MoveRigid(const tToolEvent& ev, const tPOINT& d);
// Moves every counted vertex by d times its weight.  Nothing moves unless the
// weights still fit the object set.
void MoveSoft(const tToolEvent& ev, const tPOINT& d, const tSoftWeights& weights);

}  // namespace reshaper
