// The surface builders: each makes one new object, asks for its name through
// the host and appends it to the set.  Each returns the new object's index,
// or -1 when it built nothing (refused, cancelled, or an argument missing).
#pragma once
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "sdk/procparams.h"

namespace shapeforge {

// Ends every builder: normals from the faces, the name dialog when
// `askName` (Cancel builds nothing), then the object goes into the set.
int FinishSurface(tObjectSet* set, tObject& object, tSystemRequest request, bool askName);

// Faces over the inside of a closed spline that runs counter-clockwise in
// the view (ear clipping).
int BuildFillSurface(tObjectSet* set, tVertReference* spline, const qlmViewDescriptor* view, tSystemRequest request);
// Faces between the vertices of two splines, walked in proportion to length.
int BuildRuledSurface(tObjectSet* set, tVertReference* a, tVertReference* b, tSystemRequest request);
// The source spline swept along the path; with `rotate` it turns at the
// path's corners.
int BuildTabulatedSurface(tObjectSet* set, tVertReference* source, tVertReference* path, const qlmViewDescriptor* view,
                          int rotate, tSystemRequest request);
// The spline turned about the line through `centre` along the view's
// direction; asks for the segment count and, for an open spline, the caps.
int BuildRevolutionSurface(tObjectSet* set, tVertReference* spline, const tPOINT& centre, const qlmViewDescriptor* view,
                           tSystemRequest request);
// A Coons patch over four splines joined at their corner vertices.
int BuildEdgeDefinedSurface(tObjectSet* set, tVertReference* const operands[4], tSystemRequest request);
// A grid over the rectangle from p0 to p1 in the view; asks for the name
// and the two step counts.
int BuildFlatSurface(tObjectSet* set, const tPOINT& p0, const tPOINT& p1, const qlmViewDescriptor* view,
                     tSystemRequest request);

}  // namespace shapeforge
