/*
 * Assigns, resets and permutes the texture coordinates of chosen faces. In the User view, Assign
 * UV builds a mapper object here: one pass counts the faces, a second copies their corners as the
 * view shows them, and the layout is then scaled into the unit square. Each mapper vertex carries
 * the object and face index of its source in its misc values, and ApplyMapper follows these links
 * to write the coordinates back. Other views leave the mapping to the object set's UVMapping.
 */
#include "reshaper/logic/mapping_tools.h"

#include <cmath>
#include <utility>

#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

constexpr const char* kBrokenMapperText =
    "The mapping object refers to objects or faces that do not exist. Nothing is mapped.";
constexpr tRequire kUVRequire = RQ_UPDATE | RQ_REFRESH;

bool FaceChosen(const tFace& f, bool selectedMode) { return selectedMode ? f.Selected() != 0 : f.Marked() != 0; }

bool Usable(const tAbstract& e) { return !e.Hidden() && !e.Disabled(); }

// Checked because the mapper's second pass reads the vertex table through these indices.
bool CornersValid(const tFace& f, const tVertexTable& vertices) {
    return vertices.Valid(f.vertexIndex[0]) && vertices.Valid(f.vertexIndex[1]) && vertices.Valid(f.vertexIndex[2]);
}

// The objects and faces of the User-view mapper.
bool UserViewObject(const tObject& o, bool selectedMode) {
    return Usable(o) && o.AllowLowLevelEdit() && !o.IsMapperObject() && (o.Marked() || (selectedMode && o.Selected()));
}

// Both passes of BuildUserViewMapper use this test and UserViewObject; they must agree, since the
// first pass sizes the mapper that the second one fills.
bool UserViewFace(const tObject& o, const tFace& f, bool selectedMode) {
    return FaceChosen(f, selectedMode) && Usable(f) && CornersValid(f, o.vertices);
}

// The source face that mapper face k names, or {-1, -1}.
std::pair<long, long> SourceOf(const tObject& mapper, int k) {
    // Mapper faces share no vertices, so face k starts at vertex 3k; face 4 starts at 12. Only the
    // first corner is read here, and MapperLinksValid checks that the other two agree.
    const tNormalVertex& v = mapper.vertices.items[3 * k];
    return {static_cast<long>(v.GetMiscFlag(0)), static_cast<long>(v.GetMiscFlag(1))};
}

DWORD PermuteUV(const tToolEvent& ev, void (*permute)(tFace&)) {
    tObjectSet& set = *ev.set;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!o.AllowLowLevelEdit()) continue;
        // At object level each face of a chosen object is permuted. At other levels the object
        // must be marked, even in selected mode, and only its chosen faces change.
        if (ev.level == LV_OBJECTS) {
            if (!ObjectChosen(o, ev.selectedMode)) continue;
            for (int f = 0; f < o.faces.count; ++f) permute(o.faces.items[f]);
        } else {
            if (!o.Marked()) continue;
            for (int f = 0; f < o.faces.count; ++f)
                if (FaceChosen(o.faces.items[f], ev.selectedMode)) permute(o.faces.items[f]);
        }
        o.requireFlags = kUVRequire;
    }
    return PR_REDRAW;
}

}  // namespace

void FlipFaceUV(tFace& face) {
    std::swap(face.u[0], face.u[1]);
    std::swap(face.v[0], face.v[1]);
}

void RotateFaceUV(tFace& face) {
    // Corner 0 is overwritten first, so its pair is saved for corner 2. For example, u = (0.1,
    // 0.5, 0.9) becomes (0.5, 0.9, 0.1), and three turns restore the start.
    const float u0 = face.u[0], v0 = face.v[0];
    face.u[0] = face.u[1];
    face.v[0] = face.v[1];
    face.u[1] = face.u[2];
    face.v[1] = face.v[2];
    face.u[2] = u0;
    face.v[2] = v0;
}

int MeanMaterial(long long sum, int n) {
    // For sum 5 over 2 faces, 2.5 - 0.5 = 2 gives 2; for sum 8 over 3, about 2.17 is raised to 3.
    return static_cast<int>(std::ceil(static_cast<double>(sum) / static_cast<double>(n) - 0.5));
}

bool MapperLinksValid(const tObjectSet& set, const tObject& mapper) {
    // Tested first, so that the reads at 3k + c below stay inside the vertex table.
    if (mapper.vertices.count < 3 * mapper.faces.count) return false;
    for (int k = 0; k < mapper.faces.count; ++k) {
        const tFace& mf = mapper.faces.items[k];
        const std::pair<long, long> src = SourceOf(mapper, k);
        for (int c = 0; c < 3; ++c) {
            if (mf.vertexIndex[c] != 3 * k + c) return false;
            const tNormalVertex& v = mapper.vertices.items[3 * k + c];
            if (static_cast<long>(v.GetMiscFlag(0)) != src.first || static_cast<long>(v.GetMiscFlag(1)) != src.second)
                return false;
        }
        // The object index must be known to be in range before it is used to reach the object and
        // its face count.
        if (src.first < 0 || src.first >= set.count) return false;
        const tObject& o = set.objects[src.first];
        if (o.IsMapperObject() || src.second < 0 || src.second >= o.faces.count) return false;
    }
    return true;
}

