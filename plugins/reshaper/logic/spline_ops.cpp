/*
 * Transforms spline vertices in place and merges those that fall close together on screen.
 * Scaling, rotating and mirroring get their targets from one gathering step that walks the scene's
 * vertex table, not the splines, so shared vertices are not moved twice. The merge picks a vertex
 * to keep, collects its neighbours by pixel distance, asks the user, and then repoints the spline
 * nodes before unused vertices are deleted. Scaling and mirroring work about the global Axis,
 * while rotation gets its centre from the caller.
 */
#include "reshaper/logic/spline_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/view.h"
#include "platform/prompt.h"

namespace reshaper {

namespace {

// A set of spline vertices by address.  (Over a type of the plug-in's own:
// containers of library or built-in types would be exported from it.)
struct tVertexKey {
    uintptr_t address;
    bool operator<(const tVertexKey& o) const { return address < o.address; }
};
class tVertexSet {
public:
    void insert(const tSplineVertex* v) {
        keys_.push_back({reinterpret_cast<uintptr_t>(v)});
        sorted_ = false;
    }
    bool empty() const { return keys_.empty(); }
    bool count(const tSplineVertex* v) {
        if (!sorted_) {
            // Sorting waits for the first lookup, so a run of inserts costs one sort. Duplicate
            // addresses may stay in the list, as a binary search still answers correctly.
            std::sort(keys_.begin(), keys_.end());
            sorted_ = true;
        }
        return std::binary_search(keys_.begin(), keys_.end(), tVertexKey{reinterpret_cast<uintptr_t>(v)});
    }

private:
    std::vector<tVertexKey> keys_;
    bool sorted_ = true;
};

// The vertices taking part, each once, in the set's vertex order.
std::vector<tSplineVertex*> Chosen(tSplines& s, bool vertices, bool splines) {
    tVertexSet inSplines;
    if (splines)
        for (tVertReference* r : s.splines)
            if (r->Marked() || r->Selected())
                for (tSplineNode* n = r->first; n; n = n->next) inSplines.insert(n->vertex);
    std::vector<tSplineVertex*> out;
    for (tSplineVertex* v : s.vertices)
        if ((vertices && (v->Marked() || v->Selected())) || inSplines.count(v)) out.push_back(v);
    return out;
}

// Drops nodes that repeat the vertex before them (and, when closed, a last
// node that repeats the first).
void DropRepeats(tVertReference& r) {
    for (tSplineNode* n = r.first; n && n->next;) {
        // After a removal n stays where it is, so a longer run collapses too: A A A B becomes A B.
        if (n->next->vertex == n->vertex) {
            tSplineNode* dead = n->next;
            n->next = dead->next;
            delete dead;
        } else {
            n = n->next;
        }
    }
    if (r.closed && r.first && r.first->next) {
        // Walks to the last node but one, since a singly linked list gives no way back. A closed A
        // B A stops at B and loses its final A.
        tSplineNode* prev = r.first;
        while (prev->next && prev->next->next) prev = prev->next;
        if (prev->next && prev->next->vertex == r.first->vertex) {
            delete prev->next;
            prev->next = nullptr;
        }
    }
}

}  // namespace

void ScaleSplines(tSplines& s, const tPOINT& f, bool vertices, bool splines) {
    const tPOINT c = Axis;
    for (tSplineVertex* v : Chosen(s, vertices, splines)) {
        tPOINT& p = v->position;
        // With a centre at 2 and a factor of 3, a coordinate of 4 becomes 2 + 2 * 3 = 8.
        p = {c.x + (p.x - c.x) * f.x, c.y + (p.y - c.y) * f.y, c.z + (p.z - c.z) * f.z};
    }
}

void RotateSplines(tSplines& s, float angle, const tPOINT& axis, const tPOINT& centre, bool vertices, bool splines) {
    if (angle == 0.0f) return;
    for (tSplineVertex* v : Chosen(s, vertices, splines)) RotateAround(v->position, axis, angle, &centre);
}

void MirrorSplines(tSplines& s, tAxes axes, bool vertices, bool splines) {
    const tPOINT c = Axis;
    for (tSplineVertex* v : Chosen(s, vertices, splines)) {
        tPOINT& p = v->position;
        // With the axis at 5, a coordinate of 3 goes to 10 - 3 = 7.
        if (axes.x) p.x = 2 * c.x - p.x;
        if (axes.y) p.y = 2 * c.y - p.y;
        if (axes.z) p.z = 2 * c.z - p.z;
    }
}

int CheckForUnition(tSplines& s, const POINT* mouse, const qlmViewDescriptor* view, int radius) {
    if (!mouse || !view) return 0;
    tVertReference* spline = nullptr;
    tSplineVertex* keep = s.FindCloseMatch(spline, mouse, view, 1, radius);
    if (!keep) return 0;
    const tPOINT2D at = ConvertToScreenF(keep->position, view);
    tVertexSet near;
    for (tSplineVertex* v : s.vertices) {
        if (v == keep) continue;
        const tPOINT2D p = ConvertToScreenF(v->position, view);
        if (std::hypot(p.x - at.x, p.y - at.y) <= static_cast<float>(radius)) near.insert(v);
    }
    if (near.empty()) return 0;
    if (platform::appMessageBox(kUniteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    for (tVertReference* r : s.splines) {
        // Repointing comes first, because two different neighbours only become a repeat once both
        // nodes name the kept vertex.
        for (tSplineNode* n = r->first; n; n = n->next)
            if (near.count(n->vertex)) n->vertex = keep;
        DropRepeats(*r);
    }
    s.SafeDelete();
    return 1;
}

}  // namespace reshaper
