#include "pitwall/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"

namespace pitwall {
namespace {

constexpr const char* kReflectionTexture = "chrome.bmp";
constexpr const char* kLightMapNames[2] = {"CARLIGHTMAPCH2.TEX", "CARLIGHTMAPCH3.TEX"};

gp4::Vec3 Mirrored(const tPOINT& p) { return {-p.x, p.y, p.z}; }
tPOINT Mirrored(const gp4::Vec3& v) { return {-v.x, v.y, v.z}; }

// ---- import ----

int CreateTextureMaterial(CDirect3D& engine, const std::string& texture) {
    const std::string name = TgaTextureName(texture);
    return engine.CreateMaterial({.specular = 1,
                                  .power = 80,
                                  .primary = name.c_str(),
                                  .reflection = kReflectionTexture,
                                  .name = name.c_str(),
                                  .flags = 3,
                                  .alphaFunc = D3DCMP_NEVER});
}

// The object of group `index`: its triangles record after record, its
// vertices numbered in order of first use.
std::unique_ptr<tObject> BuildGroupObject(const gp4::File& file, const gp4::MeshBlock& block, size_t index,
                                          const std::vector<int>& materials, std::vector<int>& local) {
    const gp4::Group& group = block.groups[index];
    std::vector<uint32_t> used;
    tFaceTable faces;
    for (uint32_t r : group.records) {
        const gp4::IndexRecord& record = block.records[r];
        for (uint32_t t = record.firstTriangle; t < record.firstTriangle + record.triangleCount; ++t) {
            const gp4::Triangle& tri = block.triangles[t];
            tFace face;
            for (int c = 0; c < 3; ++c) {
                int& number = local[tri.v[c]];
                if (number < 0) {
                    number = int(used.size());
                    used.push_back(tri.v[c]);
                }
                const gp4::Vertex& v = block.vertices[tri.v[c]];
                face.vertexIndex[c] = number;
                face.u[c] = v.uv[0][0];
                face.v[c] = 1.0f - v.uv[0][1];
            }
            face.materialIndex = materials[record.texture];
            faces.AddFace(face);
        }
    }
    for (uint32_t v : used) local[v] = -1;  // ready for the next group
    if (faces.count == 0) return nullptr;

    const gp4::ObjectRecord& record = file.objects[group.object];
    auto object = std::make_unique<tObject>(record.name.c_str());
    object->vertices.Init(int(used.size()), 0);
    for (size_t i = 0; i < used.size(); ++i) {
        const gp4::Vertex& v = block.vertices[used[i]];
        object->vertices.items[i].MakeVertex(Mirrored(v.position), Mirrored(v.normal));
    }
    object->faces = std::move(faces);
    SetMatrixPosition(object->matrix, Mirrored(record.position));
    if (block.word3 & gp4::kMovedObjectsBit) {
        SetMatrixPosition(object->matrix, Mirrored(file.objects[index].movedPosition));
        object->Transform(object->matrix);
    }
    return object;
}

// ---- export ----

struct VertexKey {
    uint8_t bytes[48];
    bool operator==(const VertexKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : k.bytes) h = (h ^ b) * 1099511628211ull;
        return size_t(h);
    }
};

VertexKey KeyOf(const gp4::Vertex& v) {
    VertexKey key;
    float f[12] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                   v.uv[0][0],   v.uv[0][1],   v.uv[1][0],   v.uv[1][1], v.uv[2][0], v.uv[2][1]};
    std::memcpy(key.bytes, f, sizeof key.bytes);
    return key;
}

// A light-map coordinate over the scene box: 1 - the share of the extent; a
// box without extent on that axis gives 1.
float LightMapCoordinate(float value, float min, float max) {
    const float extent = max - min;
    return extent > 0 ? 1.0f - (value - min) / extent : 1.0f;
}

class FileBuilder {
public:
    FileBuilder(const tObjectSet& objects, const CDirect3D& engine, gp4::File& file)
        : objects_(objects), engine_(engine), file_(file) {
        objects.GetMaxMinPoints(&max_, &min_);
    }

    bool Build(std::string& error) {
        file_ = gp4::File{};
        file_.blocks.resize(1);
        for (int i = 0; i < objects_.count; ++i)
            if (!AddObject(uint32_t(i), objects_.objects[i], error)) return false;
        Finish();
        return true;
    }

private:
    const tMaterialRecord* Record(int material) const { return engine_.materials.Get(material); }

    uint32_t NumberOf(std::map<int, uint32_t>& numbers, std::vector<int>& order, int key) {
        auto [it, added] = numbers.try_emplace(key, uint32_t(order.size()));
        if (added) order.push_back(key);
        return it->second;
    }

    uint32_t AddVertex(const tObject& object, const tFace& face, int c) {
        const tNormalVertex& scene = object.vertices.items[face.vertexIndex[c]];
        gp4::Vertex v;
        v.position = Mirrored(scene.position);
        v.normal = Mirrored(scene.normal);
        v.uv[0][0] = face.u[c];
        v.uv[0][1] = 1.0f - face.v[c];
        const float lu = LightMapCoordinate(scene.position.x, min_.x, max_.x);
        const float lv = LightMapCoordinate(scene.position.z, min_.z, max_.z);
        for (int k = 1; k < 3; ++k) {
            v.uv[k][0] = lu;
            v.uv[k][1] = lv;
        }
        gp4::MeshBlock& block = file_.blocks[0];
        auto [it, added] = known_.try_emplace(KeyOf(v), uint32_t(block.vertices.size()));
        if (added) block.vertices.push_back(v);
        return it->second;
    }

