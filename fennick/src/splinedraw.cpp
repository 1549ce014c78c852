// The scene splines and the tools' rubber shapes on a view's overlay.
#include "fennick/splinedraw.h"

#include <cstdlib>

#include "dravel/splines.h"
#include "dravel/view.h"
#include "fennick/dc.h"

namespace {

constexpr int VERTEX_MARK_HALF = 2;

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

POINT PixelOf(const tSplineVertex& v, const qlmViewDescriptor& view) {
    return ConvertToScreen(v.position.x, v.position.y, v.position.z, &view);
}

void DrawEdges(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view) {
    for (const tVertReference* s : splines.splines) {
        if (!s || !s->first || !s->first->vertex || s->Hidden()) continue;
        dc.SelectPen(EdgePen(*s));
        const POINT start = PixelOf(*s->first->vertex, view);
        dc.MoveTo(start.x, start.y);
        for (const tSplineNode* n = s->first->next; n; n = n->next) {
            if (!n->vertex) continue;
            const POINT p = PixelOf(*n->vertex, view);
            dc.LineTo(p.x, p.y);
        }
        if (s->IsClosed()) dc.LineTo(start.x, start.y);
    }
}

void DrawMarks(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view) {
    dc.SelectNullPen();
    for (const tSplineVertex* v : splines.vertices) {
        if (!v || v->Hidden()) continue;
        const POINT p = PixelOf(*v, view);
        dc.FillSolidRect(RECT{p.x - VERTEX_MARK_HALF, p.y - VERTEX_MARK_HALF, p.x + VERTEX_MARK_HALF + 1,
                              p.y + VERTEX_MARK_HALF + 1},
                         VertexColour(*v));
    }
}

}  // namespace

void SelectRubberBand(CDC& dc) {
    dc.SelectPen(Global.pens[PEN_RUBBER_BAND]);
    dc.SelectNullBrush();
}

void DrawSplines(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view, int pass) {
    if (pass == 0)
        DrawEdges(dc, splines, view);
    else
        DrawMarks(dc, splines, view);
}

void DrawRubberLine(CDC& dc, POINT from, POINT to) {
    SelectRubberBand(dc);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    dc.SetPen(0);
}

void DrawRubberRectangle(CDC& dc, int left, int top, int right, int bottom) {
    SelectRubberBand(dc);
    dc.Rectangle(left, top, right, bottom);
    dc.SetPen(0);
}

void DrawRubberEllipse(CDC& dc, POINT centre, int rx, int ry) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    SelectRubberBand(dc);
    dc.Ellipse(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
    dc.SetPen(0);
}
