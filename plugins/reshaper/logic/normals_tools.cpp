/*
 * Changes vertex normals by single clicks: normalizing, flipping, recalculating, and pointing them
 * away from Axis or from the nearest vertex of a gismo object. Calculate and Projection share
 * ChangeNormals, which chooses the vertices, enters the right frame and blends by soft weights in
 * extended mode; the other clicks loop over the objects themselves and use no weights. The changes
 * act on marked or selected vertices, so at object level a whole object is marked for the change
 * and unmarked afterwards. The gismo is kept between clicks and must be chosen with Ctrl before it
 * can be used.
 */
#include "reshaper/logic/normals_tools.h"

#include <algorithm>
#include <vector>

#include "common/chosen_object.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/nearest_points.h"
#include "dravel/state.h"
#include "platform/prompt.h"
#include "reshaper/logic/axes.h"
#include "reshaper/logic/context.h"
#include "reshaper/logic/host_requests.h"
#include "reshaper/logic/soft_weights.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

constexpr tRequire kNormalsRequire = RQ_UPDATE | RQ_REFRESH;

// Only the value 1 turns a kind on, and either kind is enough when both are on.
bool Chosen(const tNormalVertex& v, int marked, int selected) {
    return (v.Marked() && marked == 1) || (v.Selected() && selected == 1);
}

tAxes SwitchAxes(const tToolEvent& ev) { return MirrorAxes(ev.editMode, ev.viewMode); }

// Calculate step 1.4: weight blend of calculated normals with the saved ones;
// hidden and disabled vertices keep their saved normal.
void BlendWithWeights(tObject& o, const std::vector<tPOINT>& saved, const tSoftWeights& w, int* k) {
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if (!VertexTakesWeight(v)) {
            // The change may already have overwritten this normal, so it is put back. No weight is
            // used up, because the list has no place for such a vertex.
            v.normal = saved[static_cast<size_t>(i)];
            continue;
        }
        // Weight 0 gives the saved normal, 1 the new one, and 0.25 three quarters of the saved
        // plus a quarter of the new. k carries on from the previous object.
        const float wi = w.At((*k)++);
        v.normal = saved[static_cast<size_t>(i)] * (1.0f - wi) + v.normal * wi;
    }
}

// Entry i belongs to vertex i, so the change that follows must neither reorder nor resize the
// vertex table.
std::vector<tPOINT> SaveNormals(const tObject& o) {
    std::vector<tPOINT> s(static_cast<size_t>(o.vertices.count));
    for (int i = 0; i < o.vertices.count; ++i) s[static_cast<size_t>(i)] = o.vertices.items[i].normal;
    return s;
}

// The weight index advances only inside objects that pass, so this test has to agree with the one
// the weights were counted by.
bool SoftCandidate(const tObject& o, int viewMode) { return PassesMapperTest(o, viewMode) && o.AllowLowLevelEdit(); }

// Where a change of normals works: in the scene's frame, or in the local modes
// in the object's own frame, with the projection centre (Axis) moved into it.
enum class tNormalsFrame { kScene, kObjectInLocalModes };

// Runs `body` in the frame; the object and Axis are back on return.
template <typename Body>
void InFrame(tNormalsFrame frame, tObject& o, const tToolEvent& ev, Body body) {
    const tPOINT keep = Axis;
    const bool local = frame == tNormalsFrame::kObjectInLocalModes && IsLocalMode(ev.editMode);
    if (local) {
        o.UnTransform();
        // With the object at x = 10 and Axis at x = 12, the body sees Axis at x = 2.
        Axis = Axis - GetMatrixPosition(o.matrix);
    }
    body();
    // The object's current matrix takes the vertices back, so the body must leave that matrix
    // alone.
    if (local) o.Transform(o.matrix);
    Axis = keep;
}

