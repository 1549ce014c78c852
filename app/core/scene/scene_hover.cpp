/*
 * Marks what lies under the mouse pixel and reports whether any mark changed. A first pass
 * collects hits, each with a distance; Chosen keeps all of them in multi mode, else the nearest; a
 * second pass sets those marks and clears the others in the same scope. Both passes must use the
 * same scope test, or old marks would be left behind. Distances are in screen pixels, except for
 * faces, which compete by depth.
 */
#include "core/scene/scene_hover.h"

#include <cmath>
#include <vector>

#include "dravel/view.h"
#include "sdk/levels.h"

namespace {

struct tPixel {
    float x;
    float y;
};

tPixel Project(const tPOINT& p, const qlmViewDescriptor& view) {
    const tPOINT2D s = ConvertToScreenF(p, &view);
    return {s.x, s.y};
}

float PixelDistance(tPixel a, tPixel b) { return std::hypot(a.x - b.x, a.y - b.y); }

float SegmentDistance(tPixel p, tPixel a, tPixel b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular along the segment, held to 0..1 so that points past an
    // end measure to that end. From (13,4) to the segment (0,0)-(10,0), t is 1.3, cut to 1, and
    // the distance is 5. A segment of no length uses its start point.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return PixelDistance(p, {a.x + t * dx, a.y + t * dy});
}

// The point is inside when no two of the three cross products have opposite signs, so either
// winding works and a point on an edge counts as inside. For (1,1) in (0,0), (4,0), (0,4) they are
// 4, 8 and 4.
bool InsideTriangle(tPixel p, tPixel a, tPixel b, tPixel c) {
    auto side = [](tPixel p0, tPixel p1, tPixel p2) {
        return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Mapper objects belong only to the UV mapper view, and other objects only to the remaining views.
bool BelongsToView(const tObject& o, const qlmViewDescriptor& view) {
    return (o.IsMapperObject() != 0) == (view.viewMode == VM_UVMAPPER);
}

bool TakesPart(const tObject& o, const qlmViewDescriptor& view) {
    return BelongsToView(o, view) && !o.Hidden() && !o.Disabled();
}

bool UsableElement(const tAbstract& e) { return !e.Hidden() && !e.Disabled(); }

// Has to pass before a face's vertexIndex values are used to index vertices.items.
bool ValidFace(const tObject& o, const tFace& f) {
    for (int c = 0; c < 3; ++c)
        if (!o.vertices.Valid(f.vertexIndex[c])) return false;
    return true;
}

// Sets or clears the mark; counts a change.
void SetMark(tAbstract& e, bool on, int& changed) {
    // A mark that already stands is not counted, so moving within the same element reports no
    // change and causes no redraw.
    if ((e.Marked() != 0) == on) return;
    if (on)
        e.Mark();
    else
        e.UnMark();
    ++changed;
}

// A candidate element with its distance (smaller is better).
struct tHit {
    int object;
    int element;
    float distance;
};

// Indices of the hits to mark: all of them, or the best one.
std::vector<tHit> Chosen(const std::vector<tHit>& hits, int multi) {
    // The empty case must leave here, because front() needs an element.
    if (multi || hits.empty()) return hits;
    tHit best = hits.front();
    // The strict comparison keeps the earlier of two equal hits, so the lower object index wins,
    // then the lower element.
    for (const tHit& h : hits)
        if (h.distance < best.distance) best = h;
    return {best};
}

// A pixel inside any visible face gives 0, so pointing at a surface beats being near another
// object's vertex. Otherwise the nearest visible vertex counts.
float ObjectDistance(const tObject& o, tPixel m, const qlmViewDescriptor& view, float radius) {
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (f.Hidden() || !ValidFace(o, f)) continue;
        const tPixel a = Project(o.vertices.items[f.vertexIndex[0]].position, view);
        const tPixel b = Project(o.vertices.items[f.vertexIndex[1]].position, view);
        const tPixel c = Project(o.vertices.items[f.vertexIndex[2]].position, view);
        if (InsideTriangle(m, a, b, c)) return 0;
    }
    // Starts just out of reach: with radius 5 an object without a near vertex returns 6 and is
    // rejected by the caller.
    float best = radius + 1;
    for (int i = 0; i < o.vertices.count; ++i) {
        const tNormalVertex& v = o.vertices.items[i];
        if (v.Hidden()) continue;
        const float d = PixelDistance(m, Project(v.position, view));
        if (d < best) best = d;
    }
    return best;
}

DWORD HoverObjectLevel(tObjectSet& set, tPixel m, const qlmViewDescriptor& view, int multi, float radius) {
    std::vector<tHit> hits;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!TakesPart(o, view)) continue;
        const float d = ObjectDistance(o, m, view, radius);
        if (d <= radius) hits.push_back({i, 0, d});
    }
    const std::vector<tHit> chosen = Chosen(hits, multi);
    int changed = 0;
    // Runs over all participating objects, not just the hits, so with nothing under the mouse the
    // old marks go.
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!TakesPart(o, view)) continue;
        bool on = false;
        for (const tHit& h : chosen) on = on || h.object == i;
        SetMark(o, on, changed);
    }
    return changed ? 1 : 0;
}

// Elements can be hit only in objects open to low-level editing that are marked, or selected while
// selected mode is on.
bool InScope(const tObject& o, const qlmViewDescriptor& view, int selectedMode) {
    return TakesPart(o, view) && o.AllowLowLevelEdit() && (o.Marked() || (selectedMode && o.Selected()));
}

