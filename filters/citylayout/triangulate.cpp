#include "citylayout/triangulate.h"

#include "dravel/math.h"
#include "dravel/object.h"
#include "dravel/splines.h"
#include "dravel/view.h"

namespace citylayout {
namespace {

// Corners of one position count once.
bool SamePlace(const tPOINT& a, const tPOINT& b) { return Dist3D(a, b) < 2 * MINFLOAT; }

// The kept corners, in polygon order.
std::vector<int> KeptCorners(const std::vector<int>& indices, const tObject& object) {
    std::vector<int> kept;
    for (int i : indices) {
        if (i < 0 || i >= object.vertices.count) return {};
        const tPOINT& p = object.vertices.items[i].position;
        if (!kept.empty() && SamePlace(object.vertices.items[kept.back()].position, p)) continue;
        kept.push_back(i);
    }
    while (kept.size() > 1 &&
           SamePlace(object.vertices.items[kept.back()].position, object.vertices.items[kept.front()].position))
        kept.pop_back();
    return kept;
}

}  // namespace

int PolygonFaces(const std::vector<int>& indices, const tObject& object) {
    const int k = int(KeptCorners(indices, object).size());
    return k < 3 ? 0 : k - 2;
}

int TriangulatePolygon(const std::vector<int>& indices, tObject& object) {
    const std::vector<int> kept = KeptCorners(indices, object);
    const int k = int(kept.size());
    if (k < 3) return 0;

    // The ring runs from the last corner back to the first; node indices are
    // the corners' vertex indices.
    tSplines splines;
    tVertReference* ring = splines.CreateNewSpline();
    ring->closed = 1;
    for (int i = k - 1; i >= 0; --i) {
        ring->AddVertex(object.vertices.items[kept[size_t(i)]].position);
        ring->GetLastNode()->index = kept[size_t(i)];
    }
    qlmViewDescriptor top;
    InitViewDescriptor(&top, VM_TOP, "Top");
    tSplines::UnClockWiseSpline(ring, &top);

    const float minAngle = float(M_PI) * 0.033333335f;
    int added = 0;
    tSplineNode* a = ring->first;
    for (int slot = 0; slot < k - 2; ++slot) {
        // Every node of the ring is tried once as the ear's first corner.
        const int nodes = k - slot;
        bool cut = false;
        for (int tries = 0; tries < nodes && !cut; ++tries) {
            tSplineNode* b = ring->RingNext(a);
            tSplineNode* c = ring->RingNext(b);
            if (Angle(a->vertex->position, b->vertex->position, c->vertex->position, &top) > minAngle &&
                ring->CanExcludeSecond(a, &top)) {
                object.faces.AddFace(a->index, b->index, c->index);
                ring->ExcludeSecond(a);
                ++added;
                cut = true;
            } else {
                a = ring->RingNext(a);
            }
        }
        if (!cut) break;  // no ear left: the faces cut so far stay
    }
    return added;
}

}  // namespace citylayout