// A click's change of normals: in extended mode on every object softly, blended
// with the old normals by the soft weights; else on the chosen objects whole at
// the objects level, or on the marked vertices at the vertex and edge levels.
// `change(o, marked, selected)` changes the normals of the vertices so chosen,
// working in `frame`.
template <typename Change>
DWORD ChangeNormals(tProcParams* params, const tToolEvent& ev, tNormalsFrame frame, Change change) {
    tObjectSet& set = *ev.set;
    // A click has no drag to span, so the mode is read directly and the weights live only until
    // this function returns.
    if (CurrentState.IsExtendedMode()) {
        const std::unique_ptr<tSoftWeights> w = ComputeSoftWeights(params);
        if (!w) return PR_REDRAW;
        int k = 0;
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            if (!SoftCandidate(o, ev.viewMode)) continue;
            InFrame(frame, o, ev, [&] {
                // The normals are saved inside the frame, so that old and new ones are blended in
                // the same axes.
                const std::vector<tPOINT> saved = SaveNormals(o);
                change(o, 1, 0);
                BlendWithWeights(o, saved, *w, &k);
            });
        }
        return PR_REDRAW;
    }
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!o.AllowLowLevelEdit()) continue;
        if (ev.level == LV_OBJECTS) {
            if (!ObjectChosen(o, ev.selectedMode)) continue;
            // The change sees only marks, hence the marking of the whole object around the call.
            // It is done outside the frame, as marks do not depend on axes.
            o.MarkUpAllVertices(1, 0);
            InFrame(frame, o, ev, [&] { change(o, 1, 0); });
            o.UnMarkUpAllVertices(1, 0);
        } else if ((ev.level == LV_VERTICES || ev.level == LV_EDGES) && o.Marked()) {
            // Here the user's own marks and the mode's pick decide. Any level other than objects,
            // vertices and edges changes nothing.
            InFrame(frame, o, ev, [&] { change(o, pick.marked, pick.selected); });
        }
    }
    return PR_REDRAW;
}

}  // namespace

void BlendNormalToward(tNormalVertex* vertex, int x, int y, int z, float dx, float dy, float dz, float t) {
    const tPOINT d = {dx, dy, dz};
    const float l = VectLen(d);
    // A direction of almost no length cannot be normalised, so the normal stays as it is.
    if (l < MINFLOAT) return;
    tPOINT& n = vertex->normal;
    // For n = (0, 0, 1), d = (3, 4, 0), t = 0.5 and all axes on, the length is 5 and the blend
    // (0.3, 0.4, 0.5). An axis that is off keeps its component here, but the final normalising
    // rescales it with the rest.
    if (x == 1) n.x = (1.0f - t) * n.x + t * d.x / l;
    if (y == 1) n.y = (1.0f - t) * n.y + t * d.y / l;
    if (z == 1) n.z = (1.0f - t) * n.z + t * d.z / l;
    vertex->NormalizeNormal();
}

// Without `parallel` each vertex gets its own direction from Axis; with it, all chosen vertices
// share the averaged one. A percentage of 100 replaces the switched components, 0 keeps them.
void ProjectNormalsFromAxis(tObject* object, int x, int y, int z, int marked, int selected, int parallel, int percent) {
    const float t = static_cast<float>(percent) * 0.01f;
    tVertexTable& vs = object->vertices;
    if (!parallel) {
        for (int i = 0; i < vs.count; ++i) {
            tNormalVertex& v = vs.items[i];
            if (!Chosen(v, marked, selected)) continue;
            const tPOINT d = v.position - Axis;
            BlendNormalToward(&v, x, y, z, d.x, d.y, d.z, t);
        }
    } else {
        tPOINT sum = {0, 0, 0};
        // Starting at 1 avoids a division by zero when no vertex is chosen. The extra 1 shortens
        // the average but does not turn it, and BlendNormalToward divides by the length anyway.
        float divisor = 1.0f;
        for (int i = 0; i < vs.count; ++i) {
            if (!Chosen(vs.items[i], marked, selected)) continue;
            sum += vs.items[i].position - Axis;
            divisor += 1.0f;
        }
        const tPOINT d = sum / divisor;
        // A second pass is needed because the shared direction is known only after all chosen
        // vertices are summed.
        for (int i = 0; i < vs.count; ++i)
            if (Chosen(vs.items[i], marked, selected)) BlendNormalToward(&vs.items[i], x, y, z, d.x, d.y, d.z, t);
    }
    object->requireFlags = kNormalsRequire;
}

static std::vector<tPOINT> Positions(const tObject& o) {
    std::vector<tPOINT> p(static_cast<size_t>(o.vertices.count));
    for (int j = 0; j < o.vertices.count; ++j) p[static_cast<size_t>(j)] = o.vertices.items[j].position;
    return p;
}

