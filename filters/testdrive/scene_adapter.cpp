#include "testdrive/scene_adapter.h"

#include <cmath>
#include <memory>
#include <new>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/weldlist.h"

namespace testdrive {

namespace {

// The welded corners of the object's faces; false with `error` at a face
// corner outside the object or a corner past 65536.  `finite` says whether
// every number of the object was finite, checked as the corners are read.
bool WeldCorners(const tObject& object, td6::Model& model, bool& finite, std::string& error) {
    finite = filterkit::VerticesFinite(object);
    CVertexWeldList list;
    list.Reserve(object.vertices.count);  // as many as the object's, where each has one UV
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    model.triangles.resize(size_t(object.faces.count));
    for (int f = 0; f < object.faces.count; ++f) {
        const tFace& face = object.faces.items[f];
        std::array<uint16_t, 3>& corners = model.triangles[size_t(f)];
        for (int c = 0; c < 3; ++c) {
            const int index = face.vertexIndex[c];
            if (index < 0 || index >= object.vertices.count) {
                error = "a face uses a vertex outside the object";
                return false;
            }
            const float u = face.u[c], v = 1.0f - face.v[c];
            finite = finite && std::isfinite(face.u[c]) && std::isfinite(face.v[c]);
            // A corner like its vertex's last one has that one's index,
            // which was no more than 0xFFFF.
            int i = cache.Known(index, u, v);
            if (i < 0) {
                const tNormalVertex& p = object.vertices.items[index];
                i = cache.Weld(list, index, p.position.x * td6::kScale, p.position.y * td6::kScale,
                               p.position.z * td6::kScale, p.normal.x, p.normal.y, p.normal.z, u, v);
                if (i > 0xFFFF) {
                    error = "the object has more than 65536 different corners";
                    return false;
                }
            }
            corners[size_t(c)] = uint16_t(i);
        }
    }
    model.vertices.resize(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        for (int k = 0; k < 8; ++k) model.vertices[size_t(i)][size_t(k)] = list.Key(i).value[k];
    return true;
}

}  // namespace

bool BuildModel(const tObject& object, td6::Model& model, std::string& error) {
    model = {};
    // A file without a triangle is one the import refuses.
    if (object.faces.count <= 0) {
        error = filterkit::UnwritableMeshReason(object);
        return false;
    }
    // A number that is not finite is named ahead of any other fault.
    error.clear();
    bool finite = true;
    const bool welded = WeldCorners(object, model, finite, error);
    if (welded && finite) return true;
    if (!filterkit::AllFinite(object)) {
        error = filterkit::NotFiniteReason(object);
        return false;
    }
    return welded;
}

void AddModel(const td6::Model& model, const std::string& name, tObjectSet& objects, CDirect3D& engine) {
    const int material = engine.CreateMaterial({.specular = 1,
                                                .power = 80,
                                                .primary = "carbody.tga",
                                                .reflection = "chrome.bmp",
                                                .name = name.c_str(),
                                                .flags = 3,
                                                .alphaKind = 1,
                                                .alphaFunc = D3DCMP_NEVER});
    auto object = std::make_unique<tObject>(name.c_str());
    // Each element is written once, whole: a default one with what the file gives it.
    InitForOverwrite(object->vertices, int(model.vertices.size()));
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const td6::Vertex& r = model.vertices[i];
        tNormalVertex& v = *new (&object->vertices.items[i]) tNormalVertex;
        v.position = {r[0] / td6::kScale, r[1] / td6::kScale, r[2] / td6::kScale};
        v.normal = {r[3], r[4], r[5]};
    }
    InitForOverwrite(object->faces, int(model.triangles.size()));
    for (size_t f = 0; f < model.triangles.size(); ++f) {
        tFace& face = *new (&object->faces.items[f]) tFace;
        for (int c = 0; c < 3; ++c) {
            const uint16_t i = model.triangles[f][size_t(c)];
            face.vertexIndex[c] = i;
            face.u[c] = model.vertices[i][6];
            face.v[c] = 1.0f - model.vertices[i][7];
        }
        face.materialIndex = material;
    }
    HandOverObject(&objects, std::move(object));
}

std::string ImportedObjectName(const std::string& path) {
    const std::string file(GetFileNamePart(path));
    return file.substr(0, file.find('.'));
}

}  // namespace testdrive
