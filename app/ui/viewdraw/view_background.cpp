// DrawBackground: clearing, background image, UV backdrop, grids, axes.
#include <cmath>
#include <vector>

#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/d3ddevice.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"
#include "ui/viewdraw/view_drawing.h"
#include "ui/viewdraw/view_geometry.h"

namespace {

constexpr DWORD OPAQUE_ALPHA = 0xFF000000u;
// SetCurrentMaterial mode of the UV backdrop.
constexpr DWORD UV_BACKDROP_MODE = 0x100000;

// The top byte of rgb is dropped and replaced by full alpha, so callers may pass colours with or
// without one. Each line becomes two vertices already in back-buffer pixels, which the device's
// matrices do not move.
void DrawLines(tRenderDevice& d, const std::vector<tScreenLine>& lines, DWORD rgb) {
    if (lines.empty()) return;
    std::vector<D3DTLVERTEX> v;
    v.reserve(lines.size() * 2);
    const DWORD c = OPAQUE_ALPHA | (rgb & 0xFFFFFF);
    for (const tScreenLine& l : lines) {
        v.push_back({l.x0, l.y0, 0.5f, 1.0f, c, 0, 0.0f, 0.0f});
        v.push_back({l.x1, l.y1, 0.5f, 1.0f, c, 0, 0.0f, 0.0f});
    }
    d.DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, v.data(), DWORD(v.size()));
}

// Horizontal and vertical grid lines every `step` pixels across the view.
void DrawGrid(tRenderDevice& d, const qlmViewDescriptor& v, float step, DWORD rgb) {
    const RECT& r = v.rect;
    const int W = r.right - r.left, H = r.bottom - r.top;
    std::vector<tScreenLine> lines;
    // offset x scale is the view edge's distance from the scene origin in pixels. The positions
    // come back relative to that edge, hence the added rectangle corner.
    for (float y : GridLinePositions(v.offset[1] * v.scale, step, H))
        lines.push_back({float(r.left), float(r.top) + y, float(r.left + W), float(r.top) + y});
    for (float x : GridLinePositions(v.offset[0] * v.scale, step, W))
        lines.push_back({float(r.left) + x, float(r.top), float(r.left) + x, float(r.top + H)});
    DrawLines(d, lines, rgb);
}

// The textured square needs a valid material index, but the frame lines are drawn either way.
void DrawUVBackdrop(CDirect3D& e, tRenderDevice& d, const qlmViewDescriptor& v, DWORD lineColour) {
    const int index = e.uvMaterialIndex;
    if (index >= 0 && index < e.materials.count()) {
        e.materials.SetCurrentMaterial(&d, index, UV_BACKDROP_MODE, v.engineState.deviceFlags);
        // The lighting state is read here so that it can be put back after the quad. The fill mode
        // is not put back and stays solid.
        const DWORD lighting = d.GetRenderState(D3DRENDERSTATE_LIGHTING);
        d.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        d.SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
        const tUVSquare q = UVSquareCorners(v);
        const DWORD white = 0xFFFFFFFF;
        // Strip order: top pair, then bottom pair, giving two triangles that share a diagonal.
        // Texture coordinates run from 0 to 1, so the texture covers the square exactly once.
        const D3DTLVERTEX quad[4] = {
            {q.x0, q.y0, 0.5f, 1.0f, white, 0, 0.0f, 0.0f},
            {q.x1, q.y0, 0.5f, 1.0f, white, 0, 1.0f, 0.0f},
            {q.x0, q.y1, 0.5f, 1.0f, white, 0, 0.0f, 1.0f},
            {q.x1, q.y1, 0.5f, 1.0f, white, 0, 1.0f, 1.0f},
        };
        d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4);
        d.SetRenderState(D3DRENDERSTATE_LIGHTING, lighting);
    }
    // The material's texture is taken off stage 0 so that it does not colour the frame lines.
    d.SetTexture(0, 0);
    DrawLines(d, UVFrameLines(v), lineColour);
}

