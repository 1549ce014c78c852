/*
 * Turns the records of a read file into scene objects and materials. AddImportedFile chooses by
 * version: a version-3 mesh is complete in itself, while version-4 chunks form a stream in which
 * the current material and a pending mesh carry over from chunk to chunk. MeshesWithFaces applies
 * the same tests without touching the scene, so the two have to stay in step. Face indices are
 * used here without a bounds check, which relies on the reader having compared them with the
 * vertex count.
 */
#include "boxcanyon/scene_adapter.h"

#include <memory>
#include <optional>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"

namespace boxcanyon {
namespace {

// The name of texture `number`, or nothing when the list has none.
std::optional<std::string> TextureName(const std::vector<std::string>& textures, int64_t number) {
    // With two names in the list, 0 and 1 find one; -1 and 5 give nothing. The int64_t parameter
    // holds both the signed 16-bit numbers of version 3 and the unsigned 32-bit ones of version 4
    // unchanged.
    if (number < 0 || uint64_t(number) >= textures.size()) return std::nullopt;
    return textures[size_t(number)];
}

// The pointer borrows from `text`, so the optional must outlive its use.
const char* OrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

int CreateTextured(CDirect3D& engine, const std::string& primary, const std::optional<std::string>& reflection,
                   const std::optional<std::string>& fourth, const std::string& name) {
    return engine.CreateMaterial({.specular = 1,
                                  .power = 80,
                                  .primary = primary.c_str(),
                                  .reflection = OrNull(reflection),
                                  .fourth = OrNull(fourth),
                                  .name = name.c_str(),
                                  .flags = 3,
                                  .alphaKind = 1,
                                  .alphaFunc = D3DCMP_NEVER});
}

bool Whole(const scx::MeshV3& mesh) { return !mesh.vertices.empty() && !mesh.triangles.empty(); }

void AddVersion3(const scx::File& file, const std::vector<std::string>& textures, std::string name, tObjectSet& objects,
                 CDirect3D& engine, ImportReport& report) {
    for (const scx::MeshV3& mesh : file.meshes) {
        if (!Whole(mesh)) {
            if (!mesh.vertices.empty()) report.faceless.push_back(name);
            name += "*";
            continue;
        }
        // Material 0 stays when the primary number names no texture; the reflection is then not
        // looked up either, and no warning is given.
        int material = 0;
        if (const auto primary = TextureName(textures, mesh.primary))
            material =
                CreateTextured(engine, *primary, TextureName(textures, mesh.reflection), std::nullopt, mesh.material);
        auto object = std::make_unique<tObject>(name.c_str(), int(mesh.vertices.size()), int(mesh.triangles.size()));
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const scx::Vertex& v = mesh.vertices[i];
            // Negating both x and z is a half turn about the y axis, not a mirroring. Normals turn
            // the same way but are not scaled: position (100, 200, 300) becomes (-1, 2, -3).
            object->vertices.items[i].MakeVertex({-0.01f * v.x, 0.01f * v.y, -0.01f * v.z}, {-v.nx, v.ny, -v.nz});
        }
        for (size_t f = 0; f < mesh.triangles.size(); ++f) {
            const scx::Triangle& t = mesh.triangles[f];
            tFace& face = object->faces.items[f];
            face.MakeFace(int(t.a), int(t.c), int(t.b));
            // Corners are looked up through the face's own indices, after MakeFace has reordered
            // them, so each keeps the coordinates of its vertex. A stored v of 0.25 becomes 0.75.
            for (int c = 0; c < 3; ++c) {
                const scx::Vertex& v = mesh.vertices[size_t(face.vertexIndex[c])];
                face.u[c] = v.u;
                face.v[c] = 1 - v.v;
            }
            face.materialIndex = material;
        }
        HandOverObject(&objects, std::move(object));
        ++report.added;
        name += "*";
    }
}

// The version-4 material chunk's material; 0 with a warning when its
// texture cannot be named.
int MaterialOf(const scx::ChunkV4& chunk, const std::vector<std::string>& textures, CDirect3D& engine,
               std::vector<Warning>& warnings) {
    for (int i = 0; i < chunk.unsupportedTextures; ++i)
        warnings.push_back({"Texture problem", "unsupported texture type"});
    // A primary texture is required: a chunk that gives only a reflection also ends here with
    // material 0.
    if (!chunk.hasRecords || !chunk.primary) {
        warnings.push_back({"Texture problem", "unsupported feature"});
        return 0;
    }
    const auto primary = TextureName(textures, *chunk.primary);
    if (!primary) {
        warnings.push_back({"Tex file corrupted", "not enought file names found in the tex file"});
        return 0;
    }
    // Unlike the primary, a reflection or fourth texture whose number is past the list is dropped
    // without a warning.
    auto named = [&](const std::optional<uint32_t>& n) {
        return n ? TextureName(textures, *n) : std::optional<std::string>();
    };
    return CreateTextured(engine, *primary, named(chunk.reflection), named(chunk.fourth),
                          chunk.name.empty() ? *primary : chunk.name);
}

// A version-4 mesh: its vertex chunk and the last face chunk after it.
struct Pending {
    // Both point into the file's chunk vector, which must not change meanwhile. `vertices` has to
    // be set before Whole() is called; `faces` may stay null.
    const scx::ChunkV4* vertices = nullptr;
    const scx::ChunkV4* faces = nullptr;

