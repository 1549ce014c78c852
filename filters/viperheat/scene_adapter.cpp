/*
 * Converts between a MOD image and the scene's objects. On import, parts sharing a group number
 * become one object named "base[group]", and markers become small solids named "base:name" whose
 * matrix carries the axes and position. On export, each selected object gives a base name; its
 * groups and markers are found again by those name patterns, faces are sorted into parts by
 * material and render flags, and equal corners are welded into vertices. X is negated in both
 * directions, so the naming and the mirroring have to stay the same on the two sides.
 */
#include "viperheat/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "dravel/math.h"
#include "dravel/names.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"
#include "filtercommon/weldlist.h"

using filterkit::LowerCase;

namespace viperheat {

using namespace modfile;

namespace {

constexpr int kFirstHiddenGroup = 12;
// Import takes groups up to 99, so the objects of groups 61 to 99 are not written again.
constexpr int kWrittenGroups = 61;  // groups 0 to 60
constexpr float kMarkerSize = 0.05f;
constexpr size_t kBaseNameLimit = OBJECT_NAME_SIZE - 1 - 4;

// ---- reading ----

int CreatePartMaterial(const Part& part, CDirect3D& engine) {
    // The name before its first ".tex"; a name without one keeps nothing.
    const std::string stored = LowerCase(part.texture);
    // The first ".tex" counts, after lower-casing: "BODY.TEX" gives "body.tga", and a field
    // without it gives ".tga".
    const size_t dot = stored.find(".tex");
    const std::string texture = (dot == std::string::npos ? std::string() : stored.substr(0, dot)) + ".tga";
    // texture and name are locals because the material description takes plain pointers into them;
    // they have to live until CreateMaterial returns.
    const std::string name = "Textured Material: " + texture;
    return engine.CreateMaterial({.specular = 1,
                                  .power = 80,
                                  .primary = texture.c_str(),
                                  .reflection = "chrome.bmp",
                                  .name = name.c_str(),
                                  .flags = 3,
                                  .alphaKind = part.alphaBits & 1u,
                                  .alphaRef = 32,
                                  .alphaFunc = D3DCMP_GREATEREQUAL});
}

// Joins the group's parts into one object in two passes: the first adds up the sizes the object is
// created with, the second fills it. The result is null for a group without vertices or without
// triangles.
std::unique_ptr<tObject> MakeGroupObject(const Image& image, const std::vector<int>& materials, int group,
                                         const std::string& baseName) {
    int vertexTotal = 0, faceTotal = 0;
    for (const Part& p : image.parts)
        if (p.group == group) {
            vertexTotal += p.vertexEnd - p.firstVertex;
            faceTotal += p.triangleEnd - p.firstTriangle;
        }
    if (vertexTotal <= 0 || faceTotal <= 0) return nullptr;
    const std::string name = baseName + "[" + std::to_string(group) + "]";
    auto object = std::make_unique<tObject>(name.c_str(), vertexTotal, faceTotal);
    int v = 0, f = 0;
    // Counts by index because materials runs parallel to image.parts.
    for (size_t k = 0; k < image.parts.size(); ++k) {
        const Part& p = image.parts[k];
        if (p.group != group) continue;
        // Where this part's vertices start in the object. With base 10 and firstVertex 40, the
        // file's index 42 becomes 42 - 40 + 10 = 12.
        const int base = v;
        for (int i = p.firstVertex; i < p.vertexEnd; ++i) {
            const Vertex& src = image.vertices[size_t(i)];
            object->vertices.items[v++].MakeVertex({-src.position[0], src.position[1], src.position[2]},
                                                   {-src.normal[0], src.normal[1], src.normal[2]});
        }
        for (int t = p.firstTriangle; t < p.triangleEnd; ++t) {
            tFace& face = object->faces.items[f++];
            for (int c = 0; c < 3; ++c) {
                const uint16_t index = image.triangles[size_t(t)].index[size_t(c)];
                face.vertexIndex[c] = index - p.firstVertex + base;
                // The file keeps u and v per vertex, the scene per face corner, so they are copied
                // to the corners here and welded back in AppendGroup.
                face.u[c] = image.vertices[index].u;
                face.v[c] = image.vertices[index].v;
            }
            face.materialIndex = materials[k];
            face.renderFlags = RenderFlagsOf(p.faceBits);
        }
    }
    if (group >= kFirstHiddenGroup) object->Hide();
    return object;
}

// Builds an octahedron around the marker's position: vertex 0 is the top, 5 the bottom, 1 to 4 the
// ring between. The shape is there to be seen and picked; BuildImage takes a marker's axes and
// position from the matrix alone.
std::unique_ptr<tObject> MakeMarker(const Marker& m, const std::string& baseName) {
    const std::string name = baseName + ":" + m.name;
    const tPOINT c{-m.position[0], m.position[1], m.position[2]};
    static const tPOINT kDirections[6] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}};
    static const int kFaces[8][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4},
                                     {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};
    auto object = std::make_unique<tObject>(name.c_str(), 6, 8);
    for (int i = 0; i < 6; ++i) {
        const tPOINT& d = kDirections[i];
        object->vertices.items[i].MakeVertex(
            {c.x + kMarkerSize * d.x, c.y + kMarkerSize * d.y, c.z + kMarkerSize * d.z}, d);
    }
    for (int f = 0; f < 8; ++f) object->faces.items[f].MakeFace(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
    // Each axis has its x negated like the position, and BuildImage negates it again, so the
    // file's values come back.
    SetMatrixXVector(object->matrix, {-m.axes[0][0], m.axes[0][1], m.axes[0][2]});
    SetMatrixYVector(object->matrix, {-m.axes[1][0], m.axes[1][1], m.axes[1][2]});
    SetMatrixZVector(object->matrix, {-m.axes[2][0], m.axes[2][1], m.axes[2][2]});
    SetMatrixPosition(object->matrix, c);
    return object;
}

// ---- writing ----

int SlotOf(const tFace& face) {
    // Packs material and the two render flag bits into one number: material 3 with flag 0x20 gives
    // 4 * 3 + 2 = 14. AppendGroup takes it apart with 14 / 4 = 3 and (14 % 4) << 4 = 0x20.
    const int c = int((face.renderFlags & 0x30) >> 4);
    return 4 * face.materialIndex + c;
}

// The texture field of a material: its primary texture's name (no folder)
// up to its last "." with ".tex", the stem cut to eight characters;
// "null.tex" for none.
std::string TextureField(const CDirect3D& engine, int material) {
    const tMaterialRecord* record = engine.materials.Get(material);
    const char* texture = record ? EngineTextureName(engine, record->textureIndex[TS_PRIMARY]) : nullptr;
    std::string name = texture ? texture : "";
    if (size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return "null.tex";
    // Eight characters and ".tex" fill the 12 of the texture field exactly: "hood_left.tga"
    // becomes "hood_lef.tex". A name that begins with its last dot has no stem and counts as no
    // texture.
    return name.substr(0, std::min<size_t>(dot, 8)) + ".tex";
}

bool Transparent(const CDirect3D& engine, int material) {
    const tMaterialRecord* record = engine.materials.Get(material);
    return record && record->alpha.kind != 0;
}

// An object's faces in runs of one slot: the slots in first-use order, each
// run its faces in face order.
struct SlotRuns {
    std::vector<int> slots;  // in first-use order
    std::vector<int> begin;  // run k is faces[begin[k], begin[k + 1])
    std::vector<int> faces;
};

// A counting sort that keeps the face order within a slot: the first pass gives each face its
// slot's place and counts the slots' faces, the sums give where each run begins, the second pass
// drops the faces in. Slots 4, 4, 0, 4 give slots {4, 0}, begin {0, 3, 4} and faces {0, 1, 3, 2}.
SlotRuns RunsOf(const tObject& object) {
    SlotRuns runs;
    const int count = object.faces.count;
    std::vector<int> ordinal(size_t(count > 0 ? count : 0));
    std::map<int, int> known;  // slot -> its place in runs.slots
    std::vector<int> sizes;
    int last = 0, lastOrdinal = -1;
    for (int f = 0; f < count; ++f) {
        const int slot = SlotOf(object.faces.items[f]);
        // Neighbouring faces mostly share a slot, and then the map is not asked again. The test
        // for a negative lastOrdinal makes the first face look itself up even if its slot equals
        // the initial 0.
        if (lastOrdinal < 0 || slot != last) {
            auto [it, fresh] = known.try_emplace(slot, int(runs.slots.size()));
            if (fresh) {
                runs.slots.push_back(slot);
                sizes.push_back(0);
            }
            last = slot;
            lastOrdinal = it->second;
        }
        ordinal[size_t(f)] = lastOrdinal;
        ++sizes[size_t(lastOrdinal)];
    }
    // One entry more than there are slots, so that the last run has an end too; an object without
    // faces gets the single entry 0.
    runs.begin.resize(sizes.size() + 1);
    for (size_t k = 0; k < sizes.size(); ++k) runs.begin[k + 1] = runs.begin[k] + sizes[k];
    // The next free place of each run. It is a copy because begin must still hold the run starts
    // afterwards.
    std::vector<int> at(runs.begin.begin(), runs.begin.end() - 1);
    runs.faces.resize(size_t(count > 0 ? count : 0));
    for (int f = 0; f < count; ++f) runs.faces[size_t(at[size_t(ordinal[size_t(f)])]++)] = f;
    return runs;
}

// One group's records appended to the image's: its vertices and triangles
// slot after slot in first-use order, its parts in ascending slot order.
void AppendGroup(const tObject& object, int group, const CDirect3D& engine, Game game, Image& image,
                 CVertexWeldList& known, CVertexUvCache& cache) {
    const SlotRuns runs = RunsOf(object);
    // Collects the finished parts so that they come out by material and then flags, while their
    // vertices and triangles are already in the image in first-use order. Each part holds absolute
    // ranges, so its place in the list is free.
    std::map<int, Part> bySlot;
    for (size_t r = 0; r < runs.slots.size(); ++r) {
        const int slot = runs.slots[r];
        // A slot's corners are its own vertices: the welded list starts anew
        // for each.  The object is AllFinite, so equal floats are the key's
        // equal values (0 and -0 one value).
        known.Clear();
        known.Reserve(object.vertices.count);
        cache.Reset(object.vertices.count);
        Part part;
        part.group = uint16_t(group);
        const size_t firstVertex = image.vertices.size();
        // These casts to 16 bits can wrap in a huge car. BuildImage compares the real array sizes
        // after each group and drops the image, so a wrapped number does not reach a file.
        part.firstVertex = uint16_t(firstVertex);
        part.firstTriangle = uint16_t(image.triangles.size());
        for (int i = runs.begin[r]; i < runs.begin[r + 1]; ++i) {
            const tFace& face = object.faces.items[runs.faces[size_t(i)]];
            Triangle t;
            for (int c = 0; c < 3; ++c) {
                const int index = face.vertexIndex[c];
                // A corner whose index is outside the object's vertices is put at the origin with
                // a zero normal and keeps its u and v, so the face is still written and the
                // triangle count stays equal to the face count.
                const tNormalVertex* src = object.vertices.Valid(index) ? &object.vertices.items[index] : nullptr;
                const tPOINT p = src ? src->position : tPOINT{0, 0, 0};
                const tPOINT n = src ? src->normal : tPOINT{0, 0, 0};
                const Vertex v{{-p.x, p.y, p.z}, {-n.x, n.y, n.z}, face.u[c], face.v[c]};
                // The cache is keyed by the scene's vertex index, so a corner without a valid one
                // goes straight to the weld list. Both ways return a place counted from the slot's
                // first vertex.
                const int k = src ? cache.Weld(known, index, v.position[0], v.position[1], v.position[2], v.normal[0],
                                               v.normal[1], v.normal[2], v.u, v.v)
                                  : known.FindOrAdd(v.position[0], v.position[1], v.position[2], v.normal[0],
                                                    v.normal[1], v.normal[2], v.u, v.v);
                // A place equal to the number of vertices this slot has so far means a new one, so
                // the list and the image must grow together. With firstVertex 100 and 103 vertices
                // in the image, 3 is new and becomes index 103, while 1 is the existing vertex
                // 101.
                if (size_t(k) == image.vertices.size() - firstVertex) image.vertices.push_back(v);
                t.index[size_t(c)] = uint16_t(firstVertex + size_t(k));
            }
            image.triangles.push_back(t);
        }
        part.vertexEnd = uint16_t(image.vertices.size());
        part.triangleEnd = uint16_t(image.triangles.size());
        const int material = slot / 4;
        part.texture = TextureField(engine, material);
        part.faceBits = FaceBitsOf(uint32_t(slot % 4) << 4);
        // Transparency: bit 0 of byte 16 for Viper Racing, where it shares
        // the bit that also marks faces without flag 0x20 (the game reads
        // it there); bit 0 of byte 17 for Nascar Heat.
        if (Transparent(engine, material)) {
            if (game == kViperRacing)
                part.faceBits |= 1;
            else
                part.alphaBits = 1;
        }
        bySlot[slot] = part;
    }
    for (auto& [slot, part] : bySlot) image.parts.push_back(part);
}

bool BuildImage(tObjectSet& objects, const std::string& base, const CDirect3D& engine, Game game, Image& image,
                std::string& error) {
    struct Group {
        int number;
        const tObject* object;
    };
    std::vector<Group> groups;
    size_t faces = 0;
    // Groups are found by exact name, and missing numbers are skipped, so a car need not have them
    // without gaps.
    for (int g = 0; g < kWrittenGroups; ++g) {
        const std::string name = base + "[" + std::to_string(g) + "]";
        const int index = objects.FindObject(name.c_str());
        if (index < 0) continue;
        tObject& object = objects.objects[index];
        // Refused before any welding, since a value that is not a number equals nothing, not even
        // itself.
        if (!filterkit::AllFinite(object)) {
            error = filterkit::NotFiniteReason(object);
            return false;
        }
        // Takes the group out of the selection that BuildModImages is walking: with "car[0]" and
        // "car[3]" both selected, the car is written once.
        object.UnSelect();
        groups.push_back({g, &object});
        faces += size_t(std::max(object.faces.count, 0));
    }
    // The groups go into the file from the last to the first, each straight
    // after the one before it; a triangle a face, a vertex at most a corner.
    image.triangles.reserve(faces);
    // Capped because a car with more than 0xFFFF vertices is refused below anyway.
    image.vertices.reserve(std::min<size_t>(3 * faces, 0x10000));
    // Shared by the groups to reuse their memory; AppendGroup empties both before each slot, so no
    // vertex is welded across slots.
    CVertexWeldList known;
    CVertexUvCache cache;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        AppendGroup(*it->object, it->number, engine, game, image, known, cache);
        if (image.vertices.size() > 0xFFFF || image.triangles.size() > 0xFFFF) {
            error = "the car \"" + base + "\" has more vertices or triangles than the file can number";
            return false;
        }
    }
    const std::string prefix = base + ":";
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        // Markers belong to a car by the case-sensitive start of their name, and are written in
        // scene order, selected or not.
        if (std::strncmp(o.name, prefix.c_str(), prefix.size()) != 0) continue;
        Marker m;
        const char* colon = std::strchr(o.name, ':');
        m.name = std::string(colon + 1).substr(0, kMarkerNameField - 1);
        const tPOINT axes[3] = {GetMatrixXVector(o.matrix), GetMatrixYVector(o.matrix), GetMatrixZVector(o.matrix)};
        for (int a = 0; a < 3; ++a) m.axes[size_t(a)] = {-axes[a].x, axes[a].y, axes[a].z};
        const tPOINT p = GetMatrixPosition(o.matrix);
        m.position = {-p.x, p.y, p.z};
        image.markers.push_back(m);
    }
    return true;
}

}  // namespace