void DrawBackImage(CDirect3D& e, const qlmViewDescriptor& v) {
    if (v.viewMode == VM_UVMAPPER || (v.flags & VF_NO_BACK_IMAGE)) return;
    const int texture = v.engineState.backTexture;
    if (texture < 0 || !e.materials.textures.GetTexture(texture)) return;
    const RECT& r = v.rect;
    const int W = r.right - r.left, H = r.bottom - r.top;
    const tBackImageRect p = BackImagePlacement(v, W, H, Global.unitFactor);
    if (!BackImageTouchesView(p, W, H)) return;
    // BackImagePlacement works from the view's corner, so the view's position is added to reach
    // back-buffer pixels. The target may be larger than the view or start outside it.
    const RECT target{r.left + p.left, r.top + p.top, r.left + p.left + p.width, r.top + p.top + p.height};
    e.DrawTexturedRect(&r, 0, 4, -1, texture, &target);
}

// Row-vector product of a point with a 4x4 matrix (homogeneous).
void Transform(const float in[4], const D3DMATRIX& m, float out[4]) {
    for (int c = 0; c < 4; ++c) {
        out[c] = 0.0f;
        for (int k = 0; k < 4; ++k) out[c] += in[k] * m.m[k][c];
    }
}

// Back-buffer pixel of a point given in the device's vertex space; false
// behind the eye.
bool ProjectToScreen(const tRenderDevice& d, const tPOINT& p, const RECT& r, POINT& out) {
    float a[4] = {p.x, p.y, p.z, 1.0f}, b[4], c[4], e[4];
    // Points are row vectors, so the matrices apply in the order world, view, projection; another
    // order would give a different point.
    Transform(a, d.GetTransform(D3DTRANSFORMSTATE_WORLD), b);
    Transform(b, d.GetTransform(D3DTRANSFORMSTATE_VIEW), c);
    Transform(c, d.GetTransform(D3DTRANSFORMSTATE_PROJECTION), e);
    // Written as a negated comparison so that a NaN w is refused too, and the division below never
    // sees zero.
    if (!(e[3] > 0.0f)) return false;
    const float x = e[0] / e[3], y = e[1] / e[3];
    // The bound keeps the rounded pixel within int: in a view 1000 pixels wide, 1e6 becomes about
    // 5e8.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f) return false;
    // Maps -1..1 onto the rectangle: x = 0 between left 100 and right 500 gives 300. The y formula
    // is mirrored because projected y grows upward and pixels grow downward.
    out.x = r.left + int(std::lround((x + 1.0f) * 0.5f * float(r.right - r.left)));
    out.y = r.top + int(std::lround((1.0f - y) * 0.5f * float(r.bottom - r.top)));
    return true;
}

void DrawTripod(tRenderDevice& d, const qlmViewDescriptor& v, DWORD lineColour) {
    // Dividing by 360 rather than 180 gives half the field of view in radians. For 90 degrees the
    // tangent is 1, so each line is 0.8 x scale long.
    const float t = std::tan(v.engineState.fieldOfView * float(M_PI) / 360.0f) * v.scale * 0.8f;
    if (!std::isfinite(t)) return;
    d.SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    // Full white ambient light, with the ambient material taken from the vertex colour, lets the
    // lines keep their own colours where lighting applies.
    d.SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFF);
    d.SetRenderState(D3DRENDERSTATE_COLORVERTEX, 1);
    d.SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    const DWORD end = OPAQUE_ALPHA | lineColour;
    const tPOINT ends[3] = {{-t, 0, 0}, {0, t, 0}, {0, 0, t}};
    // Each line starts red, green or blue at the origin and blends into the axis pen's colour at
    // its far end.
    const DWORD starts[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    D3DLVERTEX lines[6];
    for (int i = 0; i < 3; ++i) {
        lines[2 * i] = {0, 0, 0, 0, starts[i], 0, 0, 0};
        lines[2 * i + 1] = {ends[i].x, ends[i].y, ends[i].z, 0, end, 0, 0, 0};
    }
    d.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, lines, 6);
    const char letters[3] = {'X', 'Y', 'Z'};
    const DWORD colours[3] = {0xFF0000, 0x008000, 0x0000FF};
    // Each letter stands just beyond the far end of its own line, the X too,
    // whose line runs along -x.
    for (int i = 0; i < 3; ++i) {
        POINT at;
        if (ProjectToScreen(d, ends[i] * 1.1f, v.rect, at))
            DrawLines(d, TripodLetter(letters[i], at.x, at.y), colours[i]);
    }
    // These two go back to fixed values, not to whatever was set on entry.
    d.SetRenderState(D3DRENDERSTATE_COLORVERTEX, 0);
    d.SetRenderState(D3DRENDERSTATE_AMBIENT, 0x404040);
}

}  // namespace

