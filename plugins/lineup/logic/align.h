// The alignments as plain functions over an object set.
//
// Each works on the objects that are marked and allow vertex edits, and in
// them on the qualifying vertices: selected ones in selected mode, marked
// ones otherwise.  With `local` set, every object's vertices are read and
// written in the object's own frame (its matrix); targets given in scene
// coordinates are brought into that frame first.  Each returns the number of
// objects changed; a changed object gets RQ_UPDATE | RQ_REFRESH.  A vertex
// whose projection has no solution (a degenerate line or plane, a direction
// parallel to the plane) stays where it is.
#pragma once
#include "dravel/objectset.h"

namespace lineup {

// Which coordinates an alignment sets.
struct tCoords {
    bool x = false;
    bool y = false;
    bool z = false;
    bool Any() const { return x || y || z; }
};

struct tAlignScope {
    bool selectedMode = false;
    bool local = false;
};

bool IsWorkedOn(const tObject& o);
bool Qualifies(const tNormalVertex& v, bool selectedMode);
// 1 when some object worked on has a qualifying vertex.
bool AnythingToAlign(const tObjectSet& set, bool selectedMode);

// The centre of the box of the object's qualifying vertices in `frame`
// (NULL: scene coordinates); the centre of the object's box when none qualifies.
tPOINT BoxCentre(const tObject& o, bool selectedMode, const tMATRIX* inverseFrame);

// Axis: the coordinates the edit mode and the view type choose.
tCoords AxisCoords(int editMode, int viewMode);
// Line and Plane: one local axis in its local mode, all three otherwise.
tCoords PickCoords(int editMode);

int AlignToAxis(tObjectSet& set, tCoords coords, tAlignScope scope);
// Onto the line through a and b (scene coordinates).
int AlignToLine(tObjectSet& set, const tPOINT& a, const tPOINT& b, tCoords coords, tAlignScope scope);
// Along `direction` onto the plane through p0, p1, p2 (scene coordinates).
int AlignToPlane(tObjectSet& set, const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& direction,
                 tCoords coords, tAlignScope scope);
// Along `depth` onto the plane through each object's box centre spanned by
// `up` and depth x up.
int AlignToView(tObjectSet& set, const tPOINT& depth, const tPOINT& up, tAlignScope scope);

// The view's depth direction (toward the viewer) and its up direction, in
// scene coordinates and unit length: from the camera in the 3D and User
// views (engine axes, x mirrored), from the view type's own axes in the
// others.  False when the camera gives no direction.
bool ViewDirections(const qlmViewDescriptor& view, tPOINT* depth, tPOINT* up);

}  // namespace lineup