std::string ImportBaseName(const std::string& path) {
    std::string name = LowerCase(path);
    if (size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
    // Drops the last four characters, taken as the extension: "C:\Cars\Viper.MOD" gives "viper". A
    // file name shorter than that gives an empty base.
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    // Room for the longest group mark, "[99]", in an object name.
    if (name.size() > kBaseNameLimit) name.resize(kBaseNameLimit);
    return name;
}

bool ImageBuildsAnObject(const Image& image) {
    // MakeMarker builds an object from whatever marker it gets, so one is enough.
    if (!image.markers.empty()) return true;
    // A part's triangles lie inside its vertices (the reader checks it), so a
    // part with triangles makes its group an object.
    for (const Part& p : image.parts)
        if (p.triangleEnd > p.firstTriangle) return true;
    return false;
}

void AddModImage(const Image& image, const std::string& baseName, tObjectSet& objects, CDirect3D& engine) {
    // One material per part, in part order, because MakeGroupObject looks them up by the part's
    // index. Equal textures are not shared.
    std::vector<int> materials;
    materials.reserve(image.parts.size());
    for (const Part& p : image.parts) materials.push_back(CreatePartMaterial(p, engine));
    for (int g = 0; g < kGroupLimit; ++g)
        if (std::unique_ptr<tObject> object = MakeGroupObject(image, materials, g, baseName))
            HandOverObject(&objects, std::move(object));
    // The markers come after the groups, so the set gets the car's objects first, in ascending
    // group number.
    for (const Marker& m : image.markers) HandOverObject(&objects, MakeMarker(m, baseName));
}

bool BuildModImages(tObjectSet& objects, const CDirect3D& engine, Game game, std::vector<uint8_t>& bytes,
                    std::string& error) {
    // Walks the selection while BuildImage takes the groups it has used out of it, so each car is
    // met once and its image is appended to bytes. After a failure bytes may already hold the
    // earlier cars, so the caller must not write them.
    for (int i = 0; i < objects.count; ++i) {
        if (!objects.objects[i].Selected()) continue;
        std::string base = objects.objects[i].name;
        // "car[3]" gives "car". A name without a bracket is used whole, so a selected marker
        // "car:wheel" looks for groups such as "car:wheel[0]" and not for those of "car".
        if (size_t bracket = base.find('['); bracket != std::string::npos) base.resize(bracket);
        Image image;
        if (!BuildImage(objects, base, engine, game, image, error)) return false;
        // An image without triangles and markers is no car the import reads.
        if (image.triangles.empty() && image.markers.empty()) {
            error = "the object \"" + std::string(objects.objects[i].name).substr(0, 60) +
                    "\" names no group [0] to [60] of a car with faces, and no marker";
            return false;
        }
        if (!WriteModImage(image, bytes, error)) return false;
    }
    return true;
}

}  // namespace viperheat
