#include "testdrive/scene_adapter.h"

#include <memory>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/weldlist.h"

namespace testdrive {

bool BuildModel(const tObject& object, td6::Model& model, std::string& error) {
    model = {};
    // A file without a triangle is one the import refuses.
    error = filterkit::UnwritableMeshReason(object);
    if (!error.empty()) return false;
    CVertexWeldList list;
    list.Reserve(object.vertices.count);  // as many as the object's, where each has one UV
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    model.triangles.reserve(size_t(object.faces.count));
    for (int f = 0; f < object.faces.count; ++f) {
        const tFace& face = object.faces.items[f];
        std::array<uint16_t, 3> corners{};
        for (int c = 0; c < 3; ++c) {
            const int index = face.vertexIndex[c];
            if (index < 0 || index >= object.vertices.count) {
                error = "a face uses a vertex outside the object";
                return false;
            }
            const tNormalVertex& v = object.vertices.items[index];
            const float r[8] = {v.position.x * td6::kScale,
                                v.position.y * td6::kScale,
                                v.position.z * td6::kScale,
                                v.normal.x,
                                v.normal.y,
                                v.normal.z,
                                face.u[c],
                                1.0f - face.v[c]};
            const int i = cache.Weld(list, index, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
            if (i > 0xFFFF) {
                error = "the object has more than 65536 different corners";
                return false;
            }
            corners[size_t(c)] = uint16_t(i);
        }
        model.triangles.push_back(corners);
    }
    model.vertices.resize(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        for (int k = 0; k < 8; ++k) model.vertices[size_t(i)][size_t(k)] = list.Key(i).value[k];
    return true;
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
    auto object = std::make_unique<tObject>(name.c_str(), int(model.vertices.size()), int(model.triangles.size()));
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const td6::Vertex& r = model.vertices[i];
        tNormalVertex& v = object->vertices.items[i];
        v.position = {r[0] / td6::kScale, r[1] / td6::kScale, r[2] / td6::kScale};
        v.normal = {r[3], r[4], r[5]};
    }
    for (size_t f = 0; f < model.triangles.size(); ++f) {
        tFace& face = object->faces.items[f];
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
