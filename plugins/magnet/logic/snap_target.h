// The snap target: the spline vertex, mesh vertex or edge point the cursor
// point jumps to, and the marked vertex a button press starts from.
#pragma once
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "magnet/logic/projection_cache.h"
#include "magnet/logic/snap_state.h"

namespace magnet {

// One event as the hooks see it.
struct tSnapEvent {
    tObjectSet* objects = nullptr;
    tSplines* splines = nullptr;
    const qlmViewDescriptor* view = nullptr;
    POINT mouse = {0, 0};
    tPOINT cursor = {0, 0, 0};
    tPOINT previous = {0, 0, 0};
    int radius = 5;       // pick radius in pixels
    DWORD viewFlags = 0;  // flags of the view (see-through)
    int level = 0;
};

// 1 when the vertex's pixel lies within `radius` pixels of the mouse pixel.
int VertexHitTest(const tPOINT& position, const POINT& mouse, const qlmViewDescriptor& view, int radius);
// The point of the segment (a, b) nearest to r as seen in the view, into
// *out; 0 when the segment has no length on the view plane or the nearest
// point of its line lies outside it.
int ProjectPointToEdge(const tPOINT& a, const tPOINT& b, const tPOINT& r, const qlmViewDescriptor& view, tPOINT* out);

// The first marked spline vertex, or NULL.
tSplineVertex* FirstMarkedSplineVertex(const tSplines& splines);

// The marked vertex under the cursor at a button press; true with its
// position.
bool MarkedVertexUnderCursor(const tSnapEvent& e, const tSnapFlags& flags, tPOINT* position);

// The snap target of the event; true with its position.  Edge snapping
// writes its point into the snap vertex.
bool FindSnapTarget(const tSnapEvent& e, const tSnapFlags& flags, tProjectionCache& cache, tPOINT* target);

}  // namespace magnet
