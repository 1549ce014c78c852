#include "retained/scene_adapter.h"

#include <cmath>
#include <cstring>
#include <map>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "retained/identifiers.h"

namespace retained {
namespace {

constexpr const char* kDefaultMaterial = "<default material>";

std::string BoundedName(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// A number the text format can hold: not finite (NaN, an infinity) is
// written as 0 and counted.
float Finite(float value, size_t& replaced) {
    if (std::isfinite(value)) return value;
    ++replaced;
    return 0.0f;
}
void MakeFinite(float* values, size_t n, size_t& replaced) {
    for (size_t i = 0; i < n; ++i) values[i] = Finite(values[i], replaced);
}

// The material's name as the file writes it ("default" for the default one).
std::string FileName(const std::string& name) { return name == kDefaultMaterial ? "default" : name; }

// A texture name inside the format's quotes: no quote can end it early.
std::string QuotedText(const char* name) {
    std::string out = name;
    for (char& c : out)
        if (c == '"') c = '\'';
    return out;
}

xtext::Material MakeMaterial(const tMaterialRecord& r, const tTextureSet& textures, std::string identifier,
                             size_t& replaced) {
    xtext::Material m;
    m.name = std::move(identifier);
    const D3DMATERIAL7& d = r.material;
    const float diffuse[4] = {d.diffuse.r, d.diffuse.g, d.diffuse.b, d.diffuse.a};
    std::memcpy(m.diffuse, diffuse, sizeof diffuse);
    m.power = r.shine * 100.0f;
    const float specular[3] = {d.specular.r, d.specular.g, d.specular.b};
    const float emissive[3] = {d.emissive.r, d.emissive.g, d.emissive.b};
    std::memcpy(m.specular, specular, sizeof specular);
    std::memcpy(m.emissive, emissive, sizeof emissive);
    MakeFinite(m.diffuse, 4, replaced);
    MakeFinite(&m.power, 1, replaced);
    MakeFinite(m.specular, 3, replaced);
    MakeFinite(m.emissive, 3, replaced);
    if (r.textureIndex[TS_PRIMARY] >= 0) {
        const char* name = textures.GetName(r.textureIndex[TS_PRIMARY]);
        if (name && *name) m.texture = QuotedText(name);
    }
    return m;
}

// The format's frame is left-handed and takes the clockwise side of a face
// as its front: a scene point (x, y, z) is written (x, y, -z), normals
// alike, and the corners keep their order, so readers of the format see the
// model unmirrored and facing out.
xtext::Entry EntryOf(const tNormalVertex& v, size_t& replaced) {
    xtext::Entry e;
    const float p[3] = {v.position.x, v.position.y, -v.position.z};
    const float n[3] = {v.normal.x, v.normal.y, -v.normal.z};
    std::memcpy(e.position, p, sizeof p);
    std::memcpy(e.normal, n, sizeof n);
    MakeFinite(e.position, 3, replaced);
    MakeFinite(e.normal, 3, replaced);
    return e;
}

bool ValidFace(const tFace& f, int vertices) {
    for (int k : f.vertexIndex)
        if (k < 0 || k >= vertices) return false;
    return true;
}

}  // namespace

xtext::Mesh BuildMesh(const tObject& object, const std::vector<std::string>& materialNames, size_t& replaced) {
    xtext::Mesh mesh;
    const int vertices = object.vertices.count;
    mesh.entries.reserve(size_t(vertices));
    for (int i = 0; i < vertices; ++i) mesh.entries.push_back(EntryOf(object.vertices.items[i], replaced));

    // The material list: the engine indices used, ascending, each once.
    std::map<int, int> listed;
    auto materialOf = [&](const tFace& f) {
        const int m = f.materialIndex;
        return (m >= 0 && size_t(m) < materialNames.size()) ? m : 0;
    };
    for (int i = 0; i < object.faces.count; ++i)
        if (ValidFace(object.faces.items[i], vertices)) listed[materialOf(object.faces.items[i])] = 0;
    if (!materialNames.empty()) {
        for (auto& [index, position] : listed) {
            position = int(mesh.materials.size());
            mesh.materials.push_back(materialNames[size_t(index)]);
        }
    }

    mesh.faces.reserve(size_t(object.faces.count));
    for (int i = 0; i < object.faces.count; ++i) {
        const tFace& f = object.faces.items[i];
        if (!ValidFace(f, vertices)) continue;
        xtext::Face face;
        for (int k = 0; k < 3; ++k) {
            // Always compared with the vertex's own entry, never with copies.
            const int own = f.vertexIndex[k];
            const float u = Finite(f.u[k], replaced), v = Finite(f.v[k], replaced);
            xtext::Entry& e = mesh.entries[size_t(own)];
            const bool differs = (e.u != xtext::kUnassigned && e.u != u) || (e.v != xtext::kUnassigned && e.v != v);
            if (differs) {
                xtext::Entry copy = e;
                copy.u = u;
                copy.v = v;
                face.corners[k] = int(mesh.entries.size());
                mesh.entries.push_back(copy);
            } else {
                e.u = u;
                e.v = v;
                face.corners[k] = own;
            }
        }
        face.material = materialNames.empty() ? 0 : listed[materialOf(f)];
        mesh.faces.push_back(face);
    }
    return mesh;
}

Export BuildExport(const tObjectSet& objects, const CDirect3D& engine) {
    Export out;
    xtext::IdentifierSet identifiers;
    identifiers.Reserve("Main");
    const tMaterials& materials = engine.materials;
    std::vector<std::string> materialNames(size_t(materials.count()));
    // Names compare unchanged: "<default material>" and "default" are two.
    std::map<std::string, std::string> firstByName;
    for (int i = 0; i < materials.count(); ++i) {
        const tMaterialRecord& r = materials.records[size_t(i)];
        const std::string name = BoundedName(r.name, sizeof r.name);
        auto found = firstByName.find(name);
        if (found != firstByName.end()) {
            out.repeatedMaterials.push_back(FileName(name));
            materialNames[size_t(i)] = found->second;
            continue;
        }
        const std::string identifier = identifiers.Make(FileName(name));
        firstByName.emplace(name, identifier);
        materialNames[size_t(i)] = identifier;
        out.file.materials.push_back(MakeMaterial(r, materials.textures, identifier, out.replacedNumbers));
    }
    for (int i = 0; i < objects.count; ++i) {
        const tObject& object = objects.objects[i];
        if (object.Hidden()) continue;
        xtext::Mesh mesh = BuildMesh(object, materialNames, out.replacedNumbers);
        // A mesh without faces is no mesh to the format's readers: it is
        // left out, and named.
        if (mesh.faces.empty()) {
            out.faceless.push_back(BoundedName(object.name, sizeof object.name));
            continue;
        }
        mesh.name = identifiers.Make(BoundedName(object.name, sizeof object.name));
        out.file.meshes.push_back(std::move(mesh));
    }
    return out;
}

}  // namespace retained
