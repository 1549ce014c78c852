/*
 * Converts between a scene object and the records of a .dof file. On export, faces are grouped by
 * a key made of their material and its variant; each group becomes one material and one block,
 * with equal corners welded into shared vertices. On import, the materials are found or created
 * first, then the blocks are laid one after another into a single object. Corner order, the v
 * coordinate and the material's variant flag are turned one way by BuildBlock and ExportMaterial
 * and back by AddDofObject, so the two directions must be changed together.
 */
#include "racersim/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <span>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"
#include "filtercommon/weldlist.h"

using filterkit::LowerCase;

namespace racersim {
namespace {

constexpr DWORD FACE_SIDE_FLAG = 0x20;  // tFace.renderFlags
// Used for both the search and the creation in ImportMaterial; the two must agree for an earlier
// import's material to be found again.
constexpr const char* kReflection = "chrome.bmp";
constexpr float kAmbientShare = 0.075f;

// Null stands for a missing record, no texture and an empty name alike, so callers need only one
// test.
const char* PrimaryTexture(const CDirect3D& engine, int material) {
    const tMaterialRecord* r = engine.materials.Get(material);
    if (!r) return nullptr;
    const char* name = EngineTextureName(engine, r->textureIndex[0]);
    return name && *name ? name : nullptr;
}

// The record of one key's material.
dof::Material ExportMaterial(const CDirect3D& engine, int key) {
    dof::Material m;
    // The key is undone here: key 7 is material 3 with flag 1, key 6 the same material with flag
    // 0.
    const tMaterialRecord* r = engine.materials.Get(key / 2);
    if (!r) return m;
    // The length is bounded because the name may fill its array without a terminator.
    const std::string name(r->name, strnlen(r->name, sizeof r->name));
    // Only the first mark splits: "paint::gloss" gives "paint" and "gloss", "a::b::c" gives "a"
    // and "b::c". MaterialName joins the two parts again.
    const size_t mark = name.find("::");
    m.name = mark == std::string::npos ? name : name.substr(0, mark);
    if (mark != std::string::npos) m.klass = name.substr(mark + 2);
    const D3DCOLORVALUE& c = r->material.ambient;
    // A zero power would divide by zero: the emission then takes the colour.
    const float power = r->material.power != 0.0f ? r->material.power : 1.0f;
    // Runs against the engine's value: a shine of 0.25 gives 96 and 1 gives 0. Above 1 the result
    // is negative and is stored as 0 below.
    const float shininess = (1.0f - r->shine) * 128.0f;
    // The order is fixed: ImportMaterial reads the colour from entries 0 to 2, the alpha from 3
    // and the specular from 16.
    m.colours = {kAmbientShare * c.r,
                 kAmbientShare * c.g,
                 kAmbientShare * c.b,
                 c.a,
                 c.r,
                 c.g,
                 c.b,
                 c.a,
                 1,
                 1,
                 1,
                 1,
                 c.r / power,
                 c.g / power,
                 c.b / power,
                 c.a,
                 shininess < 0 ? 0 : shininess};
    m.alphaKind = r->alpha.kind;
    m.flags = uint32_t(key & 1);
    if (const char* texture = PrimaryTexture(engine, key / 2)) m.texture = texture;
    return m;
}

// The block of the faces `faces` (face numbers in face order).
bool BuildBlock(const tObject& object, std::span<const int> faces, CVertexWeldList& weld, CVertexUvCache& cache,
                dof::Block& b, std::string& error) {
    const tNormalVertex* vertices = object.vertices.items;
    b.triangles.reserve(faces.size());
    // A first guess at the room: corners with different texture coordinates can split one scene
    // vertex into several.
    weld.Reserve(int(std::min<size_t>(3 * faces.size(), size_t(object.vertices.count))));
    // Entries from the previous block would point into a list that has since been cleared.
    cache.Reset(object.vertices.count);
    for (int f : faces) {
        const tFace& face = object.faces.items[f];
        std::array<int, 3> corner{};
        for (int c = 0; c < 3; ++c) {
            const tNormalVertex& v = vertices[face.vertexIndex[c]];
            const float uv[2] = {face.u[c], 1.0f - face.v[c]};
            // Corners whose position, normal and texture coordinates agree get the same index; a
            // difference in one of them makes a new vertex.
            const int i = cache.Weld(weld, face.vertexIndex[c], v.position.x, v.position.y, v.position.z, v.normal.x,
                                     v.normal.y, v.normal.z, uv[0], uv[1]);
            // Indices count from 0, so refusing this one keeps the block within the count that the
            // writer's Check accepts, and the casts to 16 bits below keep their value.
            if (size_t(i) >= dof::kMaxBlockVertices) {
                error = "a material holds more than 65535 vertices";
                return false;
            }
            corner[size_t(c)] = i;
        }
        // The first two corners change places, which turns the face's winding: 4, 5, 6 is stored
        // as 5, 4, 6.
        b.triangles.push_back({uint16_t(corner[1]), uint16_t(corner[0]), uint16_t(corner[2])});
    }
    b.positions.reserve(size_t(weld.Count()));
    b.normals.reserve(size_t(weld.Count()));
    b.uvs.reserve(size_t(weld.Count()));
    for (int i = 0; i < weld.Count(); ++i) {
        // The eight values lie in the order they were given to Weld: position, normal, u, v.
        const float* k = weld.Key(i).value;
        b.positions.push_back({k[0], k[1], k[2]});
        b.normals.push_back({k[3], k[4], k[5]});
        b.uvs.push_back({k[6], k[7]});
    }
    // The next block must number its vertices from 0 again.
    weld.Clear();
    return true;
}

std::string MaterialName(const dof::Material& m, int engineCount) {
    if (!m.name.empty() || !m.klass.empty()) return m.name + "::" + m.klass;
    // Reached only when both parts are empty; the number is the engine's material count before
    // this one is created.
    return "Material#" + std::to_string(engineCount);
}

// Returns the engine's index for the material. An untextured one is created anew each time; only
// textured ones are searched for.
int ImportMaterial(const dof::Material& m, CDirect3D& engine) {
    const DWORD alphaKind = m.alphaKind == 1 ? 1 : 0;
    const char* texture = m.texture.empty() ? nullptr : m.texture.c_str();
    const std::string name = MaterialName(m, engine.materials.count());
    // The file's alpha is turned round: a stored 1 becomes 0.
    float r = m.colours[0], g = m.colours[1], b = m.colours[2], alpha = 1.0f - m.colours[3];
    if (texture) {
        const int found = engine.FindMaterial(FM_TEXTURES | FM_OPERATIONS, texture, nullptr, kReflection, nullptr,
                                              0xFFFFFFFF, nullptr, 4, 1, 7, 1, alphaKind);
        // The material found is used as it is; the file's colours and name do not reach it.
        if (found >= 0) return found;
        // A textured material is created white with alpha 1, so the file's first colour counts
        // only without a texture.
        r = g = b = alpha = 1.0f;
    }
    return engine.CreateMaterial({.r = r,
                                  .g = g,
                                  .b = b,
                                  .alpha = alpha,
                                  .specular = m.colours[16],
                                  .power = 80,
                                  .primary = texture,
                                  .reflection = kReflection,
                                  .name = name.c_str(),
                                  .flags = 3,
                                  .alphaKind = alphaKind,
                                  .alphaFunc = D3DCMP_GREATEREQUAL});
}

}  // namespace

// BuildDofFile works out the same key inline with the texture lookup cached; the two must stay in
// step. Textured material 3 gives 7, or 6 for a face with the flag; untextured it gives 6 either
// way.
int DofMaterialKey(const tFace& face, const CDirect3D& engine) {
    const bool textured = PrimaryTexture(engine, face.materialIndex) != nullptr;
    return 2 * face.materialIndex + (textured && !(face.renderFlags & FACE_SIDE_FLAG) ? 1 : 0);
}

// Numbers the keys, sorts the faces by number, then builds one block per number. On failure `file`
// may already hold some materials and blocks, so it must not be used.
bool BuildDofFile(const tObject& object, const CDirect3D& engine, dof::File& file, std::string& error) {
    file = {};
    // A file without a block is one the import refuses.
    error = filterkit::UnwritableMeshReason(object);
    if (!error.empty()) return false;
    const int materials = engine.materials.count();
    // Keys run from 0 to twice the material count less 1; -1 marks a key no face has used yet.
    std::vector<int> keyNumber(size_t(std::max(materials, 0)) * 2, -1);
    std::vector<int> keyOf;  // the key of each number
    // Whether each material has a primary texture (-1: not looked up yet),
    // as DofMaterialKey finds it, looked up once a material.
    std::vector<signed char> textured(size_t(std::max(materials, 0)), -1);
    // Each face's number, then the faces of each number in face order, in
    // one list (number n's at [begin[n], begin[n + 1])).
    const int faceCount = std::max(object.faces.count, 0);
    std::vector<int> numberOf(static_cast<size_t>(faceCount));
    std::vector<int> begin(1, 0);
    for (int f = 0; f < faceCount; ++f) {
        const tFace& face = object.faces.items[f];
        // BuildBlock indexes the vertices without a test of its own, so each face must pass here
        // first.
        if (!filterkit::CornersInside(object, face)) {
            error = "a face uses a vertex outside the object";
            return false;
        }
        // Must come before the lookups below, which use the material as an index.
        if (face.materialIndex < 0 || face.materialIndex >= materials) {
            error = "a face uses a material outside the scene";
            return false;
        }
        signed char& hasTexture = textured[size_t(face.materialIndex)];
        if (hasTexture < 0) hasTexture = PrimaryTexture(engine, face.materialIndex) != nullptr ? 1 : 0;
        const int key = 2 * face.materialIndex + (hasTexture && !(face.renderFlags & FACE_SIDE_FLAG) ? 1 : 0);
        // Numbers follow first use, so the file's materials stand in the order in which the faces
        // first need them.
        if (keyNumber[size_t(key)] < 0) {
            keyNumber[size_t(key)] = int(keyOf.size());
            keyOf.push_back(key);
            begin.push_back(0);
        }
        const int number = keyNumber[size_t(key)];
        numberOf[size_t(f)] = number;
        // Counted one place further on, so that the running sum below turns counts into starts.
        // Faces numbered 0, 1, 0 give {0, 2, 1}, then {0, 2, 3}.
        ++begin[size_t(number) + 1];
    }
    for (size_t n = 0; n < keyOf.size(); ++n) begin[n + 1] += begin[n];
    std::vector<int> listed(static_cast<size_t>(faceCount));
    {
        // A copy that moves on as places are filled, since the starts are needed again for the
        // spans. With the faces 0, 1, 0 the list becomes {0, 2, 1}.
        std::vector<int> at(begin.begin(), begin.end() - 1);
        for (int f = 0; f < faceCount; ++f) listed[size_t(at[size_t(numberOf[size_t(f)])]++)] = f;
    }
    CVertexWeldList weld;
    CVertexUvCache cache;
    for (size_t n = 0; n < keyOf.size(); ++n) {
        file.materials.push_back(ExportMaterial(engine, keyOf[n]));
        dof::Block b;
        // One material and one block are added in each round, so the block's number is also its
        // material's.
        b.material = uint32_t(n);
        const std::span<const int> faces(listed.data() + begin[n], size_t(begin[n + 1] - begin[n]));
        if (!BuildBlock(object, faces, weld, cache, b, error)) return false;
        file.blocks.push_back(std::move(b));
    }
    return true;
}

// Indexes vertices and materials without tests: it relies on the reader having left out blocks
// that point outside their tables.
void AddDofObject(const dof::File& file, const std::string& name, tObjectSet& objects, CDirect3D& engine) {
    std::vector<int> materials;
    for (const dof::Material& m : file.materials) materials.push_back(ImportMaterial(m, engine));
    // The object takes its sizes when it is made, so the totals over all blocks come first.
    size_t vertexCount = 0, faceCount = 0;
    for (const dof::Block& b : file.blocks) {
        vertexCount += b.positions.size();
        faceCount += b.triangles.size();
    }
    auto object = std::make_unique<tObject>(name.c_str(), int(vertexCount), int(faceCount));
    int v0 = 0, f = 0;
    for (const dof::Block& b : file.blocks) {
        // The reverse of the key's low bit: a material stored with flag 1 gives faces without the
        // render flag, other values give faces with it.
        const bool side = file.materials[b.material].flags != 1;
        for (size_t i = 0; i < b.positions.size(); ++i) {
            tNormalVertex& v = object->vertices.items[v0 + int(i)];
            v.position = {b.positions[i][0], b.positions[i][1], b.positions[i][2]};
            // Normals and texture coordinates may be empty, as the reader drops arrays of the
            // wrong length; the object's own values then stay.
            if (!b.normals.empty()) v.normal = {b.normals[i][0], b.normals[i][1], b.normals[i][2]};
        }
        for (const auto& t : b.triangles) {
            tFace& face = object->faces.items[f++];
            // The same exchange as on export, which restores the original order: 5, 4, 6 becomes
            // 4, 5, 6 again.
            const uint16_t corners[3] = {t[1], t[0], t[2]};
            for (int c = 0; c < 3; ++c) {
                // Block indices start at 0, object indices do not: after a first block of 4
                // vertices, corner 2 of the second is vertex 6.
                face.vertexIndex[c] = v0 + corners[c];
                if (!b.uvs.empty()) {
                    face.u[c] = b.uvs[corners[c]][0];
                    face.v[c] = 1.0f - b.uvs[corners[c]][1];
                }
            }
            face.materialIndex = materials[b.material];
            if (side) face.renderFlags = FACE_SIDE_FLAG;
        }
        v0 += int(b.positions.size());
    }
    object->UnSelect();
    // Ownership of the object passes on here, so it must be complete by now.
    HandOverObject(&objects, std::move(object));
}

std::string ImportedObjectName(const std::string& path) { return LowerCase(std::string(GetFileNamePart(path))); }

}  // namespace racersim
