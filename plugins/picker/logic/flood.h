// Separated selection: the connected group of the seed vertices or faces of
// one object, grown over the faces.  Each call builds the mesh's adjacency
// once, so the flood is linear in the size of the object.
#pragma once
#include "dravel/object.h"

namespace picker {

// Seeds: the usable (neither disabled nor hidden) vertices that are marked,
// or selected in selected mode; they lose both states.  The group grows from
// them to every usable vertex that shares a face with one in the group, and
// is selected.  With `deselect` the selection of the whole object is turned
// over before and after, so that the group ends deselected and the rest as
// it was.  Objects that refuse low-level edits are left alone.
void FloodVertices(tObject& o, bool deselect, bool selectedMode);
// The same on faces; the group grows across the edges that two faces share
// with the same winding (dravel's face adjacency).
void FloodFaces(tObject& o, bool deselect, bool selectedMode);

}  // namespace picker
