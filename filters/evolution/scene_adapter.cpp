/*
 * Converts between scene objects and .smf records. On import, CreateObjectMaterial makes a
 * material and BuildSceneObject puts its index on each face. On export, BuildModel walks the set
 * and BuildFileObject picks one material per object, derives the material line and texture names,
 * and welds face corners into vertex lines. A round trip is not exact: an object's materials
 * shrink to one, and the file's specular value is not used on import, where 1.0 is set.
 */
#include "evolution/scene_adapter.h"

#include <algorithm>
#include <cmath>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/handover.h"
#include "filtercommon/weldlist.h"

namespace evolution {
namespace {

constexpr const char* kReflection = "chrome.bmp";
constexpr float kThird = 0.33333334f;
// The texture base fits the token with ".RAW", and the EVO2 line with
// ".TIF" and its two quotes.
constexpr size_t kEvo1Base = smf::kTokenField - 4;
constexpr size_t kEvo2Base = smf::kTokenField - 6;

float Mean(const D3DCOLORVALUE& c) { return (c.r + c.g + c.b) * kThird; }

// The material the file gives the object, -1 when the engine has none.
int ObjectMaterial(const tObject& object, const CDirect3D& engine) {
    const int count = engine.materials.count();
    if (count == 0) return -1;
    // Material 0 stands in for an object without faces, which also keeps the division below from
    // dividing by zero.
    if (object.faces.count == 0) return 0;
    double sum = 0;
    for (int k = 0; k < object.faces.count; ++k) sum += object.faces.items[k].materialIndex;
    // Faces with materials 0, 0 and 1 have a mean of 0.33 and give material 1. The result may be a
    // material no face uses: 0 and 2 also give 1. The clamp catches face indices outside the
    // engine's list, so -1 on every face gives 0.
    const double mean = std::ceil(sum / object.faces.count);
    return int(std::clamp(mean, 0.0, double(count - 1)));
}

// The material line of the object with `record` as its material (none:
// white, no texture).
smf::Material FileMaterial(const tObject& object, const tMaterialRecord* record, const CDirect3D& engine) {
    smf::Material m;
    if (record) {
        m.diffuse = Mean(record->material.diffuse);
        m.specular = Mean(record->material.specular);
        // The inverse of the factor 100 in CreateObjectMaterial: a power of 20 is written as 0.2
        // and comes back as 20.
        m.power = record->material.power * 0.01f;
    }
    // Objects without faces count as opaque and single-sided.
    const uint32_t faces = uint32_t(object.faces.count);
    uint32_t alpha = 0, solid = 0;
    for (int k = 0; k < object.faces.count; ++k) {
        const tFace& face = object.faces.items[k];
        // Each face is judged by its own material, not by the averaged one the object is written
        // with.
        const tMaterialRecord* own = engine.materials.Get(face.materialIndex);
        if (own && own->alpha.kind == 1) ++alpha;
        if (!(face.renderFlags & kDoubleSidedFlag)) ++solid;
    }
    // Integer division, so the flag is 1 only when every face counts: 4 of 4 give 1, 3 of 4 give
    // 0. One double-sided face therefore makes the whole object double-sided in the file.
    m.alphaFlag = faces ? alpha / faces : 0;
    m.solidFlag = faces ? solid / faces : 1;
    return m;
}

}  // namespace

TextureFields TextureFieldsFor(const char* textureName, smf::Dialect dialect) {
    std::string base(GetFileNamePart(textureName ? textureName : ""));
    // Only the last extension goes: "a.b.tga" becomes "a.b". A name such as ".tga" leaves nothing
    // and gets the same names as no texture.
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    if (dialect == smf::kEvo1) {
        if (base.empty()) return {"NULL.RAW", {}};
        // The base is cut before the extension is added, so a long name loses its own end and not
        // ".RAW".
        return {smf::Token(base, kEvo1Base) + ".RAW", {}};
    }
    if (base.empty()) return {"NULL", "\"null.tif\""};
    // Token and line are built from the same cut base, so both name the same texture.
    base = smf::Token(base, kEvo2Base);
    return {base, "\"" + base + ".TIF\""};
}

int CreateObjectMaterial(CDirect3D& engine, const smf::Material& m, const std::string& primary,
                         const std::string& reference) {
    const std::string name = "Textured Material: " + reference;
    // The pointers lead into strings that live until the call returns. Any alpha flag but 0 gives
    // alpha kind 1, the kind FileMaterial looks for on export.
    return engine.CreateMaterial({.r = m.diffuse,
                                  .g = m.diffuse,
                                  .b = m.diffuse,
                                  .specular = 1.0f,
                                  .power = m.power * 100.0f,
                                  .primary = primary.empty() ? nullptr : primary.c_str(),
                                  .reflection = kReflection,
                                  .name = name.c_str(),
                                  .flags = 3,
                                  .alphaKind = m.alphaFlag ? 1u : 0u,
                                  .alphaRef = 0});
}

std::unique_ptr<tObject> BuildSceneObject(const smf::Object& file, int material) {
    auto object = std::make_unique<tObject>(file.name.c_str(), int(file.vertices.size()), int(file.faces.size()));
    for (size_t i = 0; i < file.vertices.size(); ++i) {
        const smf::Vertex& v = file.vertices[i];
        // A file x of 3.3 becomes about -1. The normal is mirrored with the position but not
        // scaled, so its length stays.
        object->vertices.items[i].MakeVertex({-v[0] * kToScene, v[1] * kToScene, v[2] * kToScene}, {-v[3], v[4], v[5]});
    }
    const DWORD flags = file.material.solidFlag == 0 ? kDoubleSidedFlag : 0;
    for (size_t k = 0; k < file.faces.size(); ++k) {
        const smf::Face& f = file.faces[k];
        tFace& face = object->faces.items[k];
        face.MakeFace(int(f[0]), int(f[1]), int(f[2]));
        for (int c = 0; c < 3; ++c) {
            // The indices are used unchecked here: they must lie inside file.vertices, which
            // smf::ReadModel has made sure of for a file it accepted.
            face.u[c] = file.vertices[f[size_t(c)]][6];
            face.v[c] = file.vertices[f[size_t(c)]][7];
        }
        face.materialIndex = material;
        face.renderFlags = flags;
    }
    return object;
}

bool BuildFileObject(const tObject& object, int index, const CDirect3D& engine, smf::Dialect dialect, smf::Object& file,
                     std::string& error) {
    file = {};
    file.name = smf::Token(object.name);
    // The index counts from 0, so an unnamed first object becomes "Object0".
    if (file.name.empty()) file.name = "Object" + std::to_string(index);
    // With no material in the engine the index is -1; a null record then gives the default
    // material line and the names for no texture.
    const tMaterialRecord* record = engine.materials.Get(ObjectMaterial(object, engine));
    file.material = FileMaterial(object, record, engine);
    const TextureFields texture =
        TextureFieldsFor(record ? EngineTextureName(engine, record->textureIndex[0]) : nullptr, dialect);
    file.material.texture = texture.token;
    file.textureLine = texture.line;
    CVertexWeldList weld;
    weld.Reserve(object.vertices.count);  // as many as the object's, where each has one UV
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    file.faces.resize(size_t(object.faces.count));
    for (int k = 0; k < object.faces.count; ++k) {
        const tFace& face = object.faces.items[k];
        // Must come before the corners are read, since each index goes straight into the object's
        // vertices.
        if (!filterkit::CornersInside(object, face)) {
            error = "object \"" + file.name + "\": a face uses a vertex outside the object";
            return false;
        }
        for (int c = 0; c < 3; ++c) {
            const int i = face.vertexIndex[c];
            const tNormalVertex& v = object.vertices.items[i];
            // The order is that of a vertex line: position, normal, u, v. BuildSceneObject reads
            // the same places back, with u at 6 and v at 7.
            const float key[8] = {-kToFile * v.position.x,
                                  kToFile * v.position.y,
                                  kToFile * v.position.z,
                                  -v.normal.x,
                                  v.normal.y,
                                  v.normal.z,
                                  face.u[c],
                                  face.v[c]};
            // Gives the number of the vertex line the corner uses. Two faces that share a vertex
            // with equal u, v share a line; if their u differs, the vertex gets two lines.
            // Vertices no face uses never reach the weld and are not written.
            const int at = cache.Weld(weld, i, key[0], key[1], key[2], key[3], key[4], key[5], key[6], key[7]);
            file.faces[size_t(k)][size_t(c)] = uint32_t(at);
        }
    }
    // Lines are copied in weld order, so the indices already stored in the faces fit them. Their
    // number is known only once every face has been welded.
    file.vertices.resize(size_t(weld.Count()));
    for (int i = 0; i < weld.Count(); ++i)
        std::copy(std::begin(weld.Key(i).value), std::end(weld.Key(i).value), file.vertices[size_t(i)].begin());
    return true;
}

bool BuildModel(const tObjectSet& objects, const CDirect3D& engine, smf::Dialect dialect, smf::Model& model,
                std::string& error) {
    // On failure the model keeps the objects built so far, so it may be used only after true.
    model = {};
    model.objects.resize(size_t(objects.count));
    for (int i = 0; i < objects.count; ++i)
        if (!BuildFileObject(objects.objects[i], i, engine, dialect, model.objects[size_t(i)], error)) return false;
    return true;
}

}  // namespace evolution