bool ApplyMapper(tObjectSet& set, const tObject& mapper) {
    // All links are checked before the first write, so a refused mapper leaves no face half
    // mapped.
    if (!MapperLinksValid(set, mapper)) {
        platform::appMessageBox(kBrokenMapperText, MB_OK);
        return false;
    }
    for (int k = 0; k < mapper.faces.count; ++k) {
        const std::pair<long, long> src = SourceOf(mapper, k);
        tObject& o = set.objects[src.first];
        tFace& f = o.faces.items[src.second];
        if (!Usable(f)) continue;
        for (int c = 0; c < 3; ++c) {
            // Positions are taken as they stand, so the mapper must already be laid out in texture
            // space.
            f.u[c] = mapper.vertices.items[3 * k + c].position.x;
            f.v[c] = mapper.vertices.items[3 * k + c].position.y;
        }
        o.requireFlags |= RQ_REFRESH;
    }
    set.AddObject(&mapper);
    return true;
}

void BuildUserViewMapper(tProcParams* params) {
    const tToolEvent ev = ReadEvent(params);
    if (!ev.ok) return;
    tObjectSet& set = *ev.set;
    int n = 0;
    long long materials = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!UserViewObject(o, ev.selectedMode)) continue;
        for (int f = 0; f < o.faces.count; ++f)
            if (UserViewFace(o, o.faces.items[f], ev.selectedMode)) {
                ++n;
                materials += o.faces.items[f].materialIndex;
            }
        o.requireFlags = kUVRequire;
        o.DoWhatRequire(RQ_NONE);
    }
    // Leaving here, before the old mapper is deleted, keeps that mapper when the click finds no
    // usable face.
    if (n == 0) return;
    const int material = MeanMaterial(materials, n);

    // The old mapper goes before the new one records object indices, so that
    // they name the objects as they stand once the new mapper is in.
    set.DeleteMapperObject();

    tObject mapper(UV_MAPPER_NAME, 3 * n, n);
    mapper.requireFlags = RQ_REBUILD;
    int k = 0;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!UserViewObject(o, ev.selectedMode)) continue;
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            if (!UserViewFace(o, face, ev.selectedMode)) continue;
            // Each corner gets its own vertex, even where source faces share one, and the same
            // link is written to all three because MapperLinksValid compares them.
            for (int c = 0; c < 3; ++c) {
                const tPOINT& p = o.vertices.items[face.vertexIndex[c]].position;
                // Across and down the view, and its depth.  The mapper holds
                // the across and up coordinates negated (up negated is down);
                // the layout below turns the up coordinate back.
                const tPOINT q = De3DPoint(p.x, p.y, p.z, ev.viewMode);
                tNormalVertex& v = mapper.vertices.items[3 * k + c];
                v.position = {-q.x, q.y, q.z};
                v.SetMiscFlag(0, static_cast<DWORD>(i));
                v.SetMiscFlag(1, static_cast<DWORD>(f));
            }
            mapper.faces.items[k].MakeFace(3 * k, 3 * k + 1, 3 * k + 2);
            mapper.faces.items[k].materialIndex = material;
            ++k;
        }
    }

    SetMatrixPosition(mapper.matrix, {0.5f, 0.5f, 0.0f});
    tPOINT max, min;
    mapper.GetMaxMinPoints(&max, &min);
    const float width = max.x - min.x, height = max.y - min.y;
    // A side with practically no extent gets factor 1 instead of a division by zero. The smaller
    // factor then serves both axes: width 4 and height 2 give 0.25 and 0.5, so s = 0.25 and the
    // layout measures 1 by 0.5.
    const float sx = width > MINFLOAT ? 1.0f / width : 1.0f;
    const float sy = height > MINFLOAT ? 1.0f / height : 1.0f;
    const float s = sx < sy ? sx : sy;
    for (int i = 0; i < mapper.vertices.count; ++i) {
        tPOINT& p = mapper.vertices.items[i].position;
        // The smallest x lands on 0 and the largest y on 0. With max.y = 3 and s = 0.25, y = 3
        // becomes 0 and y = 1 becomes 0.5. Depth is only shifted, not scaled.
        p = {(p.x - min.x) * s, (max.y - p.y) * s, p.z - 1.0f};
    }
    ApplyMapper(set, mapper);
}

DWORD MappingStart(tProcParams*) {
    const int level = CurrentState.GetLevel();
    if (level == LV_FACES) return 0;
    CurrentState.toolLevel = LV_FACES;
    // Only vertex and edge level are switched to faces; from any other level just the tool's level
    // changes.
    if (level == LV_VERTICES || level == LV_EDGES) CurrentState.SetLevel(LV_FACES);
    return PR_LEVEL_CHANGED;
}

toolcommon::tEditResult AssignUVClick(const tToolEvent& ev) {
    if (ev.viewMode == VM_USER)
        BuildUserViewMapper(ev.params);
    else
        ev.set->UVMapping(1, ev.viewMode, ev.Shift() ? 1 : 0);
    // Read after the mapping, so that the engine gets the material of the mapper object as it is
    // now.
    if (ev.params->engine) ev.params->engine->uvMaterialIndex = ev.set->GetMapperObjectMaterialIndex();
    return {PR_REDRAW};
}

toolcommon::tEditResult ResetUVClick(const tToolEvent& ev) {
    ev.set->UVMapping(0, ev.viewMode, 0);
    return {PR_REDRAW};
}

toolcommon::tEditResult FlipUVClick(const tToolEvent& ev) { return {PermuteUV(ev, FlipFaceUV)}; }

toolcommon::tEditResult RotateUVClick(const tToolEvent& ev) { return {PermuteUV(ev, RotateFaceUV)}; }

}  // namespace reshaper
