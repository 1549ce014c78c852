/*
 * Finds the point an event should snap to. FindSnapTarget tries spline vertices first, then brings
 * the projection cache up to date and runs either the edge or the mesh-vertex search on it. Those
 * two take candidates from the cells near the pointer when the cells cover the reach, otherwise
 * from the whole scene, and feed them one by one to a search object that keeps the best so far.
 * Cached pixels sort out distant candidates cheaply; marks and hidden states are read from the
 * scene itself.
 */
#include "magnet/logic/snap_target.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravel/view.h"

namespace magnet {

namespace {

bool Usable(const tObject& o) { return !o.Hidden() && !o.Disabled(); }

// The rim counts as inside: with radius 5 a pixel 3 across and 4 down is a hit, 25 <= 25. The
// squares are 64-bit because pixels can be a billion away.
bool PixelWithin(const POINT& p, const POINT& mouse, int radius) {
    const long long dx = static_cast<long long>(p.x) - mouse.x;
    const long long dy = static_cast<long long>(p.y) - mouse.y;
    const long long r = radius;
    return dx * dx + dy * dy <= r * r;
}

float Dist2D(const tPOINT2D& a, const tPOINT2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Pixel distance of p from the segment (a, b), ends included.
float PixelSegmentDistance(const POINT& a, const POINT& b, const POINT& p) {
    const float abx = static_cast<float>(b.x - a.x), aby = static_cast<float>(b.y - a.y);
    const float apx = static_cast<float>(p.x - a.x), apy = static_cast<float>(p.y - a.y);
    const float len2 = abx * abx + aby * aby;
    // When both ends share a pixel, t stays 0 and the distance is that to the point a.
    float t = len2 > 0 ? (apx * abx + apy * aby) / len2 : 0.0f;
    // Holds the foot on the segment: for a = (0, 0), b = (10, 0) and p = (13, 4), t falls from 1.3
    // to 1 and the distance is 5.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(apx - t * abx, apy - t * aby);
}

// The first hit in list order wins, not the nearest. With depth, the distance runs from the
// previous point and must stay below the radius: at scale 2 and radius 8, a vertex 3 units away
// hits (6) and one 4 units away does not (8).
bool SplineTarget(const tSnapEvent& e, const tSnapFlags& flags, tPOINT* target) {
    const float scale = e.view->scale;
    for (const tVertReference* spline : e.splines->splines) {
        if (!spline) continue;
        for (const tSplineNode* n = spline->first; n; n = n->next) {
            const tSplineVertex* v = n->vertex;
            if (!v || v->Marked()) continue;
            const bool hit = flags.noDepth ? VertexHitTest(v->position, e.mouse, *e.view, e.radius) != 0
                                           : Dist3D(v->position, e.previous) * scale < static_cast<float>(e.radius);
            if (hit) {
                *target = v->position;
                return true;
            }
        }
    }
    return false;
}

// The mesh-vertex search: distances from the reference point, at most 20
// units; among equal distances the corner met last in face order wins.
struct tVertexSearch {
    const tSnapEvent& e;
    const tSnapFlags& flags;
    const tProjectionCache& cache;
    tPOINT reference;
    float best = 20.0f;
    int object = -1;  // the target's object and last corner use
    int use = -1;
    tPOINT target = {0, 0, 0};

    void Consider(int i, int v) {
        const int flat = cache.Range(i).vertexBase + v;
        const int lastUse = cache.LastUse(flat);
        // A vertex that no shown face uses is no candidate. The pixel test around the mouse
        // applies in both modes, before the scene is read.
        if (lastUse < 0 || !PixelWithin(cache.Pixel(flat), e.mouse, e.radius)) return;
        const tNormalVertex& vertex = e.objects->objects[i].vertices.items[v];
        if (vertex.Marked()) return;
        const float d = Dist3D(reference, vertex.position);
        const float scale = e.view->scale;
        bool take, tie;
        if (flags.noDepth) {
            take = d < best;
            tie = d == best;
        } else {
            // At scale 0.5 and radius 8 this allows 16 units; at scale 0.1 it would allow 80, and
            // the starting limit of 20 decides instead.
            if (d * scale > static_cast<float>(e.radius)) return;
            take = d * scale < best * scale;
            tie = d * scale == best * scale;
        }
        // Spelled out because the cells deliver vertices in no fixed order. Object 2 with use 7
        // beats object 2 with use 4, and object 3 beats both. With no target yet, a distance equal
        // to the starting limit is accepted.
        if (tie) take = object < 0 || i > object || (i == object && lastUse > use);
        if (!take) return;
        best = d;
        object = i;
        use = lastUse;
        target = vertex.position;
    }
};

bool MeshVertexTarget(const tSnapEvent& e, const tSnapFlags& flags, tProjectionCache& cache, tPOINT* target) {
    const tObjectSet& set = *e.objects;
    tVertexSearch search{e, flags, cache, ConvertFromScreen(e.mouse.x, e.mouse.y, e.view)};
    // Distances run from the first marked vertex if there is one, else from the scene point under
    // the mouse. The indices come from the cache's last Update, so it must have seen this same
    // object set.
    if (cache.FirstMarkedObject() >= 0)
        search.reference = set.objects[cache.FirstMarkedObject()].vertices.items[cache.FirstMarkedVertex()].position;
    if (cache.Covers(e.mouse, e.radius)) {
        std::vector<int> near;
        cache.VerticesNear(e.mouse, e.radius, near);
        for (int flat : near) {
            const int i = cache.ObjectOfVertex(flat);
            if (Usable(set.objects[i])) search.Consider(i, flat - cache.Range(i).vertexBase);
        }
    } else {
        for (int i = 0; i < set.count; ++i)
            if (Usable(set.objects[i]))
                for (int v = 0; v < set.objects[i].vertices.count; ++v) search.Consider(i, v);
    }
    if (search.object >= 0) *target = search.target;
    return search.object >= 0;
}

const int kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};

// The edge search: distances from the cursor point, at most 1000 units;
// among equal distances the edge met last wins.
struct tEdgeSearch {
    const tSnapEvent& e;
    const tSnapFlags& flags;
    const tProjectionCache& cache;
    tPOINT r;
    POINT rPixel;
    tPOINT2D r2;
    // The radius plus 1.5 pixels. Rounding shifts the cursor and the edge by up to half a pixel
    // per axis, about 0.71 each on the diagonal and 1.42 together, so the pixel tests leave room
    // for that.
    float reach;
    float best = 1000.0f;
    bool found = false;

