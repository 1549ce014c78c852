#include "pitwall/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "dravel/big_block.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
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
    // The faces' table is sized once and each face written once, whole.
    size_t triangles = 0;
    for (uint32_t r : group.records) triangles += block.records[r].triangleCount;
    std::vector<uint32_t> used;
    used.reserve(std::min(3 * triangles, block.vertices.size()));
    tFaceTable faces;
    InitForOverwrite(faces, int(triangles));
    tFace* out = faces.items;
    for (uint32_t r : group.records) {
        const gp4::IndexRecord& record = block.records[r];
        for (uint32_t t = record.firstTriangle; t < record.firstTriangle + record.triangleCount; ++t) {
            const gp4::Triangle& tri = block.triangles[t];
            tFace& face = *new (out++) tFace;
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
        }
    }
    for (uint32_t v : used) local[v] = -1;  // ready for the next group
    if (faces.count == 0) return nullptr;

    const gp4::ObjectRecord& record = file.objects[group.object];
    auto object = std::make_unique<tObject>(record.name.c_str());
    InitForOverwrite(object->vertices, int(used.size()));
    for (size_t i = 0; i < used.size(); ++i) {
        const gp4::Vertex& v = block.vertices[used[i]];
        (new (&object->vertices.items[i]) tNormalVertex)->MakeVertex(Mirrored(v.position), Mirrored(v.normal));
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

// A file vertex as its 48 bytes of position, normal and texture coordinates:
// two vertices are one when those bytes are the same.
struct VertexKey {
    float f[12];
    bool operator==(const VertexKey& o) const { return std::memcmp(f, o.f, sizeof f) == 0; }
};

VertexKey KeyOf(const gp4::Vertex& v) {
    return {{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv[0][0], v.uv[0][1],
             v.uv[1][0], v.uv[1][1], v.uv[2][0], v.uv[2][1]}};
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

using VertexList = decltype(gp4::MeshBlock::vertices);

// The numbers of a vertex list's vertices by their bytes: an open-addressed
// table of numbers, the keys being the listed vertices themselves.  Each
// slot keeps its vertex's hash beside the number, so that a probe reads a
// listed vertex only when the hashes agree, and the table grows without
// reading the list.
class VertexNumbers {
public:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    // Room for `count` numbers before the table grows.
    void Reserve(size_t count) {
        size_t size = 1024;
        while (size < 2 * count) size *= 2;
        if (size > slots_.size()) Rebuild(size);
    }
    // The number of the vertex of `list` with `key`, or kEmpty when the list
    // lacks it; `at` is where it goes in then, `hash` the key's.
    uint32_t Find(const VertexList& list, const VertexKey& key, size_t& at, uint32_t& hash) const {
        hash = Hash(key);
        if (slots_.empty()) {
            at = 0;
            return kEmpty;
        }
        const size_t mask = slots_.size() - 1;
        for (at = hash & mask;; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (slot.number == kEmpty) return kEmpty;
            if (slot.hash == hash && KeyOf(list[slot.number]) == key) return slot.number;
        }
    }
    // Asks for the slot a key of `hash` is looked for first, ahead of its Find.
    void Prefetch(uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    static uint32_t HashOf(const VertexKey& key) { return Hash(key); }
    // Enters vertex `number` with `hash` at `at` of a Find that missed.
    void Enter(size_t at, uint32_t hash, uint32_t number) {
        if (slots_.empty() || 2 * (filled_ + 1) > slots_.size()) {
            Rebuild(slots_.empty() ? 1024 : 2 * slots_.size());
            at = FreeSlot(hash);
        }
        slots_[at] = {number, hash};
        ++filled_;
    }

private:
    struct Slot {
        uint32_t number = kEmpty;
        uint32_t hash = 0;
    };

    // The key's six 64-bit words multiplied on their own, their exclusive
    // or mixed once.
    static uint32_t Hash(const VertexKey& key) {
        uint64_t w[6];
        std::memcpy(w, key.f, sizeof w);
        uint64_t h = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xFF51AFD7ED558CCDull) ^ (w[2] * 0xC4CEB9FE1A85EC53ull) ^
                     (w[3] * 0xD6E8FEB86659FD93ull) ^ (w[4] * 0x94D049BB133111EBull) ^ (w[5] * 0xBF58476D1CE4E5B9ull);
        h ^= h >> 29;
        h *= 0xC4CEB9FE1A85EC53ull;
        return uint32_t(h ^ (h >> 32));
    }
    size_t FreeSlot(uint32_t hash) const {
        const size_t mask = slots_.size() - 1;
        size_t at = hash & mask;
        while (slots_[at].number != kEmpty) at = (at + 1) & mask;
        return at;
    }
    // A table of `size` slots (a power of two) holding the numbers entered.
    void Rebuild(size_t size) {
        Slots old = std::move(slots_);
        slots_.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.number != kEmpty) slots_[FreeSlot(slot.hash)] = slot;
    }

    using Slots = std::vector<Slot, BigBlockAllocator<Slot>>;
    Slots slots_;
    size_t filled_ = 0;
};

// A light-map coordinate over the scene box: 1 - the share of the extent; a
// box without extent on that axis gives 1.
float LightMapCoordinate(float value, float min, float max) {
    const float extent = max - min;
    return extent > 0 ? 1.0f - (value - min) / extent : 1.0f;
}

// How many faces ahead of the one written the table's slots are asked for.
constexpr int kPrefetchFaces = 8;

class FileBuilder {
public:
    FileBuilder(const tObjectSet& objects, const CDirect3D& engine, gp4::File& file)
        : objects_(objects), engine_(engine), file_(file) {
        objects.GetMaxMinPoints(&max_, &min_);
    }

    bool Build(std::string& error) {
        file_ = gp4::File{};
        file_.blocks.resize(1);
        size_t vertices = 0, faces = 0, mostVertices = 0, mostFaces = 0;
        for (int i = 0; i < objects_.count; ++i) {
            const size_t v = size_t(std::max(objects_.objects[i].vertices.count, 0));
            const size_t f = size_t(std::max(objects_.objects[i].faces.count, 0));
            vertices += v;
            faces += f;
            mostVertices = std::max(mostVertices, v);
            mostFaces = std::max(mostFaces, f);
        }
        seen_.reserve(mostVertices);
        order_.reserve(mostFaces);
        // Usually a file vertex per scene vertex; more where texture seams split them.
        file_.blocks[0].vertices.reserve(vertices);
        file_.blocks[0].triangles.reserve(faces);
        numbers_.Reserve(std::min(vertices, 3 * faces));  // a corner adds at most one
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

    // The file vertex of corner c of a face: its scene vertex's position and
    // normal, the corner's texture coordinates and the light-map projection.
    uint32_t AddVertex(const tObject& object, const tFace& face, int c) {
        const int index = face.vertexIndex[c];
        // Most corners of a vertex share its texture coordinates: the number
        // of the first corner's file vertex serves them all without a lookup.
        Seen& seen = seen_[size_t(index)];
        const uint32_t u = Bits(face.u[c]), v = Bits(face.v[c]);
        if (seen.number != VertexNumbers::kEmpty && seen.u == u && seen.v == v) return seen.number;
        const uint32_t number = NumberOf(object.vertices.items[index], face.u[c], face.v[c]);
        if (seen.number == VertexNumbers::kEmpty) seen = {u, v, number};
        return number;
    }

    // Whether corner c of a face takes a look in the table: its vertex's
    // first corner had other texture coordinates, or there was none yet.
    bool Looks(const tFace& face, int c) const {
        const Seen& seen = seen_[size_t(face.vertexIndex[c])];
        return seen.number == VertexNumbers::kEmpty || seen.u != Bits(face.u[c]) || seen.v != Bits(face.v[c]);
    }

    // The table's slots of the corners of a face written a few faces later
    // are asked for now, so that their looks find them in the cache.
    void PrefetchFace(const tObject& object, const tFace& face) const {
        for (int c = 0; c < 3; ++c)
            if (Looks(face, c))
                numbers_.Prefetch(VertexNumbers::HashOf(
                    KeyOf(FileVertex(object.vertices.items[face.vertexIndex[c]], face.u[c], face.v[c]))));
    }

    gp4::Vertex FileVertex(const tNormalVertex& scene, float u, float v) const {
        gp4::Vertex vertex;
        vertex.position = Mirrored(scene.position);
        vertex.normal = Mirrored(scene.normal);
        vertex.uv[0][0] = u;
        vertex.uv[0][1] = 1.0f - v;
        const float lu = LightMapCoordinate(scene.position.x, min_.x, max_.x);
        const float lv = LightMapCoordinate(scene.position.z, min_.z, max_.z);
        for (int k = 1; k < 3; ++k) {
            vertex.uv[k][0] = lu;
            vertex.uv[k][1] = lv;
        }
        return vertex;
    }

    uint32_t NumberOf(const tNormalVertex& scene, float u, float v) {
        const gp4::Vertex vertex = FileVertex(scene, u, v);
        VertexList& list = file_.blocks[0].vertices;
        size_t at = 0;
        uint32_t hash = 0;
        const uint32_t found = numbers_.Find(list, KeyOf(vertex), at, hash);
        if (found != VertexNumbers::kEmpty) return found;
        const uint32_t number = uint32_t(list.size());
        list.push_back(vertex);
        numbers_.Enter(at, hash, number);
        return number;
    }

    bool AddObject(uint32_t number, const tObject& object, std::string& error) {
        gp4::MeshBlock& block = file_.blocks[0];
        std::vector<int> used;
        for (int f = 0; f < object.faces.count; ++f) {
            const tFace& face = object.faces.items[f];
            if (!filterkit::CornersInside(object, face)) {
                error = "face " + std::to_string(f) + " of object " + object.name + " uses a vertex it does not have";
                return false;
            }
            if (used.empty() || used.back() != face.materialIndex) used.push_back(face.materialIndex);
        }
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        // The faces material by material, each material's in face order: a
        // counting sort by the material's place among `used`.
        auto place = [&](int f) {
            return size_t(std::lower_bound(used.begin(), used.end(), object.faces.items[f].materialIndex) -
                          used.begin());
        };
        std::vector<int> start(used.size() + 1, 0);
        for (int f = 0; f < object.faces.count; ++f) ++start[place(f) + 1];
        for (size_t m = 0; m < used.size(); ++m) start[m + 1] += start[m];
        std::vector<int> fill(start.begin(), start.end() - 1);
        order_.resize(size_t(object.faces.count));
        for (int f = 0; f < object.faces.count; ++f) order_[size_t(fill[place(f)]++)] = f;
        seen_.assign(size_t(object.vertices.count), Seen{});

        gp4::Group group;
        group.object = number;
        for (size_t m = 0; m < used.size(); ++m) {
            const int material = used[m];
            gp4::IndexRecord record;
            record.firstTriangle = uint32_t(block.triangles.size());
            record.object = number;
            record.material = NumberOf(materialNumbers_, materialOrder_, material);
            for (int k = start[m]; k < start[m + 1]; ++k) {
                if (k + kPrefetchFaces < object.faces.count)
                    PrefetchFace(object, object.faces.items[order_[size_t(k + kPrefetchFaces)]]);
                const tFace& face = object.faces.items[order_[size_t(k)]];
                gp4::Triangle tri;
                for (int c = 0; c < 3; ++c) tri.v[c] = AddVertex(object, face, c);
                block.triangles.push_back(tri);
                ++record.triangleCount;
            }
            const tMaterialRecord* mr = Record(material);
            const int primary = mr ? mr->textureIndex[TS_PRIMARY] : NO_TEXTURE;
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
    // Room reused object after object: per vertex of the object being
    // added, its first corner's texture coordinates (as bits) and file
    // vertex; its faces in the order they are written.
    struct Seen {
        uint32_t u = 0, v = 0;
        uint32_t number = VertexNumbers::kEmpty;
    };
    std::vector<Seen, BigBlockAllocator<Seen>> seen_;
    std::vector<int, BigBlockAllocator<int>> order_;
    VertexNumbers numbers_;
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