void DrawBackground(const tViewDrawInput& in) {
    if (!in.engine || !in.engine->device || !in.view) return;
    CDirect3D& e = *in.engine;
    tRenderDevice& d = *e.device;
    const qlmViewDescriptor& v = *in.view;
    const RECT& r = v.rect;
    // An empty rectangle stops here, before the viewport is set or anything is cleared.
    if (r.right <= r.left || r.bottom <= r.top) return;
    d.SetViewport(r);

    const float step = GridPixelStep(v.scale, Global.unitFactor);
    // With this flag the low 24 bits of the view flags are the colour, already in the device's RGB
    // order. The global colour is a COLORREF and needs its red and blue swapped. Depth and stencil
    // are then cleared regardless of ENG_CLEAR_DEPTH.
    if (v.flags & VF_OWN_BACKGROUND) {
        d.Clear(&r, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, v.flags & 0xFFFFFF, 1.0f, 0);
    } else {
        DWORD what = D3DCLEAR_TARGET;
        if (e.deviceFlags & ENG_CLEAR_DEPTH) what |= D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
        d.Clear(&r, what, ColorRefToRGB(Global.colours[COL_BACKGROUND]), 1.0f, 0);
    }

    const DWORD lineColour = ColorRefToRGB(Global.pens[PEN_AXIS].colour);
    // The flat background must neither be hidden by depth values nor leave any that would hide the
    // scene drawn after it.
    d.SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    d.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);

    DrawBackImage(e, v);
    const bool mapper = v.viewMode == VM_UVMAPPER;
    const bool user = v.viewMode == VM_USER;
    if (mapper) DrawUVBackdrop(e, d, v, lineColour);

    // Comes after the image and the backdrop, which need texturing, and before the grids and axes,
    // which must show plain vertex colours.
    for (DWORD s = 0; s < 3; ++s) {
        d.SetTexture(s, 0);
        d.SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d.SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    if (!mapper) {
        if (!user && !(v.flags & VF_NO_FINE_GRID))
            DrawGrid(d, v, step, ColorRefToRGB(Global.pens[PEN_GRID_FINE].colour));
        // Every tenth fine line is a coarse one, so the coarse grid is drawn second to cover it.
        // The axes follow and cover both.
        if (!user && !(v.flags & VF_NO_COARSE_GRID))
            DrawGrid(d, v, step * 10.0f, ColorRefToRGB(Global.pens[PEN_GRID_COARSE].colour));
        if (!(v.flags & VF_NO_AXES)) {
            if (user)
                DrawTripod(d, v, lineColour);
            else
                DrawLines(d, AxisLines(v), lineColour);
        }
    }
    if (CurrentState.IsMode(MODE_DRAW_AXIS)) {
        // ConvertToScreen gives pixels relative to the view, so the rectangle's corner is added
        // for the back buffer.
        const POINT a = ConvertToScreen(Axis.x, Axis.y, Axis.z, &v);
        DrawLines(d, AxisCross(r.left + a.x, r.top + a.y), lineColour);
    }
    // Depth writing must be on again for the scene, which RedrawView renders next in a wire view.
    d.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
}
