// Ruled surfaces: faces between two splines, walking both in proportion to
// their lengths.
#include <cmath>

#include "dravel/math.h"
#include "shapeforge/logic/spline_walk.h"
#include "shapeforge/logic/surface_size.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

// One spline's walk: the current node and the length still ahead.
struct tWalk {
    const tVertReference* spline;
    tSplineNode* node;
    // The full length stays fixed while `remaining` falls by each edge walked; a difference
    // between the two shows that the walk has left its head.
    float total;
    float remaining;

    tSplineNode* Next() const { return WalkNext(*spline, node); }
    // The length of the edge ahead; 0 at the end of the walk (no node, no
    // next node, or back at the head after the walk has used length).
    float Segment() const {
        tSplineNode* next = Next();
        // Without the head test a closed walk that has come round would report its first edge
        // again, as if a second lap lay ahead.
        if (!node || !next || (node == spline->first && remaining != total)) return 0.0f;
        return Dist3D(node->vertex->position, next->vertex->position);
    }
};

// Picks the spline to advance by comparing the shares of length left: B steps when A's share is no
// greater than B's, so a tie goes to B. With totals 10 and 20 and 5 and 20 left, 5 / 20 <= 10 /
// 20, so B catches up. B also steps when A has no length left. The MINFLOAT tests come first to
// keep the divisors away from zero.
bool ChooseB(const tWalk& a, const tWalk& b, float segB) {
    return (b.total > MINFLOAT && segB > MINFLOAT && b.remaining >= MINFLOAT &&
            a.remaining / b.remaining <= a.total / b.total) ||
           a.total <= MINFLOAT || a.remaining <= MINFLOAT;
}

}  // namespace

int BuildRuledSurface(tObjectSet* set, tVertReference* A, tVertReference* B, tSystemRequest request) {
    if (!set || !A || !B || !request) return -1;
    A->Indexate();
    B->Indexate();
    const int c = A->GetLastIndex() + 1, n = B->GetLastIndex() + 1;
    // Three vertices in all are enough: a single node and a two-node spline give one triangle.
    if (c + n <= 2 || c == 0 || n == 0) {
        ShowMessage("Invalid splines for that operation.");
        return -1;
    }
    // Each spline edge carries one face, and an open spline has one edge fewer than it has nodes.
    // An open A of 4 nodes and a closed B of 6 give 4 + 6 - 1 = 9 faces.
    const int open = (A->IsClosed() ? 0 : 1) + (B->IsClosed() ? 0 : 1);
    const int64_t vertexCount = int64_t(c) + n, faceCount = int64_t(c) + n - open;
    if (!CheckSurfaceSize(vertexCount, faceCount)) return -1;
    tObject object("surface", static_cast<int>(vertexCount), static_cast<int>(faceCount));
    int k = 0;
    // A fills vertices 0 to c - 1 and B follows from c on, which is why B's node indices are
    // offset by c below.
    for (const tSplineNode* node = A->first; node; node = node->next)
        object.vertices.items[k++].MakeVertex(node->vertex->position, {0, 0, 0});
    for (const tSplineNode* node = B->first; node; node = node->next)
        object.vertices.items[k++].MakeVertex(node->vertex->position, {0, 0, 0});

    const float LA = A->GetReferenceLength(), LB = B->GetReferenceLength();
    tWalk wa{A, A->first, LA, LA}, wb{B, B->first, LB, LB};
    int made = 0;
    for (; made < faceCount; ++made) {
        const float segA = wa.Segment(), segB = wb.Segment();
        tSplineNode* nextA = wa.Next();
        tSplineNode* nextB = wb.Next();
        bool alongB = ChooseB(wa, wb, segB);
        // A walk that has run out of nodes cannot advance: take the other
        // one, and stop when neither can.
        if (alongB && (!wb.node || !nextB)) alongB = false;
        if (!alongB && (!wa.node || !nextA)) {
            // Reached when A is chosen or B is stuck, and A cannot advance either; B is then taken
            // if it still has a next node.
            if (!wb.node || !nextB || !wa.node) break;
            alongB = true;
        }
        tFace& face = object.faces.items[made];
        if (alongB) {
            // The edge just walked is the base of the triangle and the other spline's current node
            // is its tip.
            face.MakeFace(wa.node->index, c + wb.node->index, c + nextB->index);
            wb.remaining -= segB;
            wb.node = nextB;
        } else {
            face.MakeFace(wa.node->index, c + wb.node->index, nextA->index);
            wa.remaining -= segA;
            wa.node = nextA;
        }
    }
    // The walk can stop before the planned number of faces, so the count is cut to those really
    // made.
    object.faces.count = made;
    return FinishSurface(set, object, request, true);
}