int NearestGismoVertex(const tObject& gismo, const tPOINT& p) {
    const std::vector<tPOINT> points = Positions(gismo);
    // A negative result of the search becomes 0, so the caller must know that the gismo has
    // vertices before using the index.
    return std::max(0, NearestPointLinear(points.data(), gismo.vertices.count, p));
}

void ProjectNormalsByGismo(tObject* object, const tObject* gismo, int x, int y, int z, int marked, int selected) {
    if (gismo && gismo->vertices.count > 0) {
        const std::vector<tPOINT> points = Positions(*gismo);
        // The search structure is built once per call and then asked for each chosen vertex, which
        // spares a full scan of the gismo every time.
        const tNearestPoints index(points.data(), gismo->vertices.count);
        for (int i = 0; i < object->vertices.count; ++i) {
            tNormalVertex& v = object->vertices.items[i];
            if (!Chosen(v, marked, selected)) continue;
            if (VectLen(v.position - Axis) < MINFLOAT) continue;
            // Positions that compare to nothing (NaN) fall back to the first vertex, as the scan does.
            const int nearest = std::max(0, index.Nearest(v.position));
            const tPOINT e = v.position - points[static_cast<size_t>(nearest)];
            const float l = VectLen(e);
            // A vertex lying on its nearest gismo vertex has no direction to take and keeps its
            // normal.
            if (l < MINFLOAT) continue;
            // The switched components are replaced outright, with no percentage. A vertex at (0,
            // 3, 4) whose nearest point is the origin gets (0, 0.6, 0.8) with all axes on.
            if (x == 1) v.normal.x = e.x / l;
            if (y == 1) v.normal.y = e.y / l;
            if (z == 1) v.normal.z = e.z / l;
            v.NormalizeNormal();
        }
    }
    // A missing or empty gismo leaves the normals alone, yet the object is still flagged for
    // refresh.
    object->requireFlags = kNormalsRequire;
}

namespace {

// The gismo of By Gismo: chosen by a Ctrl-click, kept until the next one; a
// fresh scene has none.
toolcommon::tChosenObject gGismo;

constexpr const char* kInvalidGismoText = "Invalid GismoObject selected. Hold CTRL to select a GismoObject";

}  // namespace

// A negative index means that there is no gismo to use in this set; the callers test for that
// before indexing.
int ChosenGismo(const tObjectSet& set) { return gGismo.Index(set); }

void ForgetGismo() { gGismo.Forget(); }

const char* NormalizeUndoName(int level) {
    return level == LV_OBJECTS ? "Normalize Objects" : level == LV_EDGES ? "Normalize Edges" : "Normalize Vertices";
}

toolcommon::tEditResult NormalizeClick(const tToolEvent& ev) {
    const tPick pick = ModePick(ev.selectedMode);
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (ev.level == LV_OBJECTS) {
            if (!ObjectChosen(o, ev.selectedMode)) continue;
            // NormalizeNormals is told to take marked vertices only, so the whole table is marked
            // to cover the object.
            o.vertices.MarkAll();
            o.NormalizeNormals(1, 0);
            o.vertices.UnMarkAll();
        } else {
            if (!o.Marked() || !o.AllowLowLevelEdit()) continue;
            o.NormalizeNormals(pick.marked, pick.selected);
        }
        o.requireFlags = kNormalsRequire;
    }
    return {PR_REDRAW};
}

toolcommon::tEditResult FlipClick(const tToolEvent& ev) {
    // The 3D view is refused before anything is marked or changed.
    if (ev.viewMode == VM_3D) return {0};
    // All three axes flip by default; Ctrl narrows this to the axes of the edit mode and view.
    tAxes a{true, true, true};
    if (ev.Ctrl()) a = SwitchAxes(ev);
    const tPick pick = ModePick(ev.selectedMode);
    const bool local = IsLocalMode(ev.editMode);
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (!o.AllowLowLevelEdit()) continue;
        const bool objects = ev.level == LV_OBJECTS;
        if (objects ? !ObjectChosen(o, ev.selectedMode) : !o.Marked()) continue;
        if (objects) o.MarkUpAllVertices(1, 0);
        // In a local mode the flip happens between UnTransform and Transform, so the switched axes
        // are the object's own.
        if (local) o.UnTransform();
        if (objects)
            o.FlipNormals(1, 0, a.x, a.y, a.z);
        else
            o.FlipNormals(pick.marked, pick.selected, a.x, a.y, a.z);
        if (local) o.Transform(o.matrix);
        o.requireFlags = kNormalsRequire;
        if (objects) o.UnMarkUpAllVertices(1, 0);
    }
    return {PR_REDRAW};
}

