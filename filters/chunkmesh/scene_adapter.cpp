#include "chunkmesh/scene_adapter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "chunkmesh/chunk3ds_writer.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/weldlist.h"

namespace chunkmesh {
namespace {

using namespace chunk3ds;
using filterkit::ListAllocator;

constexpr const char* kUnnamedBase = "UnNamed#";
constexpr const char* kMaterialPrefix = "Material#";

// ---- import ----

// A mesh becomes an object when it has a vertex and a face.
bool Importable(const Mesh& mesh) { return !mesh.vertices.empty() && !mesh.faces.empty(); }

int CreateEngineMaterial(CDirect3D& engine, const Material& m) {
    auto channel = [](uint8_t ambient, uint8_t diffuse) { return float(int(ambient) + int(diffuse)) / 512.0f; };
    auto map = [](const std::string& name) { return name.empty() ? nullptr : name.c_str(); };
    return engine.CreateMaterial({.r = channel(m.ambient.r, m.diffuse.r),
                                  .g = channel(m.ambient.g, m.diffuse.g),
                                  .b = channel(m.ambient.b, m.diffuse.b),
                                  .alpha = 1.0f - m.transparency * 0.01f,
                                  .specular = m.shinStrength * 0.01f,
                                  .power = m.shininess,
                                  .primary = map(m.textureMap),
                                  .bump = map(m.bumpMap),
                                  .reflection = map(m.reflectionMap),
                                  .name = m.name.c_str(),
                                  .flags = 0,
                                  .alphaKind = 1});
}

// The engine index of the first material of this import read before the
// mesh whose name is `name`; 0 when none.
int GroupMaterial(const File& file, const std::vector<int>& engineIndex, const Mesh& mesh, const std::string& name) {
    const size_t known = std::min(mesh.materialsBefore, file.materials.size());
    for (size_t i = 0; i < known; ++i)
        if (file.materials[i].name == name) return engineIndex[i];
    return 0;
}

std::unique_ptr<tObject> BuildObject(const File& file, const std::vector<int>& engineIndex, const Mesh& mesh,
                                     const tObjectSet& objects) {
    std::unique_ptr<tObject> object;
    if (mesh.name.empty()) {
        char* name = objects.GetSequentalName(kUnnamedBase);
        object = std::make_unique<tObject>(name ? name : kUnnamedBase);
        std::free(name);
    } else {
        object = std::make_unique<tObject>(mesh.name.c_str());
    }
    const int n = int(mesh.vertices.size()), f = int(mesh.faces.size());
    // Each element is written once, whole: a default one with what the file gives it.
    InitForOverwrite(object->vertices, n);
    for (int i = 0; i < n; ++i) {
        const Vec3& v = mesh.vertices[size_t(i)];
        (new (&object->vertices.items[i]) tNormalVertex)->MakeVertex(tPOINT{v.x, v.z, -v.y}, tPOINT{0, 0, 0});
    }
    SetMatrixPosition(object->matrix, object->GetCenterPoint());

    const bool smoothing = mesh.smoothing.size() == size_t(f), uvs = mesh.uvs.size() == size_t(n);
    InitForOverwrite(object->faces, f);
    for (int i = 0; i < f; ++i) {
        const Face& src = mesh.faces[size_t(i)];
        tFace& face = *new (&object->faces.items[i]) tFace;
        // The corners in the opposite order (what Reorient makes of a, b, c).
        face.MakeFace(src.a, src.c, src.b);
        if (smoothing) face.SetMiscFlag(0, mesh.smoothing[size_t(i)]);
        if (uvs)
            for (int c = 0; c < 3; ++c) {
                const Vec2& uv = mesh.uvs[size_t(face.vertexIndex[c])];
                face.u[c] = uv.u;
                face.v[c] = 1.0f - uv.v;
            }
    }
    // The material of each face: of the last group naming it, else 0 (a
    // new face's own).
    for (const MaterialGroup& group : mesh.groups) {
        const int material = GroupMaterial(file, engineIndex, mesh, group.name);
        for (uint16_t face : group.faces)
            if (face < f) object->faces.items[face].materialIndex = material;
    }
    CalculateImportedNormals(*object);
    return object;
}

// ---- export ----

uint8_t ColourByte(float f) {
    if (!(f > 0)) return 0;
    if (f >= 1) return 255;
    return static_cast<uint8_t>(f * 255.0f);
}

Rgb ColourOf(const D3DCOLORVALUE& c) { return Rgb{ColourByte(c.r), ColourByte(c.g), ColourByte(c.b)}; }

std::string MaterialName(int index) { return kMaterialPrefix + std::to_string(index); }

std::string ExportTextureName(const CDirect3D& engine, int index, std::vector<std::string>& warnings) {
    const char* name = EngineTextureName(engine, index);
    if (!name || !*name) return {};
    const std::string full = name, cut = ShortTextureName(full);
    // The folder is not written (the import finds the name through the
    // texture paths): only a cut file name is listed.
    if (cut != TextureFileName(full)) warnings.push_back("Texture name " + full + " was truncatinated to " + cut);
    return cut;
}

void BuildMaterials(const CDirect3D& engine, File& file, std::vector<std::string>& warnings) {
    const tMaterials& list = engine.materials;
    for (int i = 0; i < list.count(); ++i) {
        const tMaterialRecord& r = list.records[size_t(i)];
        Material m;
        m.name = MaterialName(i);
        m.ambient = ColourOf(r.material.ambient);
        m.diffuse = ColourOf(r.material.diffuse);
        m.specular = ColourOf(r.material.specular);
        m.shininess = 100;
        m.shinStrength = 100;
        m.transparency = std::trunc((1.0f - r.material.ambient.a) * 100.0f);
        m.reflectBlur = r.textureIndex[TS_REFLECTION] == NO_TEXTURE ? 0.0f : 50.0f;
        if (r.textureIndex[TS_PRIMARY] >= 0)
            m.textureMap = ExportTextureName(engine, r.textureIndex[TS_PRIMARY], warnings);
        if (r.textureIndex[TS_REFLECTION] >= 0)
            m.reflectionMap = ExportTextureName(engine, r.textureIndex[TS_REFLECTION], warnings);
        file.materials.push_back(std::move(m));
    }
}

// Per scene vertex the file vertex its last corner looked up went to, with
// that corner's texture coordinate: a later corner of the vertex with an
// equal one has an equal key, so it goes there too, as the weld list would
// find (a key with a NaN, which matches nothing, is not kept).
struct Seen {
    int index = -1;
    Vec2 uv;
};

// Room kept over the meshes of one export; the meshes' lists come from one
// arena (huge pages, given back with the file).
struct MeshRoom {
    std::shared_ptr<filterkit::ListArena> arena = std::make_shared<filterkit::ListArena>();
    CVertexWeldList weld;
    std::vector<Seen> seen;
    std::vector<int> materialOf;  // of each face
    std::vector<int> groupOf;     // each face's group
    bool finite = true;           // every number of the meshes built so far
};

bool BuildMesh(const tObject& object, Mesh& mesh, MeshRoom& room, std::vector<std::string>& warnings,
               std::string& error) {
    const std::string full = object.name;
    mesh.name = full.substr(0, OBJECT_NAME_CHARS);
    if (mesh.name != full) warnings.push_back("Object name " + full + " was truncatinated to " + mesh.name);

    const int f = object.faces.count;
    room.finite = room.finite && filterkit::VerticesFinite(object);
    // A file vertex is a position and a texture coordinate, compared
    // exactly (as floats: 0 and -0 are the same value, NaN matches nothing);
    // the list keeps them in the order of their first corner.
    CVertexWeldList& weld = room.weld;
    weld.Clear();
    weld.Reserve(object.vertices.count);  // as many as the object has, unless its UVs part them
    mesh.vertices.reserve(size_t(object.vertices.count));
    mesh.uvs.reserve(size_t(object.vertices.count));
    std::vector<Seen>& seen = room.seen;
    seen.assign(size_t(object.vertices.count), Seen{});
    mesh.faces.reserve(size_t(f));
    std::vector<int>& materialOf = room.materialOf;
    materialOf.assign(static_cast<size_t>(f), 0);
    mesh.smoothing.resize(size_t(f));  // each face's group: its own, else its material's
    for (int i = 0; i < f; ++i) {
        const tFace& face = object.faces.items[i];
        if (!filterkit::CornersInside(object, face)) {
            error = "face " + std::to_string(i) + " of object " + full + " uses a vertex it does not have";
            return false;
        }
        uint32_t corner[3];
        for (int c = 0; c < 3; ++c) {
            room.finite = room.finite && std::isfinite(face.u[c]) && std::isfinite(face.v[c]);
            const int vi = face.vertexIndex[c];
            const Vec2 uv{face.u[c], 1.0f - face.v[c]};
            Seen& last = seen[size_t(vi)];
            if (last.index >= 0 && last.uv.u == uv.u && last.uv.v == uv.v) {
                corner[c] = uint32_t(last.index);
                continue;
            }
            const tPOINT& p = object.vertices.items[vi].position;
            const Vec3 at{p.x, -p.z, p.y};
            const int before = weld.Count();
            const int index = weld.FindOrAdd(at.x, at.y, at.z, 0, 0, 0, uv.u, uv.v);
            if (index == before) {
                mesh.vertices.push_back(at);
                mesh.uvs.push_back(uv);
            }
            if (!std::isnan(at.x) && !std::isnan(at.y) && !std::isnan(at.z)) last = {index, uv};
            corner[c] = uint32_t(index);
        }
        if (mesh.vertices.size() > MAX_COUNT) break;  // refused below
        mesh.faces.push_back(Face{uint16_t(corner[0]), uint16_t(corner[2]), uint16_t(corner[1]), 0x15});
        const int material = std::max(face.materialIndex, 0);
        materialOf[size_t(i)] = material;
        const DWORD misc = face.GetMiscFlag(0);
        mesh.smoothing[size_t(i)] = misc ? misc : DWORD(material + 1);
    }
    if (mesh.vertices.size() > MAX_COUNT || size_t(f) > MAX_COUNT) {
        error = "object " + full + " has more than " + std::to_string(MAX_COUNT) + " vertices or faces";
        return false;
    }
    std::vector<int> used;  // the materials of the faces, in increasing order
    for (size_t i = 0; i < materialOf.size(); ++i) {
        const int material = materialOf[i];
        if (i > 0 && material == materialOf[i - 1]) continue;
        const auto at = std::lower_bound(used.begin(), used.end(), material);
        if (at == used.end() || *at != material) used.insert(at, material);
    }
    // Each material's faces in face order, found in one pass over the faces.
    std::vector<int>& groupOf = room.groupOf;
    groupOf.resize(size_t(f));
    std::vector<size_t> counts(used.size(), 0);
    for (int i = 0; i < f; ++i) {
        const int material = materialOf[size_t(i)];
        const int g = i > 0 && material == materialOf[size_t(i) - 1]
                          ? groupOf[size_t(i) - 1]
                          : int(std::lower_bound(used.begin(), used.end(), material) - used.begin());
        groupOf[size_t(i)] = g;
        ++counts[size_t(g)];
    }
    mesh.groups.reserve(used.size());
    for (size_t g = 0; g < used.size(); ++g) {
        mesh.groups.push_back(
            MaterialGroup{MaterialName(used[g]), List<uint16_t>(ListAllocator<uint16_t>(room.arena))});
        mesh.groups[g].faces.reserve(counts[g]);
    }
    for (int i = 0; i < f; ++i) mesh.groups[size_t(groupOf[size_t(i)])].faces.push_back(uint16_t(i));
    return true;
}

}  // namespace

std::string TextureFileName(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ShortTextureName(const std::string& name) {
    const std::string file = TextureFileName(name);
    const size_t dot = file.size() > 1 ? file.find('.', 1) : std::string::npos;
    if (dot == std::string::npos || dot <= 8) return file;
    return file.substr(0, 8) + file.substr(dot);
}

void AddImportedScene(const File& file, tObjectSet& objects, CDirect3D& engine) {
    std::vector<int> engineIndex;
    engineIndex.reserve(file.materials.size());
    for (const Material& m : file.materials) engineIndex.push_back(CreateEngineMaterial(engine, m));
    for (const Mesh& mesh : file.meshes) {
        if (!Importable(mesh)) continue;
        HandOverObject(&objects, BuildObject(file, engineIndex, mesh, objects));
    }
}

bool AddsNothing(const File& file) {
    return file.materials.empty() && std::none_of(file.meshes.begin(), file.meshes.end(), Importable);
}

bool BuildExportFile(const tObjectSet& objects, const CDirect3D& engine, File& file, std::vector<std::string>& warnings,
                     std::string& error, bool* allFinite) {
    file = File{};
    BuildMaterials(engine, file, warnings);
    MeshRoom room;
    file.meshes.reserve(size_t(objects.count));
    for (int i = 0; i < objects.count; ++i) {
        Mesh mesh(room.arena);
        if (!BuildMesh(objects.objects[i], mesh, room, warnings, error)) return false;
        file.meshes.push_back(std::move(mesh));
    }
    if (allFinite) *allFinite = room.finite;
    return true;
}

}  // namespace chunkmesh
