// Walking a spline's nodes for the surface builders.
#pragma once
#include "dravel/splines.h"

namespace shapeforge {

// The node after `node` along the spline: a closed spline goes on from its
// last node to its first; an open one ends (NULL).  NULL for NULL.
tSplineNode* WalkNext(const tVertReference& spline, const tSplineNode* node);

// A private copy of the spline's node list (the vertices are shared, the
// node indices copied); the copy owns only its nodes.
void CopyNodes(const tVertReference& spline, tVertReference& copy);

// 1 when two edges of the ring (the nodes taken as a closed ring) that share
// no node cross as seen in the view (NULL: the Front view).
int SelfCrossing(const tVertReference& ring, const qlmViewDescriptor* view);

}  // namespace shapeforge