    bool AddObject(uint32_t number, const tObject& object, std::string& error) {
        gp4::MeshBlock& block = file_.blocks[0];
        std::vector<int> used;
        for (int f = 0; f < object.faces.count; ++f) {
            const tFace& face = object.faces.items[f];
            for (int c = 0; c < 3; ++c)
                if (!object.vertices.Valid(face.vertexIndex[c])) {
                    error =
                        "face " + std::to_string(f) + " of object " + object.name + " uses a vertex it does not have";
                    return false;
                }
            used.push_back(face.materialIndex);
        }
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        gp4::Group group;
        group.object = number;
        for (int material : used) {
            gp4::IndexRecord record;
            record.firstTriangle = uint32_t(block.triangles.size());
            record.object = number;
            record.material = NumberOf(materialNumbers_, materialOrder_, material);
            for (int f = 0; f < object.faces.count; ++f) {
                const tFace& face = object.faces.items[f];
                if (face.materialIndex != material) continue;
                gp4::Triangle tri;
                for (int c = 0; c < 3; ++c) tri.v[c] = AddVertex(object, face, c);
                block.triangles.push_back(tri);
                ++record.triangleCount;
            }
            const tMaterialRecord* m = Record(material);
            const int primary = m ? m->textureIndex[TS_PRIMARY] : NO_TEXTURE;
            record.texture = primary >= 0 ? NumberOf(textureNumbers_, textureOrder_, primary) : 0;
            group.records.push_back(uint32_t(block.records.size()));
            block.records.push_back(record);
        }
        block.groups.push_back(std::move(group));
        file_.objects.push_back(ObjectRecordOf(object));
        return true;
    }

    static gp4::ObjectRecord ObjectRecordOf(const tObject& object) {
        gp4::ObjectRecord r;
        r.name = object.name;
        r.position = r.movedPosition = Mirrored(GetMatrixPosition(object.matrix));
        tPOINT max, min;
        object.GetMaxMinPoints(&max, &min);
        r.radius = 0.5f * Dist3D(min, max);
        r.boxMin = Mirrored(min);
        r.boxMax = Mirrored(max);
        return r;
    }

    void Finish() {
        for (int t : textureOrder_) {
            const char* name = EngineTextureName(engine_, t);
            file_.textures.push_back(name ? name : "");
        }
        for (const char* name : kLightMapNames) file_.textures.push_back(name);
        const uint32_t count = uint32_t(file_.textures.size());
        for (gp4::IndexRecord& r : file_.blocks[0].records) {
            r.lightMap1 = count - 2;
            r.lightMap2 = count - 1;
        }
        for (int material : materialOrder_) file_.materials.push_back(MaterialRecordOf(material));
    }

    gp4::MaterialRecord MaterialRecordOf(int material) const {
        gp4::MaterialRecord r;
        const tMaterialRecord* m = Record(material);
        if (!m) return r;
        r.name = m->name;
        auto rgb = [](const D3DCOLORVALUE& c) { return gp4::Vec3{c.r, c.g, c.b}; };
        r.diffuse = rgb(m->material.diffuse);
        r.specular = rgb(m->material.specular);
        r.emissive = rgb(m->material.emissive);
        r.shine = m->shine;
        r.powerScaled = m->material.power * 0.01f;
        return r;
    }

    const tObjectSet& objects_;
    const CDirect3D& engine_;
    gp4::File& file_;
    tPOINT max_{}, min_{};
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> known_;
    std::map<int, uint32_t> materialNumbers_, textureNumbers_;
    std::vector<int> materialOrder_, textureOrder_;
};

}  // namespace

std::string TgaTextureName(const std::string& name) {
    const std::string_view extension = GetExtension(name);
    if (extension.empty()) return name + ".TGA";
    const bool lower = std::any_of(extension.begin(), extension.end(),
                                   [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
    return std::string(RemoveExtension(name)) + (lower ? ".tga" : ".TGA");
}

void AddGp4Scene(const gp4::File& file, tObjectSet& objects, CDirect3D& engine) {
    std::vector<int> materials;
    materials.reserve(file.textures.size());
    for (const std::string& texture : file.textures) materials.push_back(CreateTextureMaterial(engine, texture));
    for (const gp4::MeshBlock& block : file.blocks) {
        std::vector<int> local(block.vertices.size(), -1);
        for (size_t g = 0; g < block.groups.size(); ++g)
            if (auto object = BuildGroupObject(file, block, g, materials, local))
                HandOverObject(&objects, std::move(object));
    }
}

bool Gp4FileHasObjects(const gp4::File& file) {
    for (const gp4::MeshBlock& block : file.blocks)
        for (const gp4::Group& group : block.groups)
            for (uint32_t r : group.records)
                if (block.records[r].triangleCount > 0) return true;
    return false;
}

bool BuildGp4File(const tObjectSet& objects, const CDirect3D& engine, gp4::File& file, std::string& error) {
    return FileBuilder(objects, engine, file).Build(error);
}

}  // namespace pitwall
