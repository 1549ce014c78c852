/*
 * Converts between the records of a VRL file and scene objects, in both directions. AddVrlMesh
 * settles the materials first, then fills vertices and faces, and hands the finished object to the
 * scene; BuildVrlFile checks the object, numbers its textures and then writes vertices and
 * polygons. Both directions negate z in positions, negate x and y in normals, and reverse the
 * corner order of a face. These three belong together, so a change on one side needs its
 * counterpart on the other.
 */
#include "sportscar/scene_adapter.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "dravel/math.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/material_lookup.h"

namespace sportscar {

using namespace vrlfile;

namespace {

// 36 is 0x24, so it differs from kTexturedFlags in the bit 0x10 alone. The import compares the
// whole word with it, not single bits.
constexpr uint32_t kColourFlags = 36;  // an untextured polygon
constexpr uint32_t kTexturedFlags = 0x34;
constexpr uint32_t kOneSided = 0x9000;  // game 2: both bits for faces without 0x20
constexpr uint32_t kFlag10 = 0x800;
constexpr uint32_t kRgbaTransparency = 0x2;  // game 1

// ---- reading ----

int TextureMaterial(const std::string& stored, CDirect3D& engine) {
    std::string file = stored;
    // The stored name counts up to its first blank: "door 01" gives "door.bmp". A blank at the
    // very start does not cut, as that would leave nothing.
    if (size_t blank = file.find(' '); blank != std::string::npos && blank > 0) file.resize(blank);
    file += ".bmp";
    // A partial match also finds the name built below, so a second import reuses the material
    // instead of adding one.
    if (const int found = filterkit::FindMaterialByName(engine, file.c_str(), filterkit::NameMatch::Contains);
        found >= 0)
        return found;
    // The file name stands after the last blank, which is where TextureField looks for it on
    // export.
    const std::string name = "Textured Material: " + file;
    return engine.CreateMaterial({.specular = 1,
                                  .power = 80,
                                  .primary = file.c_str(),
                                  .reflection = "chrome.bmp",
                                  .name = name.c_str(),
                                  .flags = 0,
                                  .alphaRef = 0,
                                  .alphaFunc = D3DCMP_NEVER});
}

int ColourMaterial(uint32_t colour, CDirect3D& engine) {
    // Red is in the low byte: 0x0080FF gives r = 1, g = 128/255 and b = 0.
    const float r = float(colour & 0xFF) / 255.0f, g = float((colour >> 8) & 0xFF) / 255.0f,
                b = float((colour >> 16) & 0xFF) / 255.0f;
    for (int m = 0; m < engine.materials.count(); ++m) {
        const tMaterialRecord* record = engine.materials.Get(m);
        const auto& c = record->material.diffuse;
        // Exact comparison works for colours made by the same division by 255. Materials with a
        // primary texture are passed over, whatever their colour.
        if (record->textureIndex[TS_PRIMARY] < 0 && c.r == r && c.g == g && c.b == b) return m;
    }
    return engine.CreateMaterial({.r = r,
                                  .g = g,
                                  .b = b,
                                  .specular = 1,
                                  .power = 80,
                                  .name = "Colored Material",
                                  .flags = 0,
                                  .ops = {D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                  .alphaRef = 0,
                                  .alphaFunc = D3DCMP_NEVER});
}

void ReadFlags(Game game, uint32_t flags, tFace& face) {
    if (game == kSportsCarGT) {
        if (flags & kRgbaTransparency) face.SetFlag(AF_MISC1);
    } else if ((flags & kOneSided) != kOneSided) {
        face.renderFlags |= 0x20;
    }
    if (flags & kFlag10) face.renderFlags |= 0x10;
}

// ---- writing ----

// Plane distance of the written corners: Newell normal n, -(n . p0) / |n|.
float PlaneDistance(const tPOINT p[3]) {
    double nx = 0, ny = 0, nz = 0;
    // The corners (0,0,2), (1,0,2), (0,1,2) give the normal (0,0,1) and so the distance -2. Sums
    // are kept in double to lose less on large coordinates.
    for (int e = 0; e < 3; ++e) {
        const tPOINT& a = p[e];
        const tPOINT& b = p[(e + 1) % 3];
        nx += double(a.y - b.y) * (a.z + b.z);
        ny += double(a.z - b.z) * (a.x + b.x);
        nz += double(a.x - b.x) * (a.y + b.y);
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Corners on one line or in one point have no normal, and the division below would be by zero.
    if (length == 0) return 0;
    return float(-(nx * p[0].x + ny * p[0].y + nz * p[0].z) / length);
}

uint8_t ColourByte(float c) {
    const float v = c * 255.0f;
    // The range is tested before the cast, because converting an out-of-range float to a byte is
    // undefined. The fraction is dropped: 0.5 gives 127.5 and then 127.
    return v >= 255.0f ? 255 : v > 0 ? uint8_t(v) : 0;
}

// The stored name of a texture: the material name's last word without its
// extension.
std::string TextureField(const char* materialName) {
    // "Textured Material: door.bmp" becomes "door.bmp" and then "door", which undoes the naming in
    // TextureMaterial.
    std::string name = materialName;
    if (size_t blank = name.rfind(' '); blank != std::string::npos) name.erase(0, blank + 1);
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name.substr(0, kTextureField - 1);
}

uint32_t Bits(float f) {
    // The polygon record consists of 32-bit words, so a float goes in by its bit pattern, not by
    // its value.
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

}  // namespace

void AddVrlMesh(const File& f, const std::string& name, tObjectSet& objects, CDirect3D& engine) {
    std::vector<int> textures;
    // One entry per stored name, even if two names lead to the same material, because polygons
    // refer to textures by position in this list.
    for (const std::string& t : f.textures) textures.push_back(TextureMaterial(t, engine));
    std::map<uint32_t, int> colours;
    std::vector<int> colourOf;
    colourOf.reserve(f.polygons.size());
    int faceCount = 0;
    // Runs of polygons of one colour find its material once.
    uint32_t lastRgb = 0;
    int lastMaterial = -1;
    for (const auto& p : f.polygons) {
        const uint32_t rgb = p[kColour] & 0xFFFFFF;
        // The test for -1 makes the first polygon look its colour up even when it is black and so
        // equals the initial lastRgb.
        if (lastMaterial < 0 || rgb != lastRgb) {
            auto it = colours.find(rgb);
            if (it == colours.end()) it = colours.emplace(rgb, ColourMaterial(rgb, engine)).first;
            lastRgb = rgb;
            lastMaterial = it->second;
        }
        colourOf.push_back(lastMaterial);
        // A polygon of n corners becomes n - 2 triangles. The sum must match what the fan loop
        // below constructs, since the face table is sized by it and not filled beforehand.
        faceCount += int(p[kCornerCount]) - 2;
    }
    // Each vertex and face is written once, whole, into room not filled first.
    auto object = std::make_unique<tObject>(name.c_str());
    InitForOverwrite(object->vertices, int(f.positions.size()));
    InitForOverwrite(object->faces, faceCount);
    for (size_t i = 0; i < f.positions.size(); ++i) {
        const auto& p = f.positions[i];
        tPOINT normal{0, 0, 0};
        // Game 1 gives each vertex a run of normal indices, which are averaged here. In game 2 the
        // normals start at zero and are gathered from the polygons further down.
        if (f.game == kSportsCarGT && f.normalCounts[i] > 0) {
            for (uint32_t k = 0; k < f.normalCounts[i]; ++k) {
                const auto& n = f.normals[f.normalIndexes[f.normalStarts[i] + k]];
                normal = normal + tPOINT{n[0], n[1], n[2]};
            }
            const float count = float(f.normalCounts[i]);
            normal = {-normal.x / count, -normal.y / count, normal.z / count};
        }
        (new (&object->vertices.items[i]) tNormalVertex)->MakeVertex({p[0], p[1], -p[2]}, normal);
    }
    int out = 0;
    for (size_t k = 0; k < f.polygons.size(); ++k) {
        const auto& p = f.polygons[k];
        const uint32_t s = p[kFirstCorner], n = p[kCornerCount], flags = p[kFaceFlags];
        const int texture = p[kTextureNumber] < textures.size() ? textures[p[kTextureNumber]] : 0;
        // The polygon's own colour is taken only in game 1 and only when the flag word is exactly
        // 36. Otherwise the texture decides, and a number past the texture list falls back to
        // material 0.
        const int material = f.game == kSportsCarGT && flags == kColourFlags ? colourOf[k] : texture;
        // A fan around the first corner with the winding reversed: s = 10 and n = 5 give
        // (10,12,11), (10,13,12) and (10,14,13).
        for (uint32_t j = 2; j < n; ++j) {
            tFace& face = *new (&object->faces.items[out++]) tFace;
            const uint32_t corners[3] = {s, s + j, s + j - 1};
            for (int c = 0; c < 3; ++c) {
                face.vertexIndex[c] = int(f.cornerVertex[corners[c]]);
                // The sign of the stored coordinates is dropped: -0.25 is read as 0.25.
                face.u[c] = std::fabs(f.cornerU[corners[c]]);
                face.v[c] = std::fabs(f.cornerV[corners[c]]);
            }
            face.materialIndex = material;
            ReadFlags(f.game, flags, face);
            if (f.game != kFormulaOne2000) continue;
            const auto& pn = f.normals[p[kNormalIndex]];
            for (int c = 0; c < 3; ++c) {
                tPOINT& vn = object->vertices.items[face.vertexIndex[c]].normal;
                // Each face halves what is there and adds half of its own normal, so later faces
                // weigh more: after two faces the first counts 1/4 and the second 1/2. The result
                // depends on polygon order.
                vn = {(vn.x - pn[0]) / 2, (vn.y - pn[1]) / 2, (vn.z + pn[2]) / 2};
            }
        }
    }
    // The averages and blends above are not of unit length. The vertices are marked just for this
    // call and unmarked again, so the object reaches the scene with no vertex marked.
    object->vertices.MarkAll();
    object->NormalizeNormals(1, 0);
    object->vertices.UnMarkAll();
    HandOverObject(&objects, std::move(object));
}

bool BuildVrlFile(const tObject& object, const CDirect3D& engine, Game game, File& f, std::string& error) {
    const int V = object.vertices.count, P = object.faces.count;
    // Has to come before the loops below, which use the faces' vertex indices without checking
    // them.
    if (filterkit::FirstFaceOutside(object) >= 0) {
        error = std::string("a face of the object \"") + object.name + "\" names a vertex it does not have";
        return false;
    }
    // A file of no polygon is one its import refuses.
    if (P == 0) {
        error = std::string("the object \"") + object.name + "\" has no faces";
        return false;
    }
    if (!filterkit::AllFinite(object)) {
        error = filterkit::NotFiniteReason(object);
        return false;
    }
    const bool one = game == kSportsCarGT;
    // Cleared only after the checks, so a refused object leaves the caller's records as they were.
    f = File{};
    f.game = game;
    f.lead = DefaultLead(game);
    // Textured materials numbered in the order the faces first use them.
    std::map<int, uint32_t> numbers;
    std::vector<int> numbered;
    auto textured = [&](int m) {
        const tMaterialRecord* r = engine.materials.Get(m);
        // A material without a record counts as untextured; its faces then keep colour word 0.
        return r && r->textureIndex[TS_PRIMARY] >= 0;
    };
    for (int i = 0; i < P; ++i) {
        const int m = object.faces.items[i].materialIndex;
        // emplace reports true only for a new key: faces using materials 5, 2, 5 give the numbers
        // 5 -> 0 and 2 -> 1, with numbered = {5, 2}.
        if (textured(m) && numbers.emplace(m, uint32_t(numbered.size())).second) numbered.push_back(m);
    }
    f.positions.reserve(size_t(V));
    if (one)
        for (auto* list : {&f.normalStarts, &f.normalCounts, &f.normalIndexes}) list->reserve(size_t(V));
    for (int i = 0; i < V; ++i) {
        const tPOINT& p = object.vertices.items[i].position;
        f.positions.push_back({p.x, p.y, -p.z, 0});
        if (!one) continue;
        // Each vertex gets a run of one normal, its own, so the averaging on import divides by 1.
        f.normalStarts.push_back(uint32_t(i));
        f.normalCounts.push_back(1);
        f.normalIndexes.push_back(uint32_t(i));
        const tPOINT& n = object.vertices.items[i].normal;
        f.normals.push_back({-n.x, -n.y, n.z, 0});
    }
    f.cornerVertex.reserve(3 * size_t(P));
    f.cornerU.reserve(3 * size_t(P));
    f.cornerV.reserve(3 * size_t(P));
    f.normals.reserve(size_t(one ? V + P : P));
    f.polygons.reserve(size_t(P));
    // The import turns written corners 0, 1, 2 into 0, 2, 1, so swapping here too brings a face
    // back with its original order.
    static constexpr int kSceneCorners[3] = {0, 2, 1};
    for (int i = 0; i < P; ++i) {
        const tFace& face = object.faces.items[i];
        for (int c : kSceneCorners) {
            f.cornerVertex.push_back(uint32_t(face.vertexIndex[c]));
            f.cornerU.push_back(face.u[c]);
            f.cornerV.push_back(face.v[c]);
        }
        const tPOINT scene[3] = {object.vertices.items[face.vertexIndex[0]].position,
                                 object.vertices.items[face.vertexIndex[1]].position,
                                 object.vertices.items[face.vertexIndex[2]].position};
        if (one) {
            // Written as the vertex normals are, so that each agrees with
            // its corners' normals.
            const tPOINT n = GetNormal(scene[0], scene[1], scene[2]);
            f.normals.push_back({-n.x, -n.y, n.z, 0});
        } else {
            tPOINT n{0, 0, 0};
            for (int c = 0; c < 3; ++c) n = n + object.vertices.items[face.vertexIndex[c]].normal;
            n = n * 0.33333334f;
            const float length = VectLen(n);
            // Normals that cancel out leave a length near zero; they stay unscaled rather than
            // being divided by it.
            if (length > MINFLOAT) n = n * (1.0f / length);
            f.normals.push_back({-n.x, -n.y, n.z, 0});
        }
        // Sized for game 2 and used for both games; words not set below stay 0.
        std::array<uint32_t, kPolygonArraysGame2> words{};
        words[kCornerCount] = 3;
        words[kFirstCorner] = uint32_t(3 * i);
        // In game 1 the face normals follow the V vertex normals, so with 4 vertices face 1 refers
        // to normal 5. Game 2 stores face normals alone, and the same face refers to normal 1.
        words[kNormalIndex] = uint32_t(one ? V + i : i);
        tPOINT written[3];
        // Taken in scene order, not in the swapped one: mirroring z then turns the Newell normal
        // (x, y, z) into (-x, -y, z), the same sign change the written normals get.
        for (int c = 0; c < 3; ++c) written[c] = {scene[c].x, scene[c].y, -scene[c].z};
        words[kPlaneDistance] = Bits(PlaneDistance(written));
        const uint32_t render = face.renderFlags;
        if (!textured(face.materialIndex)) {
            const tMaterialRecord* r = engine.materials.Get(face.materialIndex);
            if (r) {
                const auto& a = r->material.ambient;
                // Red goes into the low byte, as ColourMaterial reads it: (1, 0.5, 0) gives
                // 0x007FFF.
                words[kColour] =
                    uint32_t(ColourByte(a.r)) | uint32_t(ColourByte(a.g)) << 8 | uint32_t(ColourByte(a.b)) << 16;
            }
            words[kFaceFlags] = !one && !(render & 0x20) ? kOneSided | kColourFlags : kColourFlags;
        } else {
            // The entry is there already, because the first loop over the faces numbered every
            // textured material; the lookup adds none.
            words[kTextureNumber] = numbers[face.materialIndex];
            if (one) {
                // In game 1 the value 0x800 replaces 0x34, whereas game 2 adds it: a one-sided
                // game 2 face with 0x10 gets 0x9834. Transparency is put on top of either, for
                // instance 0x36.
                words[kFaceFlags] = (render & 0x10) ? kFlag10 : kTexturedFlags;
                if (face.HasFlag(AF_MISC1)) words[kFaceFlags] |= kRgbaTransparency;
            } else {
                words[kFaceFlags] =
                    ((render & 0x20) ? kTexturedFlags : kOneSided | kTexturedFlags) | ((render & 0x10) ? kFlag10 : 0);
            }
        }
        f.polygons.push_back(words);
    }
    // Written in numbering order, so a polygon's texture number is the position in this list. Get
    // has a record for each of these, or textured() would have passed it over.
    for (int m : numbered) f.textures.push_back(TextureField(engine.materials.Get(m)->name));
    return true;
}

}  // namespace sportscar
