/*
 * Converts between FFF meshes and scene objects in both directions. Reading, AddFffObject turns
 * texture chunks into engine materials, fills a tObject with converted vertices and faces, then
 * settles normals, rotation and unused vertices before handing the object to the set. Writing,
 * BuildFffMesh welds face corners into unique keys, whose numbers then serve as position, normal
 * and UV indices alike, and AddRuns sorts the faces into runs by material and flags. Mesh indices
 * are used without a test when reading, so the mesh must already satisfy the rules of the FFF
 * reader.
 */
#include "zedezu/fff_scene.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/weldlist.h"
#include "zedezu/text.h"

namespace zedezu {
namespace {

using fff::kUnit;

constexpr DWORD kHighBlending = 0x40;
constexpr DWORD kNoTextureBlend = 0x20;

// Negating both x and z is a half turn about the y axis, not a mirror, so triangles keep their
// facing without a change of corner order. With a zero origin, file x = 100 becomes scene x =
// -1.526.
tPOINT ToScene(const fff::Vec3& f, const tPOINT& o) {
    return {o.x - kUnit * f.x, o.y + kUnit * f.y, o.z - kUnit * f.z};
}
tPOINT NormalToScene(const fff::Vec3& n) { return {-n.x, n.y, -n.z}; }
fff::Vec3 ToFile(const tPOINT& p, const tPOINT& o) {
    return {-(p.x - o.x) / kUnit, (p.y - o.y) / kUnit, -(p.z - o.z) / kUnit};
}
fff::Vec3 NormalToFile(const tPOINT& n) { return {-n.x, n.y, -n.z}; }

// ---- reading ----

// The material a texture chunk picks: names outside "data\" are the stock
// texture; the file part of the others, with ".pcx" read as ".png", is the
// child or lights texture or a new material of its own.
int TextureMaterial(const fff::Texture& texture, CDirect3D& engine, const PartMaterials& materials) {
    std::string name = LowerCase(texture.name);
    // The name "L" that the writer uses for stock has no folder, so it comes back here as the
    // stock material.
    if (name.find("data\\") == std::string::npos) return materials.stock;
    std::optional<std::string> file = MakePathComponent(name);
    if (!file) return materials.stock;
    name = *file;
    ReplaceAndCut(name, ".pcx", ".png");
    if (name == "child.png") return materials.child;
    if (name == "lights.png") return materials.lights;
    const bool opaque = texture.mode == fff::kModeOpaque;
    const float c = opaque ? 1.0f : 0.0f;
    return engine.CreateMaterial(
        {.r = c,
         .g = c,
         .b = c,
         .specular = 1,
         .power = 80,
         .primary = name.c_str(),
         .reflection = "chrome.bmp",
         .name = name.c_str(),
         .flags = 3,
         .ops = {opaque ? D3DTOP_MODULATE : D3DTOP_ADD, D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE},
         .alphaKind = 1,
         .alphaFunc = D3DCMP_GREATEREQUAL});
}

// Reads back what AddRuns encodes. An env of 50 is 0x32 and passes the mask test; 70 is 0x46,
// which shares only bit 0x02 with the mask, so it sets neither render flag. A blend of 2, written
// for additive materials, leaves AF_MISC1 alone.
void ApplyRunFlags(tFace& face, const fff::Run& run) {
    if (run.env == 0) face.renderFlags |= kNoTextureBlend;
    if ((run.env & 0x32) == 0x32) face.renderFlags |= kHighBlending;
    if (run.blend == 1) face.SetFlag(AF_MISC1);
}

// Positions become vertices one for one, so triangle indices carry over as they are.
// textureMaterial must hold one entry per mesh texture, in the same order, because runs index it.
void FillObject(tObject& object, const fff::Mesh& mesh, const std::vector<int>& textureMaterial, int stock,
                const tPOINT& origin) {
    // Each element is written once, whole: a default one with what the file gives.
    const int n = int(mesh.positions.size());
    InitForOverwrite(object.vertices, n);
    // Normals are used only when there is one per position; otherwise zero normals stand in until
    // AddFffObject has them computed.
    const bool normals = mesh.normals.size() == mesh.positions.size();
    for (int i = 0; i < n; ++i)
        (new (&object.vertices.items[i]) tNormalVertex)
            ->MakeVertex(ToScene(mesh.positions[size_t(i)], origin),
                         normals ? NormalToScene(mesh.normals[size_t(i)]) : tPOINT{0, 0, 0});
    // The face array needs its exact size up front, because the loop below builds faces in place
    // at f without a bounds test.
    size_t faces = 0;
    for (const fff::Run& run : mesh.runs) faces += run.triangles.size();
    InitForOverwrite(object.faces, int(faces));
    int f = 0;
    for (const fff::Run& run : mesh.runs) {
        const int material = run.texture >= 0 ? textureMaterial[size_t(run.texture)] : stock;
        for (const fff::Triangle& t : run.triangles) {
            tFace& face = *new (&object.faces.items[f++]) tFace;
            face.MakeFace(int(t.position[0]), int(t.position[1]), int(t.position[2]));
            for (int c = 0; c < 3; ++c) {
                face.u[c] = mesh.uvs[t.uv[c]].u;
                face.v[c] = mesh.uvs[t.uv[c]].v;
            }
            face.materialIndex = material;
            ApplyRunFlags(face, run);
        }
    }
}

// The three turns share one centre and do not commute, so another order would give another pose.
// The marks select the vertices to turn and are cleared again so that none reach a later step.
void RotateObject(tObject& object, const float* angles, const tPOINT& centre) {
    object.vertices.MarkAll();
    const tPOINT x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    object.Rotate(nullptr, angles[0], 1, 0, &x, &centre);
    object.Rotate(nullptr, -angles[1], 1, 0, &y, &centre);
    object.Rotate(nullptr, angles[2], 1, 0, &z, &centre);
    object.vertices.UnMarkAll();
}

// True when every position of the mesh is a corner of one of its triangles.
bool EveryPositionUsed(const fff::Mesh& mesh) {
    std::vector<bool> used(mesh.positions.size(), false);
    size_t count = 0;
    for (const fff::Run& run : mesh.runs)
        for (const fff::Triangle& t : run.triangles)
            for (uint32_t p : t.position)
                if (!used[p]) {
                    used[p] = true;
                    ++count;
                }
    return count == used.size();
}

void RemoveUnusedVertices(tObject& object) {
    object.vertices.MarkAll();
    for (int i = 0; i < object.faces.count; ++i)
        for (int v : object.faces.items[i].vertexIndex) object.vertices.items[v].UnMark();
    // Face indices must slide down while the marked, unused vertices are still in place, since the
    // marks tell how far. With vertex 1 of four unused, a face (0, 2, 3) becomes (0, 1, 2); only
    // then can the vertex go.
    object.faces.SlideIndexes(object.vertices, 1, 0, 0, 0);
    object.vertices.DeleteVertices(1, 0, 0, 0);
    object.vertices.UnMarkAll();
}

// ---- writing ----

uint32_t ColourWord(const D3DCOLORVALUE& c) {
    // The negated test sends NaN to 0 along with negative values, and the upper clamp comes before
    // the cast because converting a float outside the integer's range is undefined. Fractions are
    // cut off: 0.5 gives 127.5, then 127.
    auto channel = [](float f) -> uint32_t {
        const float v = 255.0f * f;
        if (!(v > 0)) return 0;
        return v >= 255.0f ? 255u : uint32_t(v);
    };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

bool IsAdditive(const tMaterialRecord& m) { return m.blend.dest == 2; }

fff::Texture MaterialTexture(const CDirect3D& engine, int index) {
    const tMaterialRecord& m = engine.materials.records[size_t(index)];
    const std::string name = m.name;
    const char* primary = EngineTextureName(engine, m.textureIndex[TS_PRIMARY]);
    fff::Texture t;
    // The stock test comes first, so it wins over a child tag. A null or empty primary name also
    // ends here, before a string is built from the pointer.
    if (name.find("[stock]") != std::string::npos || !primary || !*primary) {
        t.mode = fff::kModeOpaque;
        t.name = "L";
        return t;
    }
    const size_t child = name.find("[child]");
    // Seven is the length of the tag, and what follows it is the texture name:
    // "x[child]data\a.png" yields "data\a.png", which the replacement below turns into
    // "data\a.pcx".
    t.name = child != std::string::npos ? name.substr(child + 7) : std::string(primary);
    t.mode = IsAdditive(m) ? fff::kModeAdditive : fff::kModeOpaque;
    const size_t png = t.name.find(".png");
    if (png != std::string::npos) t.name.replace(png, 4, ".pcx");
    return t;
}

// Without high the result is 70, or 0 when noBlend is set. With high it is 50, and 0 only when
// noBlend and misc are both set, so high with noBlend alone is still written as 50.
uint32_t EnvValue(bool high, bool noBlend, bool misc) {
    if (!high) return noBlend ? 0 : 70;
    return (noBlend && misc) ? 0 : 50;
}

// The unique corners of the object and, per face corner, its key.
struct Keys {
    CVertexWeldList list;
    std::vector<int> corner;  // 3 per face
};

// Welds corners that agree in position, normal and UV into one key. A vertex used with two
// different UVs, as on a texture seam, becomes two keys, so there can be more keys than object
// vertices.
Keys BuildKeys(const tObject& object) {
    Keys keys;
    keys.corner.resize(size_t(object.faces.count) * 3);
    keys.list.Reserve(object.vertices.count);  // as many as the object's, where each has one UV
    // A corner of a vertex and UV met before has the key found for it then.
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    static const tNormalVertex kNone;
    for (int f = 0; f < object.faces.count; ++f) {
        const tFace& face = object.faces.items[f];
        for (int c = 0; c < 3; ++c) {
            const int index = face.vertexIndex[c];
            const bool valid = object.vertices.Valid(index);
            const tNormalVertex& v = valid ? object.vertices.items[index] : kNone;
            const tPOINT& p = v.position;
            const tPOINT& n = v.normal;
            keys.corner[size_t(f) * 3 + size_t(c)] =
                valid ? cache.Weld(keys.list, index, p.x, p.y, p.z, n.x, n.y, n.z, face.u[c], face.v[c])
                      : keys.list.FindOrAdd(p.x, p.y, p.z, n.x, n.y, n.z, face.u[c], face.v[c]);
        }
    }
    return keys;
}

tPOINT VertexOf(const tObject& object, int index) {
    return object.vertices.Valid(index) ? object.vertices.items[index].position : tPOINT{0, 0, 0};
}

// Expresses p in the skewed frame of the nearest reference face: corner a is the origin, the edges
// to b and c are two axes and their cross product is the third. The caller must make sure the
// reference has a face, because FindNearestFace returns 0 even without one.
fff::Placement PlaceOn(const tObject& reference, const tPOINT& p, uint32_t vertex) {
    const tFace& face = reference.faces.items[FindNearestFace(reference, p)];
    const tPOINT a = VertexOf(reference, face.vertexIndex[0]), b = VertexOf(reference, face.vertexIndex[1]),
                 c = VertexOf(reference, face.vertexIndex[2]);
    tMATRIX frame;
    SetIdentityMatrix(frame);
    SetMatrixXVector(frame, b - a);
    SetMatrixYVector(frame, c - a);
    SetMatrixZVector(frame, CrossProduct(b - a, c - a));
    tMATRIX inverse;
    MatrixInvert(inverse, frame);
    tPOINT local;
    TransformPoint(local, p - a, inverse);
    fff::Placement r;
    r.a = uint32_t(face.vertexIndex[0]);
    r.b = uint32_t(face.vertexIndex[1]);
    r.c = uint32_t(face.vertexIndex[2]);
    // For p = a + 0.5 (b - a) + 0.25 (c - a), local is (0.5, 0.25, 0), so s is about 32765 and t
    // about 16383. The third value counts multiples of the cross product, not a distance, and is
    // scaled by 1000 alone.
    r.s = local.x / kUnit * 1000.0f;
    r.t = local.y / kUnit * 1000.0f;
    r.w = local.z * 1000.0f;
    r.vertex = vertex;
    return r;
}

// Faces whose material the engine does not know are written with the stock
// texture after the others, so that no face is lost.
bool HasUnknownMaterial(const tFace& face, const CDirect3D& engine) {
    return !engine.materials.IsValid(face.materialIndex);
}

// The group of FaceInGroup a face falls in: its material (the engine's
// count for one the engine does not know), then its render and face flags
// as the bits high, noBlend, misc of the combination.
size_t GroupOf(const tFace& face, const CDirect3D& engine) {
    const int materials = engine.materials.count();
    const size_t material = size_t(HasUnknownMaterial(face, engine) ? materials : face.materialIndex);
    const size_t high = (face.renderFlags & kHighBlending) ? 1 : 0;
    const size_t noBlend = (face.renderFlags & kNoTextureBlend) ? 1 : 0;
    const size_t misc = face.HasFlag(AF_MISC1) ? 1 : 0;
    // Each material owns eight consecutive groups: material 2 with high and misc set gives 2 * 8 +
    // 5 = 21.
    return material * 8 + (high << 2 | noBlend << 1 | misc);
}

void AddRuns(const tObject& object, const Keys& keys, const CDirect3D& engine, fff::Mesh& mesh) {
    // The engine's materials in index order, then the faces whose material
    // the engine does not know; in each, the eight flag combinations in
    // order, each run its faces in the object's order.  One pass counts the
    // groups' faces, one puts each face's triangle into its run.
    const int materials = engine.materials.count();
    std::vector<fff::Run> groups(size_t(materials + 1) * 8);
    std::vector<size_t> counts(groups.size(), 0);
    for (int f = 0; f < object.faces.count; ++f) ++counts[GroupOf(object.faces.items[f], engine)];
    for (size_t g = 0; g < groups.size(); ++g) groups[g].triangles.reserve(counts[g]);
    for (int f = 0; f < object.faces.count; ++f) {
        const size_t g = GroupOf(object.faces.items[f], engine);
        const int m = int(g / 8) < materials ? int(g / 8) : -1;
        fff::Triangle t;
        for (int c = 0; c < 3; ++c) t.position[c] = t.uv[c] = uint32_t(keys.corner[size_t(f) * 3 + size_t(c)]);
        t.word = uint32_t(m < 0 ? 0 : m);
        groups[g].triangles.push_back(t);
    }
    for (int i = 0; i <= materials; ++i) {
        const int m = i < materials ? i : -1;
        int textureIndex = -1;
        for (int combo = 0; combo < 8; ++combo) {
            const int misc = combo & 1, noBlend = (combo >> 1) & 1, high = (combo >> 2) & 1;
            fff::Run& run = groups[size_t(i) * 8 + size_t(combo)];
            if (run.triangles.empty()) continue;
            // The texture is added at a material's first run with faces and shared by its other
            // flag combinations, so a material without faces adds none. Every run gets a texture
            // index this way, which also meets the writer's rule on run order.
            if (textureIndex < 0) {
                mesh.textures.push_back(m < 0 ? fff::Texture{fff::kModeOpaque, "L"} : MaterialTexture(engine, m));
                textureIndex = int(mesh.textures.size()) - 1;
            }
            const bool additive = m >= 0 && IsAdditive(engine.materials.records[size_t(m)]);
            run.texture = textureIndex;
            // Additive takes precedence: the misc bit reaches the file as blend 1 only when the
            // material is not additive.
            run.blend = additive ? 2 : uint32_t(misc);
            run.env = EnvValue(high, noBlend, misc);
            mesh.runs.push_back(std::move(run));
        }
    }
}

}  // namespace

// The extension is looked up in a lower-case copy but cut from the original, so the title keeps
// its case. Part "body", title "Car.FFF", suffix "{shadow}" and lod 127 give
// "(body)Car{shadow}:127"; a null part leaves empty parentheses.
std::string FffObjectName(const char* part, const std::string& title, const char* suffix, unsigned lod) {
    std::string cut = title;
    const size_t ext = LowerCase(cut).find(".fff");
    if (ext != std::string::npos) cut.resize(ext);
    return "(" + std::string(part ? part : "") + ")" + cut + (suffix ? suffix : "") + ":" + std::to_string(lod);
}

int AddFffObject(const fff::Mesh& mesh, const std::string& title, tObjectSet& objects, CDirect3D& engine,
                 const PartMaterials& materials, const PlaceOptions& place) {
    // Leaving before any material is created keeps the engine unchanged for an empty mesh.
    if (mesh.positions.empty() || mesh.runs.empty()) return -1;
    std::vector<int> textureMaterial;
    for (const fff::Texture& t : mesh.textures) textureMaterial.push_back(TextureMaterial(t, engine, materials));
    const tPOINT origin = place.offset ? *place.offset : tPOINT{0, 0, 0};
    auto object = std::make_unique<tObject>(title.c_str());
    // The offset goes into the matrix and, through FillObject, into the vertices too. The vertices
    // are thus absolute, and BuildFffMesh can subtract the matrix position again when it writes
    // with a pivot.
    if (place.offset) SetMatrixPosition(object->matrix, origin);
    FillObject(*object, mesh, textureMaterial, materials.stock, origin);
    // Normals from the file are only brought to unit length; missing ones are computed from the
    // geometry, so this has to follow FillObject.
    object->vertices.MarkAll();
    if (mesh.normals.size() == mesh.positions.size())
        object->NormalizeNormals(1, 0);
    else
        object->UpdateNormals(1, 0);
    object->vertices.UnMarkAll();
    if (place.angles) RotateObject(*object, place.angles, origin);
    if (!EveryPositionUsed(mesh)) RemoveUnusedVertices(*object);
    if (mesh.hasFlag && (mesh.flag & 0x8)) object->SetFlag(AF_MISC1);
    object->SetName(FffObjectName(place.part, title, place.suffix, place.lod).c_str());
    return HandOverObject(&objects, std::move(object));
}

bool FaceInGroup(const tFace& face, int material, int high, int noBlend, int misc) {
    if (material >= 0 && face.materialIndex != material) return false;
    auto agrees = [](int test, bool set) { return test < 0 || (test > 0) == set; };
    return agrees(high, face.renderFlags & kHighBlending) && agrees(noBlend, face.renderFlags & kNoTextureBlend) &&
           agrees(misc, face.HasFlag(AF_MISC1));
}

int CountGroupFaces(const tObject& object, int material, int high, int noBlend, int misc) {
    int n = 0;
    for (int f = 0; f < object.faces.count; ++f) n += FaceInGroup(object.faces.items[f], material, high, noBlend, misc);
    return n;
}

int FindNearestFace(const tObject& object, const tPOINT& p) {
    int best = 0;
    float bestDistance = 0;
    for (int f = 0; f < object.faces.count; ++f) {
        const float d = Dist3D(object.GetFaceCenterPoint(f), p);
        if (f == 0 || d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    return best;
}

fff::Mesh BuildFffMesh(const tObject& object, const tObject* reference, const CDirect3D& engine, tPOINT* pivot,
                       std::vector<std::string>& notes) {
    fff::Mesh mesh;
    const Keys keys = BuildKeys(object);
    tPOINT origin{0, 0, 0};
    if (pivot) {
        origin = GetMatrixPosition(object.matrix);
        *pivot = origin;
    } else {
        mesh.hasFlag = true;
        mesh.flag = 8;
    }
    const size_t count = size_t(keys.list.Count());
    mesh.positions.reserve(count);
    mesh.normals.reserve(count);
    mesh.uvs.reserve(count);
    // Entry k of all three tables must come from key k, or the triangles built by AddRuns would
    // point at the wrong data.
    for (int k = 0; k < keys.list.Count(); ++k) {
        const float* v = keys.list.Key(k).value;
        mesh.positions.push_back(ToFile(tPOINT{v[0], v[1], v[2]}, origin));
        mesh.normals.push_back(NormalToFile(tPOINT{v[3], v[4], v[5]}));
        mesh.uvs.push_back(fff::Vec2{v[6], v[7]});
    }
    for (const tMaterialRecord& m : engine.materials.records) mesh.colours.push_back(ColourWord(m.material.ambient));
    if (reference && !pivot) {
        if (reference->faces.count == 0) {
            notes.push_back(std::string(object.name) + ": the physics object " + reference->name +
                            " has no faces, no vertex was placed on it");
        } else {
            for (int k = 0; k < keys.list.Count(); ++k) {
                const float* v = keys.list.Key(k).value;
                // Placement works in scene coordinates, so it takes the key's own position, not
                // the converted one in mesh.positions.
                mesh.placements.push_back(PlaceOn(*reference, tPOINT{v[0], v[1], v[2]}, uint32_t(k)));
            }
        }
    }
    AddRuns(object, keys, engine, mesh);
    return mesh;
}

}  // namespace zedezu
