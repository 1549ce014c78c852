// Bound Gismo: Ctrl-click picks the gismo (the first marked object, then
// disabled); a plain click pulls the normals of the tool's vertices toward
// the gismo's normal where the line from the centre through each vertex
// meets the gismo's surface.
#include <cmath>

#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/host_requests.h"
#include "bendwork/logic/tool_event.h"
#include "common/chosen_object.h"
#include "dravel/face_geometry.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace bendwork {

namespace {

// The gismo chosen with Ctrl: kept by the plug-in, so that it stays chosen
// through other tools' presses (which rewrite the set's scratch words) until
// the next Ctrl-click; a fresh scene has none.
toolcommon::tChosenObject gGismo;

// The gismo's interpolated normal along the line from the centre through p;
// false when no face is accepted.
bool GismoNormalAt(const tObject& gismo, const tPOINT& p, tPOINT* g) {
    const tVertexTable& gv = gismo.vertices;
    for (int f = 0; f < gismo.faces.count; ++f) {
        const tFace& face = gismo.faces.items[f];
        bool valid = true;
        for (int c = 0; c < 3; ++c) valid = valid && gv.Valid(face.vertexIndex[c]);
        if (!valid) continue;
        const tNormalVertex& v0 = gv.items[face.vertexIndex[0]];
        const tNormalVertex& v1 = gv.items[face.vertexIndex[1]];
        const tNormalVertex& v2 = gv.items[face.vertexIndex[2]];
        tPOINT hit;
        if (!ProjectLineToPlane(Axis, p, v0.position, v1.position, v2.position, &hit)) continue;
        float w[3] = {0.333333f, 0.333333f, 0.333333f};
        if (!GetWeightCoefficients(hit, v0.position, v1.position, v2.position, w)) continue;
        if (!(Dist3D(hit, Axis) > Dist3D(p, hit))) continue;
        *g = w[0] * v0.normal + w[1] * v1.normal + w[2] * v2.normal;
        return true;
    }
    return false;
}

struct tAxisSwitches {
    bool x = false, y = false, z = false;
};

tAxisSwitches SwitchesOf(int editMode, int viewMode) {
    const int family = ViewFamily(viewMode);
    const bool frontal = family == 0, top = family == 1, side = family == 2;
    const bool h = editMode == EM_HORIZONTAL, v = editMode == EM_VERTICAL, d = editMode == EM_DEPTH,
               vp = editMode == EM_VIEW_PLANE;
    tAxisSwitches s;
    s.x = editMode == EM_LOCAL_X || ((h || vp) && (frontal || top)) || (d && side);
    s.y = editMode == EM_LOCAL_Y || ((v || vp) && (frontal || side)) || (d && top);
    s.z = editMode == EM_LOCAL_Z || ((v || vp) && top) || ((h || vp) && side) || (d && frontal);
    return s;
}

DWORD ChooseGismo(tObjectSet& set) {
    gGismo.Forget();
    for (int i = 0; i < set.count; ++i) {
        if (!set.objects[i].Marked()) continue;
        gGismo.Choose(set, i);
        for (int k = 0; k < set.count; ++k) {
            if (k == i)
                set.objects[k].Disable();
            else
                set.objects[k].Enable();
        }
        break;
    }
    return PR_VISIBILITY_CHANGED;
}

}  // namespace

void BlendNormalsToGismo(tObject& o, const tObject& gismo, bool sx, bool sy, bool sz, bool useMarked, bool useSelected,
                         float x) {
    for (int k = 0; k < o.vertices.count; ++k) {
        tNormalVertex& v = o.vertices.items[k];
        if (!((useMarked && v.Marked()) || (useSelected && v.Selected()))) continue;
        tPOINT g;
        if (GismoNormalAt(gismo, v.position, &g)) {
            const float length = VectLen(v.normal);
            if (sx) v.normal.x = (1 - x) * v.normal.x + x * g.x;
            if (sy) v.normal.y = (1 - x) * v.normal.y + x * g.y;
            if (sz) v.normal.z = (1 - x) * v.normal.z + x * g.z;
            float now = VectLen(v.normal);
            if (now < MINFLOAT) now = MINFLOAT;
            v.normal *= length / now;
        }
        RequireRefresh(o);
    }
}

DWORD BoundGismoStart(tProcParams* params) {
    SetFirstBar(params, "% applyment", 100);
    if (CurrentState.IsLevel(LV_OBJECTS)) return 0;
    CurrentState.toolLevel = LV_OBJECTS;
    CurrentState.SetLevel(LV_OBJECTS);
    return PR_LEVEL_CHANGED;
}

int ChosenGismo(const tObjectSet& set) { return gGismo.Index(set); }

void ForgetGismo() { gGismo.Forget(); }

DWORD BoundGismoButtonDown(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok) return 0;
    if (ev.level != LV_OBJECTS && ev.level != LV_VERTICES && ev.level != LV_EDGES) return 0;
    if (ev.viewMode == VM_USER) return 0;  // as Perspective and Bend: nothing recorded
    tObjectSet& set = *ev.set;
    if (ev.Ctrl()) return ChooseGismo(set);
    const int g = gGismo.Index(set);
    if (g < 0) {
        platform::appMessageBox(kInvalidGismoText, MB_OK);
        return 0;
    }
    Backup(BT_NORMALS, "Bound gismo", 0, params);
    const float x = static_cast<float>(FirstBarValue(params)) * 0.001f;
    const tAxisSwitches s = SwitchesOf(ev.editMode, ev.viewMode);
    // The gismo itself is never blended (it is skipped whatever its flags).
    const tObject& gismo = set.objects[g];
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (o.Hidden() || o.Disabled() || i == g) continue;
        if (ev.level == LV_OBJECTS) {
            if (!(ev.selectedMode ? o.Selected() : o.Marked())) continue;
            o.MarkUpAllVertices(1, 0);
            BlendNormalsToGismo(o, gismo, s.x, s.y, s.z, true, false, x);
            o.UnMarkUpAllVertices(1, 0);
        } else {
            if (!o.Marked()) continue;
            BlendNormalsToGismo(o, gismo, s.x, s.y, s.z, !ev.selectedMode, ev.selectedMode, x);
        }
    }
    return PR_REDRAW;
}

}  // namespace bendwork
