/*
 * Turns the meshes of a parsed file into scene objects. AddImportedFile sorts out meshes without
 * faces, creates the materials, then builds each remaining mesh with BuildMeshObject and hands it
 * to the set. Texture names and material indices travel as parallel lists, which GroupMaterial
 * uses to match a strip group to its material. The strip loops index without checks and rely on
 * the reader having verified ranges and vertex numbers.
 */
#include "tocathree/scene_adapter.h"

#include <cstdio>
#include <memory>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"

namespace tocathree {
namespace {

// The first equal name wins if the directory repeats one. Untextured groups and unknown names get
// material 0.
int GroupMaterial(const std::string& texture, const std::vector<std::string>& textures,
                  const std::vector<int>& materials) {
    if (texture.empty()) return 0;
    for (size_t i = 0; i < textures.size() && i < materials.size(); ++i)
        if (textures[i] == texture) return materials[i];
    return 0;
}

}  // namespace

std::vector<int> CreateTextureMaterials(const std::vector<std::string>& textures, CDirect3D& engine) {
    std::vector<int> indices;
    for (const std::string& name : textures) {
        const std::string file = name + ".dds";
        indices.push_back(engine.CreateMaterial({.power = 80,
                                                 .primary = file.c_str(),
                                                 .reflection = "chrome.bmp",
                                                 .name = file.c_str(),
                                                 .flags = 0,
                                                 .alphaFunc = D3DCMP_NEVER}));
    }
    return indices;
}

tObject BuildMeshObject(const p3d::Mesh& mesh, const std::vector<std::string>& textures,
                        const std::vector<int>& materials) {
    char name[16];
    std::snprintf(name, sizeof name, "%X", unsigned(mesh.flags));
    std::vector<tFace> faces;
    for (const p3d::StripGroup& g : mesh.groups) {
        const int material = GroupMaterial(g.texture, textures, materials);
        // Each window of three indices is a candidate triangle. Written as k + 3 so that a count
        // below 3 gives none instead of wrapping.
        for (uint32_t k = 0; k + 3 <= g.count; ++k) {
            const uint16_t* i = &mesh.indices[g.first + k];
            // A repeated index spans no area. The window is dropped but k still counts it, so the
            // winding of later triangles keeps its rhythm.
            if (i[0] == i[1] || i[1] == i[2] || i[0] == i[2]) continue;
            tFace face;
            face.MakeFace(i[0], i[1], i[2]);
            // Filled before Reorient, which moves the coordinates along with the corners: 1 2 3
            // becomes 1 3 2, and vertex 3's pair follows.
            for (int c = 0; c < 3; ++c) {
                face.u[c] = mesh.vertices[i[c]].u;
                face.v[c] = mesh.vertices[i[c]].v;
            }
            face.materialIndex = material;
            // Every second triangle of a strip runs the other way round.
            if (k % 2 == 1) face.Reorient();
            faces.push_back(face);
        }
    }
    tObject object(name, int(mesh.vertices.size()), int(faces.size()));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const p3d::Vertex& v = mesh.vertices[i];
        object.vertices.items[i].MakeVertex({-v.x, v.y, v.z}, {-v.nx, v.ny, v.nz});
    }
    for (size_t f = 0; f < faces.size(); ++f) object.faces.items[f] = faces[f];
    object.Mark();
    if (mesh.mirrored) {
        object.Reorient(1, 0, 1);
        object.Reorient(1, 0, 0);
    }
    tMATRIX world = mesh.world;
    // Vertices already have x negated, so the translation must match: vertex x 1 under a node at x
    // 1 ends at -2.
    world.m[3][0] = -world.m[3][0];
    object.Transform(world);
    object.SetTransform(world);
    object.UnMark();
    // Either low bit hides the object: 0x1A3 is hidden, 0x10 shown.
    if (mesh.flags & 0x3) object.Hide();
    return object;
}

// Must use the same window test as BuildMeshObject, or a mesh could be kept and yield no faces.
bool HasFaces(const p3d::Mesh& mesh) {
    for (const p3d::StripGroup& g : mesh.groups)
        for (uint32_t k = 0; k + 3 <= g.count; ++k) {
            const uint16_t* i = &mesh.indices[g.first + k];
            if (i[0] != i[1] && i[1] != i[2] && i[0] != i[2]) return true;
        }
    return false;
}

std::vector<std::string> AddImportedFile(const p3d::File& file, tObjectSet& objects, CDirect3D& engine) {
    std::vector<std::string> leftOut;
    std::vector<const p3d::Mesh*> kept;
    for (const p3d::Mesh& mesh : file.meshes) {
        if (HasFaces(mesh)) {
            kept.push_back(&mesh);
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "%X", unsigned(mesh.flags));
        leftOut.push_back(name);
    }
    // Leaving before the materials are created keeps the engine unchanged when nothing will be
    // added.
    if (kept.empty()) return leftOut;
    const std::vector<int> materials = CreateTextureMaterials(file.textures, engine);
    for (const p3d::Mesh* mesh : kept)
        HandOverObject(&objects, std::make_unique<tObject>(BuildMeshObject(*mesh, file.textures, materials)));
    return leftOut;
}

}  // namespace tocathree
