/*
 * Turns a mouse drag into a region and applies it to one object at a time. RectangleRegion or
 * EllipseRegion builds the region for a view, and SelectInRegion then gates the object, marks what
 * lies inside and turns the marks into a selection. The marks are scratch state between those
 * steps, so an accepted object leaves with all of them cleared. Regions of the User view are
 * compared in pixels, those of other views in scene coordinates.
 */
#include "common/region_select.h"

#include <cmath>
#include <cstdlib>

#include "dravel/global.h"
#include "dravel/regions.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "fennick/splinedraw.h"
#include "sdk/levels.h"

namespace toolcommon {

namespace {

constexpr int kCtrl = 0x8;  // MK_CONTROL

POINT PixelOf(const tPOINT& p, const qlmViewDescriptor& view) { return ConvertToScreen(p.x, p.y, p.z, &view); }

// Takes the bounds in either order, since a drag can run in any direction. Both ends are excluded:
// with a = 10 and b = 4, 5 passes and 10 does not, and equal bounds contain nothing.
bool StrictlyBetween(int v, int a, int b) { return a < b ? (v > a && v < b) : (v > b && v < a); }

bool Inside(const tRegion& r, const tPOINT& p, int shift) {
    if (r.shape == tRegionShape::Rectangle) {
        if (!r.UserView()) return InRectRegion(p, r.min, r.max, shift) != 0;
        const POINT s = PixelOf(p, *r.view), a = PixelOf(r.min, *r.view), b = PixelOf(r.max, *r.view);
        return StrictlyBetween(s.x, a.x, b.x) && StrictlyBetween(s.y, a.y, b.y);
    }
    if (!r.UserView()) return InCircRegion(p, r.centre, &r.radii[0], &r.radii[1], &r.radii[2], shift) != 0;
    const float rx = r.radii[0], ry = r.radii[1];
    // The negated form also refuses a NaN radius, and no radius near zero reaches the division
    // below.
    if (!(rx >= MINFLOAT) || !(ry >= MINFLOAT)) return false;
    const POINT s = PixelOf(p, *r.view), c = PixelOf(r.centre, *r.view);
    const float dx = static_cast<float>(s.x - c.x), dy = static_cast<float>(s.y - c.y);
    // With radii 10 and 5, an offset of (6, 3) gives 0.36 + 0.36 = 0.72 and is inside; (8, 4)
    // gives 1.28 and is not.
    return dx * dx / (rx * rx) + dy * dy / (ry * ry) < 1.0f;
}

// Must pass before FaceCentre or FrontFacing is called, as both index the vertex array unchecked.
bool ValidFace(const tObject& o, const tFace& f) {
    for (int c = 0; c < 3; ++c)
        if (!o.vertices.Valid(f.vertexIndex[c])) return false;
    return true;
}

tPOINT FaceCentre(const tObject& o, const tFace& f) {
    const tPOINT sum = o.vertices.items[f.vertexIndex[0]].position + o.vertices.items[f.vertexIndex[1]].position +
                       o.vertices.items[f.vertexIndex[2]].position;
    return sum * 0.33333334f;
}

// Unmarks, then marks when inside; true when inside.
bool Test(tAbstract& e, const tRegion& r, const tPOINT& p, int shift) {
    // A mark left by an earlier pass would otherwise count as a hit of this region.
    e.UnMark();
    if (!Inside(r, p, shift)) return false;
    e.Mark();
    return true;
}

bool FrontFacing(const tObject& o, const tFace& f, int viewMode) {
    const tNormalVertex* v = o.vertices.items;
    return IsFaceVisible(v[f.vertexIndex[0]].position, v[f.vertexIndex[1]].position, v[f.vertexIndex[2]].position,
                         viewMode) != 0;
}

// Marks the elements inside; true when any was.
bool MarkInside(tObject& o, const tRegion& r, int level, int shift, bool seeThrough) {
    bool any = false;
    const bool faces = level == LV_FACES;
    if (level == LV_OBJECTS || seeThrough) {
        if (faces) {
            for (int i = 0; i < o.faces.count; ++i) {
                tFace& f = o.faces.items[i];
                if (ValidFace(o, f)) {
                    // The non-short-circuit |= matters: every element has to be tested and marked,
                    // even after the first hit.
                    any |= Test(f, r, FaceCentre(o, f), shift);
                } else {
                    // A face with a bad index has no centre to test, so it is only kept from
                    // carrying an old mark into the selection.
                    f.UnMark();
                }
            }
        } else {
            for (int i = 0; i < o.vertices.count; ++i) {
                tNormalVertex& v = o.vertices.items[i];
                any |= Test(v, r, v.position, shift);
            }
        }
        return any;
    }
    // From here only front-facing faces count, and vertices are reached through them. A vertex
    // shared by several such faces is tested again with the same answer.
    const int viewMode = r.view ? r.view->viewMode : VM_FRONT;
    for (int i = 0; i < o.faces.count; ++i) {
        tFace& f = o.faces.items[i];
        if (!ValidFace(o, f) || !FrontFacing(o, f, viewMode)) continue;
        if (faces) {
            any |= Test(f, r, FaceCentre(o, f), shift);
        } else {
            for (int c = 0; c < 3; ++c) {
                tNormalVertex& v = o.vertices.items[f.vertexIndex[c]];
                any |= Test(v, r, v.position, shift);
            }
        }
    }
    return any;
}

// An object without vertices counts as fully marked.
bool AllVerticesMarked(const tObject& o) {
    for (int i = 0; i < o.vertices.count; ++i)
        if (!o.vertices.items[i].Marked()) return false;
    return true;
}

bool PassesGates(const tObject& o, const tRegion& r, int level) {
    if (!(level == LV_OBJECTS ? o.AllowGenericEdit() : o.AllowLowLevelEdit())) return false;
    const bool mapperView = r.view && r.view->viewMode == VM_UVMAPPER;
    if ((o.IsMapperObject() != 0) != mapperView) return false;
    return level == LV_OBJECTS || o.Marked();
}

}  // namespace

bool tRegion::UserView() const { return view && view->viewMode == VM_USER; }

tRegion RectangleRegion(const qlmViewDescriptor& view, const tPOINT& press, POINT mouse) {
    tRegion r;
    r.view = &view;
    // Going through the pixel and back drops the press point's own depth, so both corners come
    // from the same screen conversion.
    const POINT s = PixelOf(press, view);
    const tPOINT a = ConvertFromScreen(s.x, s.y, &view);
    const tPOINT b = ConvertFromScreen(mouse.x, mouse.y, &view);
    // The corners stay unsorted here, because Inside compares their pixels in either order.
    if (r.UserView()) {
        r.min = a;
        r.max = b;
        return r;
    }
    r.min = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    r.max = {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    const int mode = view.viewMode;
    // Opening the depth axis lets the box catch points at whatever depth; in a top view that axis
    // is y.
    if (IsTop(mode)) r.min.y = -MAXFLOAT, r.max.y = MAXFLOAT;
    if (IsSide(mode)) r.min.x = -MAXFLOAT, r.max.x = MAXFLOAT;
    if (IsFrontal(mode) || mode == VM_UVMAPPER) r.min.z = -MAXFLOAT, r.max.z = MAXFLOAT;
    return r;
}

tRegion EllipseRegion(const qlmViewDescriptor& view, const tPOINT& press, POINT mouse) {
    tRegion r;
    r.shape = tRegionShape::Ellipse;
    r.view = &view;
    const POINT s = PixelOf(press, view);
    r.centre = ConvertFromScreen(s.x, s.y, &view);
    float rx = static_cast<float>(std::abs(s.x - mouse.x));
    float ry = static_cast<float>(std::abs(s.y - mouse.y));
    // Pixels become scene units: 50 pixels at scale 2 give a radius of 25. The User view keeps
    // pixels, which is what Inside compares there.
    if (!r.UserView() && view.scale != 0) {
        rx /= view.scale;
        ry /= view.scale;
    }
    const int mode = view.viewMode;
    // Screen width and height map to x and z from the top, to z and y from the side, and to x and
    // y otherwise. The last case also serves the User view, where Inside reads only the first two
    // radii.
    if (IsTop(mode)) {
        r.radii[0] = rx, r.radii[1] = MAXFLOAT, r.radii[2] = ry;
    } else if (IsSide(mode)) {
        r.radii[0] = MAXFLOAT, r.radii[1] = ry, r.radii[2] = rx;
    } else {
        r.radii[0] = rx, r.radii[1] = ry, r.radii[2] = MAXFLOAT;
    }
    return r;
}

void SelectInRegion(tObject& o, const tRegion& r, int level, int keys, int shift, DWORD viewFlags) {
    // A refused object returns before the cleanup, so its marks and requireFlags stay untouched.
    if (!PassesGates(o, r, level)) return;
    const bool ctrl = (keys & kCtrl) != 0;
    const bool inside = MarkInside(o, r, level, shift, level == LV_OBJECTS || (viewFlags & VF_SEE_THROUGH) != 0);
    // Without `shift` this is true even when nothing was marked, and AllVerticesMarked decides for
    // an object: with 1 of 8 vertices inside, it is taken only with `shift`.
    const bool hit = !shift || inside;
    if (hit) {
        // One value fills both slots, so the same call selects with 1 and deselects with 0. Edges
        // have no marks of their own here and go through their vertices.
        const int keep = ctrl ? 0 : 1;
        if (level == LV_VERTICES || level == LV_EDGES)
            o.vertices.ToHasFlagSetFlag(1, 0, 0, 0, 0, 0, 1, 1, keep, keep, 0, 0);
        if (level == LV_FACES) o.faces.ToHasFlagSetFlag(1, 0, 0, 0, 0, 0, 1, 1, keep, keep, 0, 0);
        if (level == LV_OBJECTS && (shift || AllVerticesMarked(o))) {
            if (ctrl) {
                o.UnSelect();
                o.vertices.UnSelectAll();
            } else {
                o.Select();
                o.vertices.SelectAll();
            }
        }
    }
    // Has to follow the conversion above, which reads these marks.
    o.vertices.UnMarkAll();
    o.faces.UnMarkAll();
    o.requireFlags = RQ_UPDATE;
}

void DrawRubberBand(tProcParams* p, tRegionShape shape) {
    if (!p || !p->view || !p->mousePoint || !p->pressPoint) return;
    const POINT a = PixelOf(*p->pressPoint, *p->view);
    const POINT m = *p->mousePoint;
    if (p->dc) {
        if (shape == tRegionShape::Rectangle)
            DrawRubberRectangle(*p->dc, a.x, a.y, m.x, m.y);
        else
            DrawRubberEllipse(*p->dc, a, a.x - m.x, a.y - m.y);
    }
    // Updated even when there is no context to draw on.
    if (p->previousPoint) *p->previousPoint = ConvertFromScreen(m.x, m.y, p->view);
}

}  // namespace toolcommon