    void Consider(int i, int f, int edge) {
        const tObject& o = e.objects->objects[i];
        const tProjectionCache::tObjectRange& range = cache.Range(i);
        if (!cache.FaceShown(range.faceBase + f) || o.faces.items[f].Hidden()) return;
        const int* c = cache.Corners(range.faceBase + f);
        const int a = c[kEdges[edge][0]], b = c[kEdges[edge][1]];
        const POINT& pa = cache.Pixel(range.vertexBase + a);
        const POINT& pb = cache.Pixel(range.vertexBase + b);
        // Rounding to pixels moves a point by less than one pixel each way.
        const float lowX = static_cast<float>(std::min(pa.x, pb.x)), highX = static_cast<float>(std::max(pa.x, pb.x));
        const float lowY = static_cast<float>(std::min(pa.y, pb.y)), highY = static_cast<float>(std::max(pa.y, pb.y));
        const float x = static_cast<float>(rPixel.x), y = static_cast<float>(rPixel.y);
        // The box test is the cheaper one and spares most distant edges the distance below.
        if (x < lowX - reach || x > highX + reach || y < lowY - reach || y > highY + reach) return;
        if (PixelSegmentDistance(pa, pb, rPixel) > reach) return;
        const tNormalVertex& va = o.vertices.items[a];
        const tNormalVertex& vb = o.vertices.items[b];
        // An edge with a marked or hidden end is no target.
        if (va.Marked() || va.Hidden() || vb.Marked() || vb.Hidden()) return;
        tPOINT p;
        // Fails when the foot lies beyond an end, so such an edge is skipped rather than snapped
        // to its end.
        if (!ProjectPointToEdge(va.position, vb.position, r, *e.view, &p)) return;
        const float scale = e.view->scale;
        const float radius = static_cast<float>(e.radius);
        if (flags.noDepth) {
            const float d2 = Dist2D(Make2D(p, e.view), r2);
            // Equal distances pass, so the edge met last wins; this relies on candidates coming in
            // ascending order. The negated form also turns away NaN.
            if (!(d2 <= best && d2 * scale <= radius)) return;
            best = d2;
        } else {
            const float d3 = Dist3D(r, p);
            if (!(d3 * scale <= best * scale && d3 * scale <= radius)) return;
            best = d3;
        }
        // Written only once the candidate has passed, so after the search the shared vertex holds
        // the best point.
        SnapVertex().position = p;
        found = true;
    }
};

bool EdgeTarget(const tSnapEvent& e, const tSnapFlags& flags, tProjectionCache& cache, tPOINT* target) {
    const tObjectSet& set = *e.objects;
    const tPOINT r = e.cursor;
    tEdgeSearch search{e, flags, cache, r, PixelOf(r, *e.view), Make2D(r, e.view), static_cast<float>(e.radius) + 1.5f};
    // Rounded up to whole pixels for the cells: radius 8 gives 9.5 and so 10.
    const int reach = static_cast<int>(std::ceil(search.reach));
    if (cache.Covers(search.rPixel, reach)) {
        std::vector<int> near;
        cache.EdgesNear(search.rPixel, reach, near);
        for (int id : near) {
            // Takes the edge id apart: 17 is edge 2 of flat face 5.
            const int flatFace = id / 3;
            const int i = cache.ObjectOfFace(flatFace);
            if (Usable(set.objects[i])) search.Consider(i, flatFace - cache.Range(i).faceBase, id % 3);
        }
    } else {
        // Same order as the ascending ids above, so ties end the same way on both paths.
        for (int i = 0; i < set.count; ++i)
            if (Usable(set.objects[i]))
                for (int f = 0; f < set.objects[i].faces.count; ++f)
                    for (int edge = 0; edge < 3; ++edge) search.Consider(i, f, edge);
    }
    if (search.found) *target = SnapVertex().position;
    return search.found;
}

}  // namespace

int VertexHitTest(const tPOINT& position, const POINT& mouse, const qlmViewDescriptor& view, int radius) {
    return PixelWithin(PixelOf(position, view), mouse, radius) ? 1 : 0;
}

// Finds the foot of r on the edge in the view plane and carries its share over to the scene. If
// the edge appears from (0, 0) to (10, 0) and r at (4, 3), t is 0.4 and the result lies 40% along
// the edge in all three coordinates, depth included.
int ProjectPointToEdge(const tPOINT& a, const tPOINT& b, const tPOINT& r, const qlmViewDescriptor& view, tPOINT* out) {
    const tPOINT2D a2 = Make2D(a, &view), b2 = Make2D(b, &view), r2 = Make2D(r, &view);
    const float abx = b2.x - a2.x, aby = b2.y - a2.y;
    const float len2 = abx * abx + aby * aby;
    // An edge seen end on has no length in the view plane and would divide by zero.
    if (!(len2 > 0)) return 0;
    const float t = ((r2.x - a2.x) * abx + (r2.y - a2.y) * aby) / len2;
    if (!(t >= 0 && t <= 1)) return 0;
    if (out) *out = a + (b - a) * t;
    return 1;
}

tSplineVertex* FirstMarkedSplineVertex(const tSplines& splines) {
    for (const tVertReference* spline : splines.splines) {
        if (!spline) continue;
        for (const tSplineNode* n = spline->first; n; n = n->next)
            if (n->vertex && n->vertex->Marked()) return n->vertex;
    }
    return nullptr;
}

bool MarkedVertexUnderCursor(const tSnapEvent& e, const tSnapFlags& flags, tPOINT* position) {
    // On a spline level with spline snapping on, the splines decide alone; the meshes are not
    // looked at even when no spline vertex is marked.
    if (flags.spline && e.splines && (e.level == LV_SPLINES || e.level == LV_SPLINE_VERTICES)) {
        const tSplineVertex* v = FirstMarkedSplineVertex(*e.splines);
        if (v) *position = v->position;
        return v != nullptr;
    }
    if (!(flags.vertex || flags.edge) || !e.objects || e.level != LV_VERTICES) return false;
    for (int i = 0; i < e.objects->count; ++i) {
        const tObject& o = e.objects->objects[i];
        if (!o.Marked() || !Usable(o)) continue;
        for (int v = 0; v < o.vertices.count; ++v)
            if (o.vertices.items[v].Marked()) {
                *position = o.vertices.items[v].position;
                return true;
            }
        // The first marked, usable object settles it; later objects are not searched.
        return false;
    }
    return false;
}

bool FindSnapTarget(const tSnapEvent& e, const tSnapFlags& flags, tProjectionCache& cache, tPOINT* target) {
    if (!e.view) return false;
    if (flags.spline && e.splines && SplineTarget(e, flags, target)) return true;
    // Edges are left out in the User view; vertex snapping, if on, takes over there.
    const bool edges = flags.edge && e.objects && e.view->viewMode != VM_USER;
    if (!(flags.vertex && e.objects) && !edges) return false;
    // Must come before either search, since both use the cache's ranges and marked indices
    // together with this object set.
    cache.Update(*e.objects, *e.view, (e.viewFlags & VF_SEE_THROUGH) != 0);
    // Edge snapping, when it runs, decides alone.
    if (edges) return EdgeTarget(e, flags, cache, target);
    return MeshVertexTarget(e, flags, cache, target);
}

}  // namespace magnet
