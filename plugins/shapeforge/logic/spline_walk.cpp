/*
 * Steps along a spline's nodes, copies a node list, and tests a ring of nodes for edges that cross
 * in a view. The copy gets new nodes but keeps the vertex pointers, so nodes can be cut out of it
 * while the source list stays whole. The crossing test compares pairs of projected edges, so its
 * cost grows with the square of the node count.
 */
#include "shapeforge/logic/spline_walk.h"

#include <algorithm>
#include <vector>

#include "dravel/view.h"

namespace shapeforge {

tSplineNode* WalkNext(const tVertReference& spline, const tSplineNode* node) {
    if (!node) return nullptr;
    return spline.closed ? spline.RingNext(node) : node->next;
}

void CopyNodes(const tVertReference& spline, tVertReference& copy) {
    // The copy's old list goes before the source is read, so `copy` must not be the spline itself.
    copy.DeleteList();
    tSplineNode* last = nullptr;
    for (const tSplineNode* n = spline.first; n; n = n->next) {
        tSplineNode* node = new tSplineNode;
        node->vertex = n->vertex;
        node->index = n->index;
        if (last)
            last->next = node;
        else
            copy.first = node;
        last = node;
    }
    copy.closed = spline.closed;
}

namespace {

double Cross(const tPOINT2D& o, const tPOINT2D& a, const tPOINT2D& b) {
    // The sign tells on which side of the line o-a the point b lies; 0 means on the line. With o
    // (0,0), a (2,0), b (0,3) the result is 6.
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

bool OnSegment(const tPOINT2D& a, const tPOINT2D& b, const tPOINT2D& p) {
    // A bounding-box test only: it proves p is on ab just when Cross has already given 0 for the
    // three points.
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Segments ab and cd meet (touching counts).
bool SegmentsMeet(const tPOINT2D& a, const tPOINT2D& b, const tPOINT2D& c, const tPOINT2D& d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c)) ||
           (d4 == 0 && OnSegment(a, b, d));
}

}  // namespace

int SelfCrossing(const tVertReference& ring, const qlmViewDescriptor* view) {
    const int mode = view ? view->viewMode : VM_FRONT;
    std::vector<tPOINT2D> p;
    for (const tSplineNode* n = ring.first; n; n = n->next)
        if (n->vertex) p.push_back(Make2D(n->vertex->position, mode));
    const size_t n = p.size();
    // In a triangle any two edges share a node, so there is no pair to test.
    if (n < 4) return 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t i1 = (i + 1) % n;
        // Edge i + 1 shares a node with edge i and is skipped. With n = 4 the pairs left are 0-2
        // and 1-3.
        for (size_t j = i + 2; j < n; ++j) {
            const size_t j1 = (j + 1) % n;
            if (j1 == i) continue;  // the closing edge next to the first
            if (SegmentsMeet(p[i], p[i1], p[j], p[j1])) return 1;
        }
    }
    return 0;
}

}  // namespace shapeforge
