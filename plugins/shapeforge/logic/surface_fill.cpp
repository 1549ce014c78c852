// Fill Spline: ear clipping over a closed counter-clockwise spline.
#include "dravel/view.h"
#include "shapeforge/logic/spline_walk.h"
#include "shapeforge/logic/surface_size.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

// The smallest angle at an ear's tip: two degrees.
constexpr float kMinEarAngle = static_cast<float>(M_PI * 0.011111111);

// Cuts one ear, searching from *a; false when n candidates failed.
bool CutEar(tVertReference& ring, tSplineNode*& a, int n, const qlmViewDescriptor* view, tFace& face) {
    // On success `a` stays where it is and its new neighbour is tried next; on a failed try it
    // moves on one node. Since n is the count of the whole spline, the search makes at least one
    // full lap of the shrinking ring.
    for (int tries = 0; tries < n && a; ++tries) {
        tSplineNode* b = ring.RingNext(a);
        tSplineNode* c = ring.RingNext(b);
        if (Angle(a->vertex->position, b->vertex->position, c->vertex->position, view) > kMinEarAngle &&
            ring.CanExcludeSecond(a, view)) {
            // The copied nodes carry the indices of the full spline, and these stay the right
            // vertex numbers after other nodes are cut out.
            face.MakeFace(a->index, b->index, c->index);
            ring.ExcludeSecond(a);
            return true;
        }
        a = ring.RingNext(a);
    }
    return false;
}

}  // namespace

int BuildFillSurface(tObjectSet* set, tVertReference* spline, const qlmViewDescriptor* view, tSystemRequest request) {
    if (!set || !spline || !view || !request) return -1;
    // The indices must be fresh before CopyNodes, because the copy takes them over and the faces
    // are made from them.
    spline->Indexate();
    const int n = spline->GetLastIndex() + 1;
    if (n < 3) return -1;
    tVertReference ring;
    CopyNodes(*spline, ring);
    if (SelfCrossing(ring, view)) {
        ShowMessage("Error: Spline have selfcrossings.");
        return -1;
    }
    // Each ear takes one node away until two are left, so n nodes give n - 2 faces: 6 nodes, 4
    // faces.
    if (!CheckSurfaceSize(n, n - 2)) return -1;
    tObject object("Surface", n, n - 2);
    int k = 0;
    for (const tSplineNode* node = ring.first; node; node = node->next, ++k)
        object.vertices.items[k].MakeVertex(node->vertex->position, {0, 0, 0});
    tSplineNode* a = ring.first;
    for (int i = 0; i < n - 2; ++i) {
        if (!CutEar(ring, a, n, view, object.faces.items[i])) {
            ShowMessage("The spline was not filled correctly.");
            break;
        }
    }
    return FinishSurface(set, object, request, true);
}

}  // namespace shapeforge