    bool Whole() const { return !vertices->vertices.empty() && faces && !faces->triangles.empty(); }
};

void AddPending(const Pending& p, const std::string& name, int material, tObjectSet& objects) {
    const scx::ChunkV4& vc = *p.vertices;
    const size_t faceCount = p.faces ? p.faces->triangles.size() : 0;
    auto object = std::make_unique<tObject>(name.c_str(), int(vc.vertices.size()), int(faceCount));
    for (size_t i = 0; i < vc.vertices.size(); ++i) {
        const scx::Vertex& v = vc.vertices[i];
        object->vertices.items[i].MakeVertex({0.01f * v.x, 0.01f * v.y, 0.01f * v.z}, {v.nx, v.ny, v.nz});
    }
    for (size_t f = 0; f < faceCount; ++f) {
        const scx::Triangle& t = p.faces->triangles[f];
        tFace& face = object->faces.items[f];
        face.MakeFace(int(t.b), int(t.a), int(t.c));
        // Without a coordinate set the face gets neither coordinates nor the material index from
        // this loop.
        if (!vc.hasCoordinates) continue;
        for (int c = 0; c < 3; ++c) {
            const scx::Vertex& v = vc.vertices[size_t(face.vertexIndex[c])];
            face.u[c] = v.u;
            face.v[c] = v.v;
        }
        face.materialIndex = material;
    }
    HandOverObject(&objects, std::move(object));
}

void AddVersion4(const scx::File& file, const std::vector<std::string>& textures, std::string name, tObjectSet& objects,
                 CDirect3D& engine, ImportReport& report) {
    // Closes one mesh. `more` says that another follows, so the name takes its mark even when this
    // mesh added nothing.
    auto mesh = [&](const Pending& p, int material, bool more) {
        if (p.Whole()) {
            AddPending(p, name, material, objects);
            ++report.added;
        } else if (!p.vertices->vertices.empty()) {
            report.faceless.push_back(name);
        }
        if (more) name += "+";
    };
    int material = 0;
    // The material in force when the faces were met. A mesh is closed only at the next vertex
    // chunk, and by then a material chunk in between may have changed `material`.
    int pendingMaterial = 0;
    std::optional<Pending> pending;
    for (const scx::ChunkV4& chunk : file.chunks) {
        switch (chunk.kind) {
            case scx::ChunkV4::Material: material = MaterialOf(chunk, textures, engine, report.warnings); break;
            case scx::ChunkV4::Vertices:
                if (pending) mesh(*pending, pendingMaterial, true);
                pending = Pending{.vertices = &chunk};
                break;
            case scx::ChunkV4::Faces:
                // A later face chunk replaces the earlier one together with its material; faces
                // before any vertex chunk are ignored.
                if (pending) pending->faces = &chunk, pendingMaterial = material;
                break;
            case scx::ChunkV4::Unknown:
                report.warnings.push_back({"File corrupted", "Unknown chunk encountered - skipping"});
                break;
        }
    }
    // No vertex chunk follows the last mesh to close it, so it is closed here.
    if (pending) mesh(*pending, pendingMaterial, false);
}

}  // namespace

ImportReport AddImportedFile(const scx::File& file, const std::vector<std::string>& textures, const std::string& title,
                             tObjectSet& objects, CDirect3D& engine) {
    ImportReport report;
    if (file.version == 3)
        AddVersion3(file, textures, title, objects, engine, report);
    else
        AddVersion4(file, textures, title, objects, engine, report);
    return report;
}

// Pairs vertex and face chunks as AddVersion4 does: vertices, faces, vertices, faces, then an
// empty vertex chunk with empty faces count as 2. The reader fills only one of the two lists, so
// the other loop adds nothing.
int MeshesWithFaces(const scx::File& file) {
    int count = 0;
    for (const scx::MeshV3& mesh : file.meshes) count += Whole(mesh) ? 1 : 0;
    std::optional<Pending> pending;
    for (const scx::ChunkV4& chunk : file.chunks) {
        if (chunk.kind == scx::ChunkV4::Vertices) {
            if (pending && pending->Whole()) ++count;
            pending = Pending{.vertices = &chunk};
        } else if (chunk.kind == scx::ChunkV4::Faces && pending) {
            pending->faces = &chunk;
        }
    }
    if (pending && pending->Whole()) ++count;
    return count;
}

}  // namespace boxcanyon