void CollectVertexHits(const tObject& o, int index, tPixel m, const qlmViewDescriptor& view, float radius,
                       std::vector<tHit>& hits) {
    for (int i = 0; i < o.vertices.count; ++i) {
        const tNormalVertex& v = o.vertices.items[i];
        if (!UsableElement(v)) continue;
        const float d = PixelDistance(m, Project(v.position, view));
        // The limit is inclusive, so radius 0 still accepts a vertex exactly on the pixel.
        if (d <= radius) hits.push_back({index, i, d});
    }
}

// Edge hits: element = face * 3 + corner (the edge from that corner to the next).
void CollectEdgeHits(const tObject& o, int index, tPixel m, const qlmViewDescriptor& view, float radius,
                     std::vector<tHit>& hits) {
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (!UsableElement(f) || !ValidFace(o, f)) continue;
        for (int c = 0; c < 3; ++c) {
            const tNormalVertex& a = o.vertices.items[f.vertexIndex[c]];
            // The modulo closes the triangle: corner 2 pairs with corner 0. An edge shared by two
            // usable faces gives two hits, which mark the same two vertices.
            const tNormalVertex& b = o.vertices.items[f.vertexIndex[(c + 1) % 3]];
            if (!UsableElement(a) || !UsableElement(b)) continue;
            const float d = SegmentDistance(m, Project(a.position, view), Project(b.position, view));
            if (d <= radius) hits.push_back({index, i * 3 + c, d});
        }
    }
}

// Face hits: distance = minus the depth of the centroid toward the viewer.
void CollectFaceHits(const tObject& o, int index, tPixel m, const qlmViewDescriptor& view, std::vector<tHit>& hits) {
    const bool seeThrough = (view.flags & VF_SEE_THROUGH) != 0;
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (!UsableElement(f) || !ValidFace(o, f)) continue;
        const tPOINT& a = o.vertices.items[f.vertexIndex[0]].position;
        const tPOINT& b = o.vertices.items[f.vertexIndex[1]].position;
        const tPOINT& c = o.vertices.items[f.vertexIndex[2]].position;
        // Faces turned away are passed over unless the view is see-through.
        if (!seeThrough && !IsFaceVisible(a, b, c, &view)) continue;
        if (!InsideTriangle(m, Project(a, view), Project(b, view), Project(c, view))) continue;
        const tPOINT centre = (a + b + c) * (1.0f / 3.0f);
        const tPOINT inView = De3DPoint(centre.x, centre.y, centre.z, &view);
        // Negated because Chosen prefers the smallest value: depths 10 and 3 become -10 and -3,
        // and the face at 10 wins.
        hits.push_back({index, i, -inView.z});
    }
}

DWORD HoverElementLevel(tObjectSet& set, int level, tPixel m, const qlmViewDescriptor& view, int multi, float radius,
                        int selectedMode) {
    std::vector<tHit> hits;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!InScope(o, view, selectedMode)) continue;
        if (level == LV_VERTICES) CollectVertexHits(o, i, m, view, radius, hits);
        if (level == LV_EDGES) CollectEdgeHits(o, i, m, view, radius, hits);
        if (level == LV_FACES) CollectFaceHits(o, i, m, view, hits);
    }
    const std::vector<tHit> chosen = Chosen(hits, multi);

    int changed = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!InScope(o, view, selectedMode)) continue;
        const bool faces = level == LV_FACES;
        // Edges carry no marks of their own. A chosen edge marks its two end vertices, so that
        // level uses the vertex-sized array.
        std::vector<char> on(faces ? o.faces.count : o.vertices.count, 0);
        for (const tHit& h : chosen) {
            if (h.object != i) continue;
            if (level == LV_EDGES) {
                // Undoes the coding of CollectEdgeHits: element 14 is face 4, corner 2, the edge
                // from corner 2 to corner 0.
                const tFace& f = o.faces.items[h.element / 3];
                const int c = h.element % 3;
                on[f.vertexIndex[c]] = 1;
                on[f.vertexIndex[(c + 1) % 3]] = 1;
            } else {
                on[h.element] = 1;
            }
        }
        // Hidden and disabled elements are left out of the marking, so they keep whatever mark
        // they had.
        if (faces) {
            for (int k = 0; k < o.faces.count; ++k)
                if (UsableElement(o.faces.items[k])) SetMark(o.faces.items[k], on[k] != 0, changed);
        } else {
            for (int k = 0; k < o.vertices.count; ++k)
                if (UsableElement(o.vertices.items[k])) SetMark(o.vertices.items[k], on[k] != 0, changed);
        }
    }
    return changed ? 1 : 0;
}

}  // namespace

DWORD HoverTestObjects(tObjectSet& set, int level, POINT mouse, const qlmViewDescriptor& view, int multi, int radius,
                       int selectedMode) {
    const tPixel m = {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
    // A negative radius counts as 0. At a level not handled below, no mark is touched and the
    // result is 0.
    const float r = radius > 0 ? static_cast<float>(radius) : 0.0f;
    if (level == LV_OBJECTS) return HoverObjectLevel(set, m, view, multi, r);
    if (level == LV_VERTICES || level == LV_EDGES || level == LV_FACES)
        return HoverElementLevel(set, level, m, view, multi, r, selectedMode);
    return 0;
}
