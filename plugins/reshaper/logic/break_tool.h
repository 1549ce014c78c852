// Break (one click): refines the meshes that hold the picked elements.
// - vertices: each picked vertex used by several face corners becomes one
//   vertex per corner, so that the faces no longer share it;
// - faces: a vertex goes into each picked face (under the cursor, or at the
//   centre) and the face becomes three;
// - edges: points go into the one edge between the object's first two marked
//   vertices and every face on that edge becomes a fan.
// Each changed object gets new tables built from the old ones and asks for a
// rebuild.  Degenerate faces (two corners on one vertex, a corner outside the
// vertex table, no area) and zero-length edges are left as they are.
#pragma once
#include "common/tool_edit.h"
#include "reshaper/logic/context.h"

namespace reshaper {

DWORD BreakStart(tProcParams* params);
// Break's row: refused at object and spline levels and in the UV Mapper
// view; every other click records the step.
constexpr toolcommon::tEditUndo kBreakUndo = {.name = "Break", .type = BT_MESH, .flag = 1};
toolcommon::tEditResult BreakClick(const tToolEvent& ev);

// Vertex level.  Returns false, with the tables unchanged, when no picked
// vertex is used by two corners or more (the picked vertices are still
// unselected and marked).
bool BreakVertices(tObject& o, tPick pick);

// Face level.  `ray` is the view ray through the cursor (two points) or NULL
// for the face centres.  Returns the number of faces broken.
struct tRay {
    tPOINT a;
    tPOINT b;
};
int BreakFaces(tObject& o, tPick pick, const tRay* ray);
// The ray of a view's cursor point: along the depth axis in the Top, Bottom,
// Left, Right, Front and Back views; both points the same in the others.
tRay CursorRay(const tPOINT& cursor, int viewMode);

// Edge level: `points` points (at least 1) into the edge between the first
// two marked vertices.  With `cursor` set and one point, the point goes where
// the cursor projects onto the edge in `view` (evenly spaced when it does
// not).  Returns false, changing nothing, when there is no such edge.
bool BreakEdge(tObject& o, int points, const tPOINT* cursor, const qlmViewDescriptor* view);

}  // namespace reshaper
