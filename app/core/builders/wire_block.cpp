/*
 * Builds the single wire block of an object: its drawn triangles sorted by selection state, plus
 * marker points and normal lines. PlanWire first assigns each face a group and totals the markers;
 * the totals decide whether the old block can be refilled or new arrays are needed, and FillWire
 * then writes to them without bounds checks. Plan and fill therefore have to see the same object
 * state and the same settings. The triangles of all groups share one array, packed group after
 * group, with faceCount giving the length of each stretch.
 */
#include "core/builders/wire_block.h"

#include <vector>
#include "sdk/levels.h"

namespace {

constexpr float kThird = 0.33333334f;

bool IsVertexLevel(int level) { return level == LV_VERTICES || level == LV_EDGES; }

// The group by three state tests, in the order of the group table.
int GroupByStates(bool disabled, bool selectedAndMarked, bool selected, bool marked) {
    // The order is the priority: disabled outranks the rest, and callers may leave overlapping
    // flags to be settled here.
    if (disabled) return WG_DISABLED;
    if (selectedAndMarked) return WG_SELECTED_MARKED;
    if (selected) return WG_SELECTED;
    if (marked) return WG_MARKED;
    return WG_PLAIN;
}

int GroupOfElement(const tAbstract& e) {
    return GroupByStates(e.Disabled(), e.Selected() && e.Marked(), e.Selected() && !e.Marked(),
                         e.Marked() && !e.Selected());
}

// One corner in a state is enough, and the corners may differ: one selected and another marked
// corner give WG_SELECTED_MARKED.
int GroupAtVertexLevel(const tNormalVertex* v[3]) {
    bool disabled = false, selected = false, marked = false;
    for (int c = 0; c < 3; ++c) {
        disabled |= v[c]->Disabled() != 0;
        selected |= v[c]->Selected() != 0;
        marked |= v[c]->Marked() != 0;
    }
    return GroupByStates(disabled, selected && marked, selected && !marked, marked);
}

// A state counts only when both ends of one edge have it. With corners 0 and 1 selected and
// corners 1 and 2 marked, no single edge has both states, so the result is WG_MARKED; the vertex
// rule would give WG_SELECTED_MARKED.
int GroupAtEdgeLevel(const tNormalVertex* v[3]) {
    static constexpr int kEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    bool disabled = false, both = false, selected = false, marked = false;
    for (const auto& e : kEdges) {
        const tNormalVertex& a = *v[e[0]];
        const tNormalVertex& b = *v[e[1]];
        const bool s = a.Selected() && b.Selected();
        const bool m = a.Marked() && b.Marked();
        disabled |= a.Disabled() && b.Disabled();
        both |= s && m;
        selected |= s;
        marked |= m;
    }
    // A marked edge decides before a selected one.
    return GroupByStates(disabled, both, selected && !marked, marked);
}

// What one build needs: the group of every face and the marker totals.
struct WirePlan {
    std::vector<signed char> group;  // per face, -1 when not in the block
    int groupFaces[WIRE_GROUPS] = {};
    int classified = 0;
    int pointsAdded = 0;
    int linesAdded = 0;
};

// A marked vertex gets a line on its own account; one that is only selected needs the selected
// mode as well.
bool AddsNormalLine(const tNormalVertex& v, const tBlockBuildSettings& s) {
    return MarksOn(s.normalMarks) && !v.Disabled() && (v.Marked() || (v.Selected() && s.selectedMode));
}

WirePlan PlanWire(const tObject& o, const tBlockBuildSettings& s) {
    WirePlan p;
    // Faces left at -1 are skipped by FillWire: those not drawn, and all of them at a level
    // without wire faces.
    p.group.assign(size_t(o.faces.count), -1);
    int drawn = 0;
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (!IsDrawnFace(o, f)) continue;
        ++drawn;
        const int g = WireGroupOf(o, f, s.level);
        if (g < 0) continue;
        p.group[size_t(i)] = static_cast<signed char>(g);
        ++p.groupFaces[g];
        ++p.classified;
    }
    // Normal lines are counted under this test too, so they need point markers switched on and a
    // marked object.
    const bool markers = o.Marked() && MarksOn(s.pointMarks);
    if (markers && s.level == LV_FACES) {
        // At face level each drawn face has a centre point, whatever its group.
        p.pointsAdded = drawn;
    } else if (markers && IsVertexLevel(s.level)) {
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (v.Hidden()) continue;
            if (!v.Disabled()) ++p.pointsAdded;
            if (AddsNormalLine(v, s)) ++p.linesAdded;
        }
    }
    return p;
}

bool WireBlockHolds(const tWireBlock& w, const WirePlan& p) {
    int faces = 0;
    // Only the sum matters, because the groups are repacked on each fill: a block filled with 3
    // plain and 2 marked faces can take 1 and 4.
    for (int g = 0; g < WIRE_GROUPS; ++g) faces += w.faceCount[g];
    if (p.classified > faces || (p.classified > 0 && w.triangles == nullptr)) return false;
    if (p.pointsAdded > w.pointCount || (p.pointsAdded > 0 && w.points == nullptr)) return false;
    if (p.linesAdded > w.lineCount || (p.linesAdded > 0 && w.lines == nullptr)) return false;
    return true;
}