// Sweeps S along P. Row 0 is S where it stands, and each later row is the row before it moved by
// one edge of P, so P gives directions and lengths but not a position. With `rotate`, the rows
// also turn to follow the bends of P.
int BuildTabulatedSurface(tObjectSet* set, tVertReference* S, tVertReference* P, const qlmViewDescriptor* view,
                          int rotate, tSystemRequest request) {
    (void)view;
    if (!set || !S || !P || !request) return -1;
    S->Indexate();
    P->Indexate();
    const int ns = S->GetLastIndex() + 1, np = P->GetLastIndex() + 1;
    if (ns < 2 || np < 2) {
        ShowMessage("Invalid splines for that operation: At least two vertices is required in each spline");
        return -1;
    }
    // cs and cp count edges. Two open splines of 3 nodes make 9 vertices and 2 * 2 * 2 = 8 faces.
    const int cs = S->IsClosed() ? ns : ns - 1, cp = P->IsClosed() ? np : np - 1;
    int64_t vertexCount = 0, cells = 0, faceCount = 0;
    if (!CheckedMulAdd(ns, np, 0, &vertexCount) || !CheckedMulAdd(cs, cp, 0, &cells) ||
        !CheckedMulAdd(cells, 2, 0, &faceCount)) {
        ShowMessage(kSurfaceTooBigText);
        return -1;
    }
    if (!CheckSurfaceSize(vertexCount, faceCount)) return -1;
    tObject object;
    object.vertices.Init(static_cast<int>(vertexCount), 0);
    tPOINT D = {0, 0, 0}, N = {0, 0, 0};
    float angle = 0;
    const tSplineNode* pk = P->first;
    for (int k = 0; k < np && pk; ++k) {
        const tSplineNode* sj = S->first;
        for (int j = 0; j < ns && sj; ++j, sj = sj->next) {
            tNormalVertex& v = object.vertices.items[k * ns + j];
            v.MakeVertex(sj->vertex->position, {0, 0, 0});
            // The row before already holds its own turn, so the turns add up along P.
            if (k > 0) v.position = object.vertices.items[(k - 1) * ns + j].position + D;
            if (rotate && std::fabs(angle) > MINFLOAT) {
                // The pivot is the row's first vertex, already in place because j = 0 comes first.
                // It is copied so that RotateAround does not get a pointer into the vertex it is
                // moving.
                const tPOINT centre = object.vertices.items[k * ns].position;
                RotateAround(v.position, N, angle, &centre);
            }
        }
        const tSplineNode* next = WalkNext(*P, pk);
        const tSplineNode* nextNext = next ? WalkNext(*P, next) : nullptr;
        if (rotate && next && nextNext) {
            const tPOINT a = next->vertex->position - pk->vertex->position;
            const tPOINT b = next->vertex->position - nextNext->vertex->position;
            // N is square to both edges that meet at `next` and serves as the turning axis for the
            // next row.
            N = CrossProduct(a, b);
            if (VectLen(N) > MINFLOAT)
                angle = 0.5f * angle + 0.5f * std::acos(-GetCosAB(a, b));
            else
                angle = 0;
        }
        if (next) D = next->vertex->position - pk->vertex->position;
        pk = next;
    }
    object.faces.Init(static_cast<int>(faceCount), 0);
    int f = 0;
    for (int r = 0; r < cp; ++r) {
        // With a closed P the last row joins row 0; with an open one r stops earlier and the wrap
        // is not reached.
        const int r1 = r + 1 == np ? 0 : r + 1;
        for (int col = 0; col < cs; ++col) {
            const int c1 = col + 1 == ns ? 0 : col + 1;
            object.faces.items[f++].MakeFace(r * ns + col, r * ns + c1, r1 * ns + col);
            object.faces.items[f++].MakeFace(r1 * ns + col, r * ns + c1, r1 * ns + c1);
        }
    }
    object.SetName("Surface");
    return FinishSurface(set, object, request, true);
}

}  // namespace shapeforge
