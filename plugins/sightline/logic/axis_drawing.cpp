/*
 * Builds and draws the local frames of objects as one coloured line list. DrawLocalAxes checks its
 * parameters, takes the vertices from AxisLines and draws them in a single call, saving the
 * device's render states before and putting them back after. AxisLines does not touch the device.
 */
#include "sightline/logic/axis_drawing.h"

#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/direct3d.h"

namespace sightline {

namespace {

// Each state that DrawLocalAxes sets must be listed here, because only these are saved and
// restored; one left out would leak into later drawing.
constexpr DWORD kSavedStates[] = {D3DRENDERSTATE_ZENABLE, D3DRENDERSTATE_ZWRITEENABLE, D3DRENDERSTATE_AMBIENT,
                                  D3DRENDERSTATE_COLORVERTEX, D3DRENDERSTATE_AMBIENTMATERIALSOURCE};

// Mirrors x for the engine: scene point (1, 2, 3) becomes (-1, 2, 3), so callers pass scene
// coordinates.
D3DLVERTEX Vertex(const tPOINT& p, DWORD colour) { return D3DLVERTEX{-p.x, p.y, p.z, 0, colour, 0xFFFFFFFF, 0, 0}; }

}  // namespace

std::vector<D3DLVERTEX> AxisLines(const tObjectSet& set, const qlmViewDescriptor& view) {
    std::vector<D3DLVERTEX> lines;
    const float length = ScreenToDist(40.0f, &view);
    const bool objects = CurrentState.IsLevel(LV_OBJECTS) != 0;
    const bool mapperView = view.viewMode == VM_UVMAPPER;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        // Mapper objects pass only in the UV mapper view, and other objects only outside it.
        if (!o.AllowGenericEdit() || (o.IsMapperObject() != 0) != mapperView) continue;
        if (!objects && !o.Marked()) continue;
        const tPOINT origin = GetMatrixPosition(o.matrix);
        for (int axis = 0; axis < 3; ++axis) {
            // The matrix row is used unscaled, so the line has the computed length when the row is
            // a unit vector.
            const tPOINT dir = {o.matrix.m[axis][0], o.matrix.m[axis][1], o.matrix.m[axis][2]};
            lines.push_back(Vertex(origin, kAxisOriginColour));
            lines.push_back(Vertex(origin + dir * length, kAxisColours[axis]));
        }
    }
    return lines;
}

DWORD DrawLocalAxes(tProcParams* p) {
    if (!p || !p->engine || !p->engine->device || !p->view || !p->objectSet) return 0;
    const std::vector<D3DLVERTEX> lines = AxisLines(*p->objectSet, *p->view);
    if (lines.empty()) return 0;
    tRenderDevice& d = *p->engine->device;
    DWORD saved[std::size(kSavedStates)];
    for (size_t k = 0; k < std::size(kSavedStates); ++k) saved[k] = d.GetRenderState(kSavedStates[k]);
    d.SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFF);
    d.SetRenderState(D3DRENDERSTATE_COLORVERTEX, 1);
    d.SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    // The count is in vertices, not lines: two objects give 12.
    d.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, lines.data(), static_cast<DWORD>(lines.size()));
    for (size_t k = 0; k < std::size(kSavedStates); ++k) d.SetRenderState(kSavedStates[k], saved[k]);
    return 0;
}

}  // namespace sightline
