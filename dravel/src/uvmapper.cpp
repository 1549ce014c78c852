// The UV-mapper object: faces in texture space standing for faces of the scene.
#include <cmath>
#include <cstring>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/view.h"

namespace {

// One face of the scene, named by its object's index in the set and its own index in that object's
// face table. Both are plain positions, so a list of these holds only until an object or face is
// removed or moved.
struct ChosenFace {
    int object;
    int face;
};

// A nonzero faceMap goes by selection, zero by marks; the same test serves objects and their
// faces.
bool Chosen(const tAbstract& e, int faceMap) { return faceMap ? e.Selected() : e.Marked(); }

}  // namespace

int tObjectSet::FindMapperObject() const {
    for (int i = 0; i < count; ++i)
        if (objects[i].IsMapperObject()) return i;
    return -1;
}

// Runs from the last index down, so that a deletion which closes the gap moves only objects
// already visited.
void tObjectSet::DeleteMapperObject() {
    for (int i = count - 1; i >= 0; --i)
        if (objects[i].IsMapperObject()) DeleteObject(i);
}

// The rounded mean of the mapper faces' material indices: 2 and 3 average 2.5 and give 3. Without
// a mapper, or with one that has no faces, the result is -1.
int tObjectSet::GetMapperObjectMaterialIndex() const {
    int m = FindMapperObject();
    if (m < 0 || objects[m].faces.count == 0) return -1;
    const tFaceTable& faces = objects[m].faces;
    double sum = 0;
    for (int f = 0; f < faces.count; ++f) sum += faces.items[f].materialIndex;
    return static_cast<int>(std::lround(sum / faces.count));
}

