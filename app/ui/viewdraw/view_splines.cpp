// The scene splines on a view's overlay: edges, then vertex marks.
#include "dravel/global.h"
#include "dravel/splines.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "ui/viewdraw/view_drawing.h"

namespace {

// Projects the scene's splines into a view and draws them in two passes: pass 0 strokes the edges,
// any other value fills the vertex marks. Marks lie over the lines only when the caller runs pass
// 0 first.
constexpr int VERTEX_MARK_HALF = 2;

// Selection is tested first, so a spline both selected and marked gets the selected pen.
const tPenDesc& EdgePen(const tVertReference& s) {
    if (s.Selected()) return Global.pens[PEN_SPLINE_SELECTED];
    if (s.Marked()) return Global.pens[PEN_SPLINE_MARKED];
    return Global.pens[PEN_SPLINE];
}

DWORD VertexColour(const tSplineVertex& v) {
    if (v.Selected()) return Global.pens[PEN_SPLINE_SELECTED].colour;
    if (v.Marked()) return Global.pens[PEN_SPLINE_MARKED].colour;
    return Global.pens[PEN_SPLINE_VERTEX].colour;
}

}  // namespace

void DrawSplines(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view, int pass) {
    if (pass == 0) {
        for (const tVertReference* s : splines.splines) {
            // The first node's vertex starts the line, so without it the whole spline is skipped.
            if (!s || !s->first || !s->first->vertex || s->Hidden()) continue;
            dc.SelectPen(EdgePen(*s));
            const tSplineNode* n = s->first;
            POINT p = ConvertToScreen(n->vertex->position.x, n->vertex->position.y, n->vertex->position.z, &view);
            const POINT start = p;
            dc.MoveTo(p.x, p.y);
            for (n = n->next; n; n = n->next) {
                // A node without a vertex is bridged by a straight line between its neighbours.
                if (!n->vertex) continue;
                p = ConvertToScreen(n->vertex->position.x, n->vertex->position.y, n->vertex->position.z, &view);
                dc.LineTo(p.x, p.y);
            }
            // The null-ended list holds no closing edge.
            if (s->IsClosed()) dc.LineTo(start.x, start.y);
        }
        return;
    }
    dc.SelectNullPen();
    for (const tSplineVertex* v : splines.vertices) {
        if (!v || v->Hidden()) continue;
        const POINT p = ConvertToScreen(v->position.x, v->position.y, v->position.z, &view);
        // Right and bottom are exclusive, hence the + 1: p.x = 10 fills columns 8 to 12.
        dc.FillSolidRect(RECT{p.x - VERTEX_MARK_HALF, p.y - VERTEX_MARK_HALF, p.x + VERTEX_MARK_HALF + 1,
                              p.y + VERTEX_MARK_HALF + 1},
                         VertexColour(*v));
    }
}