toolcommon::tEditResult CalculateClick(const tToolEvent& ev) {
    // This flag comes from the Ctrl key and is separate from the extended mode that ChangeNormals
    // tests.
    const int extended = ev.Ctrl() ? 1 : 0;
    auto calculate = [extended](tObject& o, int marked, int selected) {
        o.CalculateNormals(marked, selected, extended);
        o.requireFlags = kNormalsRequire;
    };
    // No axis switches are involved, so the scene's frame serves in local modes too.
    return {ChangeNormals(ev.params, ev, tNormalsFrame::kScene, calculate)};
}

DWORD ProjectionStart(tProcParams* params) {
    // The bar starts at 100, a full replacement; ProjectionClick reads its value at the click.
    if (params && params->systemRequest) SetFirstBar(params, "% applyment", 100);
    return 0;
}

toolcommon::tEditResult ProjectionClick(const tToolEvent& ev) {
    const tAxes a = SwitchAxes(ev);
    const int parallel = ev.Ctrl() ? 1 : 0;
    auto project = [&](tObject& o, int marked, int selected) {
        ProjectNormalsFromAxis(&o, a.x, a.y, a.z, marked, selected, parallel, FirstBarValue(ev.params));
    };
    return {ChangeNormals(ev.params, ev, tNormalsFrame::kObjectInLocalModes, project)};
}

DWORD ByGismoStart(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok) return 0;
    const int g = ChosenGismo(*ev.set);
    if (g < 0) return 0;
    // The gismo is disabled while this tool is active, and ByGismoLeave enables it again.
    ev.set->objects[g].Disable();
    ev.set->objects[g].requireFlags = RQ_UPDATE;
    return PR_REDRAW;
}

DWORD ByGismoLeave(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok) return 0;
    const int g = ChosenGismo(*ev.set);
    if (g < 0) return 0;
    ev.set->objects[g].Enable();
    return PR_REDRAW;
}

// A Ctrl-click chooses the gismo, so it has to pass while none exists yet.
bool ByGismoReady(const tToolEvent& ev) { return ev.Ctrl() || ChosenGismo(*ev.set) >= 0; }

void ByGismoPrelude(const tToolEvent& ev) {
    // The message appears only where the click would otherwise be accepted, so a wrong level or
    // view does not raise it.
    if (kNormalsLevels.Accept(ev.level, ev.viewMode) && !ByGismoReady(ev))
        platform::appMessageBox(kInvalidGismoText, MB_OK);
}

toolcommon::tEditResult ByGismoClick(const tToolEvent& ev) {
    tObjectSet& set = *ev.set;
    if (ev.Ctrl()) {
        // The first marked object becomes the gismo. With none marked g stays -1, and the loop
        // below then enables every object.
        int g = -1;
        for (int i = 0; i < set.count; ++i)
            if (set.objects[i].Marked()) {
                g = i;
                break;
            }
        gGismo.Choose(set, g);
        // All objects but the new gismo are enabled, which also frees the previous gismo.
        for (int i = 0; i < set.count; ++i)
            if (i == g)
                set.objects[i].Disable();
            else
                set.objects[i].Enable();
        return {PR_REDRAW};
    }
    const int g = ChosenGismo(set);
    if (g < 0) return toolcommon::Unchanged();  // refused before the step by ByGismoReady
    const tAxes a = SwitchAxes(ev);
    const tPick pick = ModePick(ev.selectedMode);
    const tObject* gismo = &set.objects[g];
    // Should the gismo itself be among the treated objects, each of its vertices finds a point at
    // distance 0 and keeps its normal.
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (ev.level == LV_OBJECTS) {
            if (!ObjectChosen(o, ev.selectedMode)) continue;
            o.MarkUpAllVertices(1, 0);
            ProjectNormalsByGismo(&o, gismo, a.x, a.y, a.z, 1, 0);
            o.UnMarkUpAllVertices(1, 0);
        } else if (o.Marked() && o.AllowLowLevelEdit()) {
            ProjectNormalsByGismo(&o, gismo, a.x, a.y, a.z, pick.marked, pick.selected);
        }
    }
    return {PR_REDRAW};
}

}  // namespace reshaper
