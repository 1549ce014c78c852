/*
 * Moves the mark on vertices or faces to the nearest neighbour in an arrow direction, one object
 * at a time. The entry point walks the object set and hands each chosen object's table to one
 * shared template, with a callback that supplies element positions, so vertices and faces follow
 * the same search. The template settles on a starting element, compares view-plane displacements
 * and moves the mark inside the table. Those marks are the only state kept between calls.
 */
#include "ui/view/view_pick.h"

#include <cmath>
#include <optional>

#include "dravel/objectset.h"
#include "dravel/view.h"

namespace {

bool Usable(const tAbstract& e) { return !e.Disabled() && !e.Hidden(); }

// In the quarter of the direction; d is in view-plane pixels with y up.
bool InQuarter(tPOINT2D d, tPickDirection direction) {
    // Both comparisons are strict, so an exact diagonal such as (3, 3) belongs to no quarter, and
    // neither does (0, 0).
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    switch (direction) {
        case tPickDirection::Left: return d.x < 0 && ax > ay;
        case tPickDirection::Right: return d.x > 0 && ax > ay;
        case tPickDirection::Up: return d.y > 0 && ay > ax;
        case tPickDirection::Down: return d.y < 0 && ay > ax;
    }
    return false;
}

// View-plane position with y up.
tPOINT2D PlanePoint(const tPOINT& p, int viewMode) {
    const tPOINT2D q = Make2D(p, viewMode);
    return {q.x, -q.y};
}

// Three outcomes: nullopt when there is no element to start from, false when nothing lies in the
// direction, true when the mark moved.
template <class Table, class PositionOf>
std::optional<bool> MoveInTable(Table& table, int viewMode, tPickDirection direction, PositionOf positionOf) {
    int current = -1;
    for (int i = 0; i < table.count; ++i) {
        if (!table.items[i].Marked()) continue;
        if (current < 0)
            current = i;
        else
            table.items[i].UnMark();
    }
    // This fallback start carries no mark, so the Marked test below does not skip it; its zero
    // displacement fails InQuarter instead.
    if (current < 0)
        for (int i = 0; i < table.count && current < 0; ++i)
            if (Usable(table.items[i])) current = i;
    if (current < 0) return std::nullopt;
    const tPOINT2D from = PlanePoint(positionOf(current), viewMode);
    int best = -1;
    float bestDist = 0;
    for (int i = 0; i < table.count; ++i) {
        const auto& e = table.items[i];
        if (e.Marked() || !Usable(e)) continue;
        const tPOINT2D to = PlanePoint(positionOf(i), viewMode);
        const tPOINT2D d = {to.x - from.x, to.y - from.y};
        if (!InQuarter(d, direction)) continue;
        const float dist = std::hypot(d.x, d.y);
        // On equal distances the lower index wins.
        if (best < 0 || dist < bestDist) {
            best = i;
            bestDist = dist;
        }
    }
    if (best < 0) return false;
    table.items[current].UnMark();
    table.items[best].Mark();
    return true;
}

tPOINT VertexAt(const tObject& o, int i) {
    // An invalid index counts as the origin, and FaceCentroid still divides by three.
    return o.vertices.Valid(i) ? o.vertices.items[i].position : tPOINT{0, 0, 0};
}

tPOINT FaceCentroid(const tObject& o, int f) {
    const tFace& face = o.faces.items[f];
    tPOINT c = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const tPOINT p = VertexAt(o, face.vertexIndex[k]);
        c.x += p.x;
        c.y += p.y;
        c.z += p.z;
    }
    constexpr float kThird = 0.33333334f;
    return {c.x * kThird, c.y * kThird, c.z * kThird};
}

}  // namespace

int MovePickMark(tObjectSet& objects, int level, int viewMode, bool selectedMode, tPickDirection direction) {
    if (level != LV_VERTICES && level != LV_FACES) return 0;
    bool moved = false;
    for (int i = 0; i < objects.count; ++i) {
        tObject& o = objects.objects[i];
        if (!o.Marked() && !(selectedMode && o.Selected())) continue;
        std::optional<bool> r;
        if (level == LV_VERTICES)
            r = MoveInTable(o.vertices, viewMode, direction, [&o](int k) { return o.vertices.items[k].position; });
        else
            r = MoveInTable(o.faces, viewMode, direction, [&o](int k) { return FaceCentroid(o, k); });
        if (!r) return 0;
        moved = moved || *r;
    }
    return moved ? 1 : 0;
}