// With apply zero, clears the texture coordinates of the chosen faces and removes the mapper;
// otherwise projects those faces through viewMode and builds a new mapper from them. Both ways
// return the number of chosen faces.
int tObjectSet::UVMapping(int apply, int viewMode, int faceMap) {
    std::vector<ChosenFace> chosen;
    auto collect = [&]() {
        chosen.clear();
        for (int i = 0; i < count; ++i) {
            const tObject& o = objects[i];
            if (o.IsMapperObject() || !Chosen(o, faceMap) || !o.AllowLowLevelEdit()) continue;
            for (int f = 0; f < o.faces.count; ++f) {
                const tFace& face = o.faces.items[f];
                if (!Chosen(face, faceMap)) continue;
                bool ok = true;
                // Later steps read the corner positions without checking, so a face with a bad
                // vertex index has to drop out here.
                for (int c = 0; c < 3; ++c) ok = ok && o.vertices.Valid(face.vertexIndex[c]);
                if (ok) chosen.push_back({i, f});
            }
        }
    };
    if (!apply) {
        collect();
        for (const ChosenFace& cf : chosen) {
            tFace& face = objects[cf.object].faces.items[cf.face];
            for (int c = 0; c < 3; ++c) face.u[c] = face.v[c] = 0.0f;
            objects[cf.object].requireFlags |= RQ_UPDATE;
        }
        // Comes after the loop because the collected object indices may shift once an object is
        // deleted.
        DeleteMapperObject();
        return static_cast<int>(chosen.size());
    }
    // This first pass only finds out whether anything is chosen; if not, the existing mapper stays
    // as it was.
    collect();
    if (chosen.empty()) return 0;
    // The old mapper goes first so that the source indices stay valid.
    DeleteMapperObject();
    collect();
    // Project every chosen corner into the view and fit the set into the unit square.
    std::vector<tPOINT2D> uv;
    uv.reserve(chosen.size() * 3);
    float minX = MAXFLOAT, minY = MAXFLOAT, maxX = -MAXFLOAT, maxY = -MAXFLOAT;
    for (const ChosenFace& cf : chosen) {
        const tObject& o = objects[cf.object];
        const tFace& face = o.faces.items[cf.face];
        for (int c = 0; c < 3; ++c) {
            const tPOINT& p = o.vertices.items[face.vertexIndex[c]].position;
            tPOINT2D q = Make2D(p, viewMode);
            uv.push_back(q);
            minX = std::fmin(minX, q.x);
            minY = std::fmin(minY, q.y);
            maxX = std::fmax(maxX, q.x);
            maxY = std::fmax(maxY, q.y);
        }
    }
    float extent = std::fmax(maxX - minX, maxY - minY);
    // One factor for both axes keeps the proportions: a 4 by 2 area gives k = 0.25 and fills u to
    // 1 but v only to 0.5. If all points coincide, k is 1, which avoids a division by zero.
    float k = extent > MINFLOAT ? 1.0f / extent : 1.0f;
    for (tPOINT2D& q : uv) q = {(q.x - minX) * k, (q.y - minY) * k};

    const int n = static_cast<int>(chosen.size());
    tObject mapper(UV_MAPPER_NAME, 3 * n, n);
    double materials = 0;
    for (int i = 0; i < n; ++i) materials += objects[chosen[i].object].faces.items[chosen[i].face].materialIndex;
    int material = static_cast<int>(std::lround(materials / n));
    for (int i = 0; i < n; ++i) {
        tObject& src = objects[chosen[i].object];
        tFace& sface = src.faces.items[chosen[i].face];
        tFace& mface = mapper.faces.items[i];
        // Mapper faces share no vertices: face i owns 3i to 3i+2, in the order in which uv was
        // filled. UpdateMapping depends on this layout.
        mface.MakeFace(3 * i, 3 * i + 1, 3 * i + 2);
        mface.materialIndex = material;
        for (int c = 0; c < 3; ++c) {
            const tPOINT2D& q = uv[3 * i + c];
            sface.u[c] = mface.u[c] = q.x;
            sface.v[c] = mface.v[c] = q.y;
            tNormalVertex& v = mapper.vertices.items[3 * i + c];
            v.MakeVertex({q.x, q.y, 0.0f}, {0.0f, 0.0f, -1.0f});
            // The two flags lead from the mapper vertex back to its source object and face;
            // UpdateMapping reads them in the same order.
            v.SetMiscFlag(0, static_cast<DWORD>(chosen[i].object));
            v.SetMiscFlag(1, static_cast<DWORD>(chosen[i].face));
        }
        src.requireFlags |= RQ_UPDATE;
    }
    SetMatrixPosition(mapper.matrix, {0.5f, 0.5f, 0.0f});
    mapper.UpdateBox();
    AddObjectMove(std::move(mapper));
    return n;
}

// Carries edits of the mapper back: each mapper vertex's x and y become u and v of the source
// corner it stands for. Vertices whose stored object or face index is out of range are passed
// over, as are those that name the mapper itself.
void tObjectSet::UpdateMapping(int i) {
    if (i < 0 || i >= count || !objects[i].IsMapperObject()) return;
    const tObject& mapper = objects[i];
    for (int f = 0; f < mapper.faces.count; ++f) {
        const tFace& mface = mapper.faces.items[f];
        for (int c = 0; c < 3; ++c) {
            int vi = mface.vertexIndex[c];
            if (!mapper.vertices.Valid(vi)) continue;
            const tNormalVertex& v = mapper.vertices.items[vi];
            DWORD so = v.GetMiscFlag(0), sf = v.GetMiscFlag(1);
            if (so >= static_cast<DWORD>(count) || static_cast<int>(so) == i) continue;
            tObject& src = objects[so];
            if (sf >= static_cast<DWORD>(src.faces.count)) continue;
            // Taken from the vertex and not from c, so the right corner is written even if the
            // mapper face lists its vertices in another order: vertex 7 is corner 1 of chosen face
            // 2.
            int corner = vi % 3;  // vertex 3k+c stands for corner c of its source face
            src.faces.items[sf].u[corner] = v.position.x;
            src.faces.items[sf].v[corner] = v.position.y;
            src.requireFlags |= RQ_UPDATE;
        }
    }
}
