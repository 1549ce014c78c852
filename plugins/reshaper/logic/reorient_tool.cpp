/*
 * Turns faces, splines and the shared edge of two triangles for the Reorient tool. ReorientClick
 * makes a pick from the selection mode and branches on the edit level. At the edge level
 * TurnQuadEdge checks the whole set before TurnEdge changes anything, so a refusal leaves every
 * object as it was. The object level turns faces through ReorientObjects, with or without the
 * normals.
 */
#include "reshaper/logic/reorient_tool.h"

#include "platform/prompt.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

constexpr const char* kMultipleText =
    "Multiple edjes are marked (selected): Can not perform operation on multiple selection!";
constexpr const char* kTwoFacesText = "Can not perform operation: The edge must be used by TWO and only TWO faces!";

bool Chosen(const tAbstract& e, tPick pick) { return (e.Marked() && pick.marked) || (e.Selected() && pick.selected); }

// A vertex as it is after the chosen ones were marked.
bool MarkedAfter(const tAbstract& e, tPick pick) { return e.Marked() || Chosen(e, pick); }

// Corners with an index outside the vertex array are not counted. Using MarkedAfter lets the check
// before the turn and the search after marking find the same faces.
int MarkedCorners(const tFace& f, const tObject& o, tPick pick) {
    int n = 0;
    for (int c = 0; c < 3; ++c) {
        const int vi = f.vertexIndex[c];
        if (vi >= 0 && vi < o.vertices.count && MarkedAfter(o.vertices.items[vi], pick)) ++n;
    }
    return n;
}

bool CornerMarked(const tObject& o, int vi) {
    return vi >= 0 && vi < o.vertices.count && o.vertices.items[vi].Marked();
}

// Puts the first unmarked corner of `from` (with its UVs) into corner `at` of `to`.
void TakeOppositeCorner(tFace& to, int at, const tFace& from, const tObject& o) {
    // The first unmarked corner is the one off the shared edge; if all three are marked, `to`
    // stays unchanged.
    for (int c = 0; c < 3; ++c) {
        if (CornerMarked(o, from.vertexIndex[c])) continue;
        to.vertexIndex[at] = from.vertexIndex[c];
        to.u[at] = from.u[c];
        to.v[at] = from.v[c];
        return;
    }
}

int CornerOf(const tFace& f, int vi) {
    for (int c = 0; c < 3; ++c)
        if (f.vertexIndex[c] == vi) return c;
    return -1;
}

// Needs exactly two chosen vertices and two faces on them, as TurnQuadEdge has checked; otherwise
// an index could stay -1. With vertices 1 and 2 chosen, faces (0,1,2) and (2,1,3) become (0,3,2)
// and (0,1,3): the shared edge moves from 1-2 to 0-3 and the winding is kept.
void TurnEdge(tObject& o, tPick pick) {
    int ends[2] = {-1, -1};
    int n = 0;
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if (!Chosen(v, pick)) continue;
        v.Mark();
        v.UnSelect();
        if (n < 2) ends[n] = i;
        ++n;
    }
    int faces[2] = {-1, -1};
    int k = 0;
    for (int i = 0; i < o.faces.count && k < 2; ++i)
        if (MarkedCorners(o.faces.items[i], o, {1, 0}) >= 2) faces[k++] = i;
    tFace& a = o.faces.items[faces[0]];
    tFace& b = o.faces.items[faces[1]];
    const int ca = CornerOf(a, ends[0]);
    const int cb = CornerOf(b, ends[1]);
    // The second face must read the first as it was: (1,2,0) becomes (3,2,0), whose first unmarked
    // corner is 3, the other face's own vertex.
    const tFace savedA = a;
    if (ca >= 0) TakeOppositeCorner(a, ca, b, o);
    if (cb >= 0) TakeOppositeCorner(b, cb, savedA, o);
    o.requireFlags = RQ_UPDATE | RQ_REFRESH;
}

// Below the object level the object itself must be marked, whatever the pick says.
bool TakesPart(const tObject& o) { return o.Marked() && o.AllowLowLevelEdit(); }

bool HasChosenFace(const tObject& o, tPick pick) {
    for (int f = 0; f < o.faces.count; ++f)
        if (Chosen(o.faces.items[f], pick)) return true;
    return false;
}

void FlipEveryNormal(tObject& o) {
    for (int i = 0; i < o.vertices.count; ++i) o.vertices.items[i].normal = o.vertices.items[i].normal * -1.0f;
}

// The object level: every chosen object's faces turn and, with `whole`,
// all its normals flip with them, so faces and normals keep pointing the
// same way; without `whole` only its chosen faces turn and the normals stay.
// False when nothing turned.
bool ReorientObjects(tObjectSet& set, tPick pick, bool whole) {
    bool changed = false;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!Chosen(o, pick) || (!whole && !HasChosenFace(o, pick))) continue;
        o.Reorient(pick.marked, pick.selected, whole ? 1 : 0);
        if (whole) FlipEveryNormal(o);
        changed = true;
    }
    return changed;
}

}  // namespace

// Returns 0 after a message, and 1 otherwise, even when no vertex is chosen and nothing turns.
int TurnQuadEdge(tObjectSet& set, tPick pick) {
    int target = -1;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!TakesPart(o)) continue;
        int n = 0;
        for (int j = 0; j < o.vertices.count; ++j) n += Chosen(o.vertices.items[j], pick) ? 1 : 0;
        if (n == 0) continue;
        // A second object with chosen vertices is refused just like a wrong count in one object.
        if (n != 2 || target >= 0) {
            platform::appMessageBox(kMultipleText, MB_OK);
            return 0;
        }
        int shared = 0;
        // Counts all faces without stopping at two, so a border edge (1) and an edge with three
        // faces are both refused.
        for (int f = 0; f < o.faces.count; ++f) shared += MarkedCorners(o.faces.items[f], o, pick) >= 2 ? 1 : 0;
        if (shared != 2) {
            platform::appMessageBox(kTwoFacesText, MB_OK);
            return 0;
        }
        target = i;
    }
    if (target >= 0) TurnEdge(set.objects[target], pick);
    return 1;
}

toolcommon::tEditResult ReorientClick(const tToolEvent& ev) {
    const tPick pick = ModePick(ev.selectedMode);
    tObjectSet& set = *ev.set;
    DWORD r = 0;
    if (ev.level == LV_EDGES) {
        if (!TurnQuadEdge(set, pick)) return toolcommon::Unchanged();
        r = PR_REDRAW;
    } else if (ev.level == LV_OBJECTS) {
        if (!ReorientObjects(set, pick, !ev.Ctrl())) return toolcommon::Unchanged();
        r = PR_REDRAW;
    } else if (ev.level == LV_FACES) {
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            if (!TakesPart(o)) continue;
            o.faces.ReorientFaces(pick.marked, pick.selected, 0, 0);
            o.requireFlags = RQ_UPDATE | RQ_REFRESH;
        }
        r = PR_REDRAW;
    } else if (ev.level == LV_SPLINES) {
        SplineHitTest(ev);
        // The hit test runs first, as the clicked spline is read after it; a click that finds none
        // still redraws.
        if (ev.splines && ev.splines->clickedSpline) ev.splines->clickedSpline->Reorient();
        r = PR_REDRAW;
    }
    return {r};
}

}  // namespace reshaper
