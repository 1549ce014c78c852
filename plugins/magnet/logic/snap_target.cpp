#include "magnet/logic/snap_target.h"

#include <cmath>

#include "dravel/view.h"

namespace magnet {

namespace {

bool Usable(const tObject& o) { return !o.Hidden() && !o.Disabled(); }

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
    float t = len2 > 0 ? (apx * abx + apy * aby) / len2 : 0.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(apx - t * abx, apy - t * aby);
}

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

bool MeshVertexTarget(const tSnapEvent& e, const tSnapFlags& flags, const tProjectionCache& cache,
                      tPOINT* target) {
    const tObjectSet& set = *e.objects;
    tPOINT r = ConvertFromScreen(e.mouse.x, e.mouse.y, e.view);
    if (cache.FirstMarkedObject() >= 0)
        r = set.objects[cache.FirstMarkedObject()].vertices.items[cache.FirstMarkedVertex()].position;
    const float scale = e.view->scale;
    const float radius = static_cast<float>(e.radius);
    float best = 20.0f;
    int bestObject = -1, bestUse = -1;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!Usable(o)) continue;
        const int base = cache.Range(i).vertexBase;
        for (int v = 0; v < o.vertices.count; ++v) {
            const int use = cache.LastUse(base + v);
            if (use < 0 || !PixelWithin(cache.Pixel(base + v), e.mouse, e.radius)) continue;
            const tNormalVertex& vertex = o.vertices.items[v];
            if (vertex.Marked()) continue;
            const float d = Dist3D(r, vertex.position);
            // Among equal distances the corner met last in face order wins.
            bool take, tie;
            if (flags.noDepth) {
                take = d < best;
                tie = d == best;
            } else {
                if (d * scale > radius) continue;
                take = d * scale < best * scale;
                tie = d * scale == best * scale;
            }
            if (tie && bestObject >= 0) take = i > bestObject || use > bestUse;
            else if (tie) take = true;
            if (!take) continue;
            best = d;
            bestObject = i;
            bestUse = use;
            *target = vertex.position;
        }
    }
    return bestObject >= 0;
}

bool EdgeTarget(const tSnapEvent& e, const tSnapFlags& flags, const tProjectionCache& cache, tPOINT* target) {
    static const int kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const tObjectSet& set = *e.objects;
    const tPOINT r = e.cursor;
    const POINT rPixel = ConvertToScreen(r.x, r.y, r.z, e.view);
    const tPOINT2D r2 = Make2D(r, e.view);
    const float scale = e.view->scale;
    const float radius = static_cast<float>(e.radius);
    // Rounding to pixels moves a point by less than one pixel each way.
    const float reach = radius + 1.5f;
    float best = 1000.0f;
    bool found = false;
    tNormalVertex& snap = SnapVertex();
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!Usable(o)) continue;
        const tProjectionCache::tObjectRange& range = cache.Range(i);
        for (int f = 0; f < o.faces.count; ++f) {
            if (!cache.FaceShown(range.faceBase + f) || o.faces.items[f].Hidden()) continue;
            const int* c = cache.Corners(range.faceBase + f);
            for (const auto& edge : kEdges) {
                const int a = c[edge[0]], b = c[edge[1]];
                if (PixelSegmentDistance(cache.Pixel(range.vertexBase + a), cache.Pixel(range.vertexBase + b),
                                         rPixel) > reach)
                    continue;
                const tNormalVertex& va = o.vertices.items[a];
                const tNormalVertex& vb = o.vertices.items[b];
                if (va.Marked() || va.Hidden() || vb.Marked() || vb.Hidden()) continue;
                tPOINT p;
                if (!ProjectPointToEdge(va.position, vb.position, r, *e.view, &p)) continue;
                if (flags.noDepth) {
                    const float d2 = Dist2D(Make2D(p, e.view), r2);
                    if (!(d2 <= best && d2 * scale <= radius)) continue;
                    best = d2;
                } else {
                    const float d3 = Dist3D(r, p);
                    if (!(d3 * scale <= best * scale && d3 * scale <= radius)) continue;
                    best = d3;
                }
                snap.position = p;
                found = true;
            }
        }
    }
    if (found) *target = snap.position;
    return found;
}

}  // namespace

int VertexHitTest(const tPOINT& position, const POINT& mouse, const qlmViewDescriptor& view, int radius) {
    return PixelWithin(ConvertToScreen(position.x, position.y, position.z, &view), mouse, radius) ? 1 : 0;
}

int ProjectPointToEdge(const tPOINT& a, const tPOINT& b, const tPOINT& r, const qlmViewDescriptor& view,
                       tPOINT* out) {
    const tPOINT2D a2 = Make2D(a, &view), b2 = Make2D(b, &view), r2 = Make2D(r, &view);
    const float abx = b2.x - a2.x, aby = b2.y - a2.y;
    const float len2 = abx * abx + aby * aby;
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
        return false;
    }
    return false;
}

bool FindSnapTarget(const tSnapEvent& e, const tSnapFlags& flags, tProjectionCache& cache, tPOINT* target) {
    if (!e.view) return false;
    if (flags.spline && e.splines && SplineTarget(e, flags, target)) return true;
    const bool edges = flags.edge && e.objects && e.view->viewMode != VM_USER;
    if (!(flags.vertex && e.objects) && !edges) return false;
    cache.Update(*e.objects, *e.view, (e.viewFlags & VF_SEE_THROUGH) != 0);
    // Edge snapping, when it runs, decides alone.
    if (edges) return EdgeTarget(e, flags, cache, target);
    return MeshVertexTarget(e, flags, cache, target);
}

}  // namespace magnet