void AllocateWire(tObject& o, const WirePlan& p, const tBlockBuildSettings& s) {
    o.wireBlocks = new tWireBlock[1]{};
    o.wireBlockCount = 1;
    tWireBlock& w = o.wireBlocks[0];
    if (p.classified > 0) w.triangles = new tBlockVertex[size_t(p.classified) * 3];
    // Each array has room for what this build puts in it; an update that
    // needs more makes the block anew (WireBlockHolds).
    if (MarksOn(s.pointMarks) && p.pointsAdded > 0) w.points = new tBlockVertex[size_t(p.pointsAdded)];
    if (MarksOn(s.normalMarks) && IsVertexLevel(s.level) && p.linesAdded > 0)
        w.lines = new tBlockVertex[size_t(p.linesAdded) * 2];
}

void FillWire(const tObject& o, tWireBlock& w, const WirePlan& p, const tBlockBuildSettings& s) {
    for (int g = 0; g < WIRE_GROUPS; ++g) w.faceCount[g] = 0;
    w.pointCount = 0;
    w.lineCount = 0;

    int start[WIRE_GROUPS];
    int at = 0;
    for (int g = 0; g < WIRE_GROUPS; ++g) {
        // Running sums: groupFaces of 4, 0, 2 start the first three groups at 0, 4 and 4. A face
        // goes to its group's start plus the faces already placed there, so faceCount serves as
        // write cursor and ends as the length.
        start[g] = at;
        at += p.groupFaces[g];
    }
    const bool facePoints = p.pointsAdded > 0 && s.level == LV_FACES;
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        const int g = p.group[size_t(i)];
        if (g >= 0) {
            tBlockVertex* out = w.triangles + size_t(start[g] + w.faceCount[g]) * 3;
            for (int c = 0; c < 3; ++c) {
                const tNormalVertex& v = o.vertices.items[f.vertexIndex[c]];
                out[c] = MakeBlockVertex(v.position, v.normal, 0, 0);
            }
            ++w.faceCount[g];
        }
        if (facePoints && IsDrawnFace(o, f)) {
            tPOINT sum = {0, 0, 0};
            for (int c = 0; c < 3; ++c) sum += o.vertices.items[f.vertexIndex[c]].position;
            w.points[w.pointCount++] = MakeBlockVertex(sum * kThird, {0, 0, 0}, 0, 0);
        }
    }
    // pointsAdded covers the lines as well: a vertex with a line is not disabled and so has a
    // point, hence no points means no lines.
    if (p.pointsAdded > 0 && IsVertexLevel(s.level)) {
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (v.Hidden()) continue;
            if (AddsNormalLine(v, s) && w.lines) {
                tBlockVertex* line = w.lines + size_t(w.lineCount++) * 2;
                line[0] = MakeBlockVertex(v.position, v.normal, 0, 0);
                // The line runs from the vertex to the tip of its normal, unscaled.
                line[1] = MakeBlockVertex(v.position + v.normal, v.normal, 0, 0);
            }
            if (!v.Disabled()) w.points[w.pointCount++] = MakeBlockVertex(v.position, v.normal, 0, 0);
        }
    }
}

}  // namespace

void FreeWireBlocks(tObject& o) {
    if (o.wireBlocks) {
        for (int b = 0; b < o.wireBlockCount; ++b) {
            delete[] o.wireBlocks[b].triangles;
            delete[] o.wireBlocks[b].points;
            delete[] o.wireBlocks[b].lines;
        }
        delete[] o.wireBlocks;
    }
    o.wireBlocks = nullptr;
    o.wireBlockCount = 0;
}

int WireGroupOf(const tObject& o, const tFace& f, int level) {
    switch (level) {
        case LV_FACES: return GroupOfElement(f);
        case LV_VERTICES:
        case LV_EDGES: {
            const tNormalVertex* v[3];
            // The corner indices are used unchecked, so the face must have valid corners; PlanWire
            // ensures this through IsDrawnFace.
            for (int c = 0; c < 3; ++c) v[c] = &o.vertices.items[f.vertexIndex[c]];
            return level == LV_VERTICES ? GroupAtVertexLevel(v) : GroupAtEdgeLevel(v);
        }
        case LV_OBJECTS:
        case LV_SPLINES:
        case LV_SPLINE_VERTICES: return GroupOfElement(o);
        default: return -1;
    }
}

void BuildWireBlock(tObject& o, tBuildMode mode, const tBlockBuildSettings& s) {
    if (mode == tBuildMode::create) FreeWireBlocks(o);
    // Create mode has already freed the block, so a hidden object ends with none; in update mode
    // the old one stays.
    if (o.Hidden()) return;

    const WirePlan plan = PlanWire(o, s);
    if (mode == tBuildMode::update &&
        (o.wireBlocks == nullptr || o.wireBlockCount != 1 || !WireBlockHolds(o.wireBlocks[0], plan))) {
        FreeWireBlocks(o);
        mode = tBuildMode::create;
    }
    if (mode == tBuildMode::create) AllocateWire(o, plan, s);
    o.wireBlockCount = 1;
    FillWire(o, o.wireBlocks[0], plan, s);
}
