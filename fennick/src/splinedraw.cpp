// The scene splines and the tools' rubber shapes on a view's overlay.
#include "fennick/splinedraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "dravel/splines.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "gl_transform.h"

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

// A point in the view's homogeneous pixel space: pixel = (x, y) / w, in
// front of the eye while z >= 0.  The editing views are flat (w = 1, z = 0).
struct tViewPoint {
    float x = 0, y = 0, z = 0, w = 1;
};

// Splines of the 3D and User views are seen through the view's camera, as
// the engine draws the faces there; the others through ConvertToScreen.
class tSplineProjection {
public:
    explicit tSplineProjection(const qlmViewDescriptor& view) : view_(view) {
        perspective_ = view.viewMode == VM_3D || view.viewMode == VM_USER;
        if (!perspective_) return;
        width_ = float(std::max(1, int(view.rect.right - view.rect.left)));
        height_ = float(std::max(1, int(view.rect.bottom - view.rect.top)));
        D3DMATRIX eye, projection;
        fennick_gl::CameraMatrices(view.engineState, int(width_), int(height_), eye, projection);
        matrix_ = fennick_gl::Multiply(eye, projection);
    }

    tViewPoint Project(const tPOINT& p) const {
        if (!perspective_) {
            const tPOINT2D q = ConvertToScreenF(p, &view_);
            return {q.x, q.y, 0, 1};
        }
        // The engine's axes are the scene's with x negated.
        const float in[4] = {-p.x, p.y, p.z, 1};
        float out[4] = {0, 0, 0, 0};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) out[c] += in[k] * matrix_.m[k][c];
        // Clip space to pixels, centres at whole numbers, y down.
        return {(out[0] + out[3]) * width_ / 2, (out[3] - out[1]) * height_ / 2, out[2], out[3]};
    }

private:
    const qlmViewDescriptor& view_;
    bool perspective_ = false;
    float width_ = 1, height_ = 1;
    D3DMATRIX matrix_{};
};

POINT PixelOf(const tViewPoint& p) {
    // Far outside the view the pixel is kept in range for the DC.
    const auto clamp = [](float v) { return int(std::lround(std::clamp(v, -1.0e6f, 1.0e6f))); };
    return {clamp(p.x / p.w), clamp(p.y / p.w)};
}

tViewPoint Between(const tViewPoint& a, const tViewPoint& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Draws the part of the edge a-b in front of the eye; `pen` is where the
// DC's current position is (moved only when the edge starts elsewhere).
void DrawEdge(CDC& dc, tViewPoint a, tViewPoint b, std::optional<POINT>& pen) {
    if (a.z < 0 && b.z < 0) return;
    if (a.z < 0) a = Between(a, b, a.z / (a.z - b.z));
    if (b.z < 0) b = Between(b, a, b.z / (b.z - a.z));
    const POINT from = PixelOf(a), to = PixelOf(b);
    if (!pen || pen->x != from.x || pen->y != from.y) dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    pen = to;
}

void DrawEdges(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view) {
    const tSplineProjection projection(view);
    for (const tVertReference* s : splines.splines) {
        if (!s || !s->first || !s->first->vertex || s->Hidden()) continue;
        dc.SelectPen(EdgePen(*s));
        const tViewPoint start = projection.Project(s->first->vertex->position);
        tViewPoint last = start;
        std::optional<POINT> pen;
        for (const tSplineNode* n = s->first->next; n; n = n->next) {
            if (!n->vertex) continue;
            const tViewPoint p = projection.Project(n->vertex->position);
            DrawEdge(dc, last, p, pen);
            last = p;
        }
        if (s->IsClosed()) DrawEdge(dc, last, start, pen);
    }
}

void DrawMarks(CDC& dc, const tSplines& splines, const qlmViewDescriptor& view) {
    const tSplineProjection projection(view);
    dc.SelectNullPen();
    for (const tSplineVertex* v : splines.vertices) {
        if (!v || v->Hidden()) continue;
        const tViewPoint q = projection.Project(v->position);
        if (q.z < 0) continue;  // behind the eye
        const POINT p = PixelOf(q);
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
