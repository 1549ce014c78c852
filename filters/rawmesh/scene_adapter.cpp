/*
 * Converts between BIN mesh records and scene objects, mirroring x both ways. On import AddBinMesh
 * scales the vertices, then feeds the blocks in file order to a MeshBuilder, whose current
 * material is changed by one block and used by the polygons after it. On export BuildBinFile
 * groups the faces by material, and writes for each group a colour or texture block followed by
 * its triangles from PolygonOf. Materials are therefore a matter of block order in the file, but
 * an index on each face in the scene.
 */
#include "rawmesh/scene_adapter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/handover.h"

namespace rawmesh {
namespace {

using namespace binmesh;

constexpr float kThousandth = std::bit_cast<float>(0x3A83126Fu);   // 0.001
constexpr float kNormalUnit = std::bit_cast<float>(0x37800080u);   // about 1 / 65535
constexpr float kTextureUnit = std::bit_cast<float>(0x33800001u);  // about 2^-24
// Keeps the 24 fraction bits, which a float holds exactly. The largest, 0xFFFFFF, times
// kTextureUnit rounds to 1.0, and export turns 1.0 back into 0xFFFFFF.
constexpr uint32_t kTextureMask = 0xFFFFFF;
constexpr DWORD kFlaggedRender = 0x80;

// ---- import ----

class MeshBuilder {
public:
    // Both arguments are kept by reference and must outlive the builder.
    MeshBuilder(CDirect3D& engine, const TextureConverter& convert) : engine_(engine), convert_(convert) {}

    // Blocks must come in file order, as a material stays in force until the next block that sets
    // one. Polygons before any such block get material 0, and tags not named here, normals among
    // them, change nothing.
    void Block(const binmesh::File& file, const binmesh::Block& block) {
        if (block.tag == kTagColour) {
            material_ = ColourMaterial(block.word);
        } else if (block.tag == kTagTexture) {
            material_ = TextureMaterial(block.name, "Textured material :");
        } else if (block.tag == kTagAnimation) {
            // An animation is shown by its first frame alone; one without frames leaves the
            // current material as it was.
            if (!block.frames.empty()) material_ = TextureMaterial(block.frames[0], "Animated Texture:");
        } else if (IsPolygonTag(block.tag)) {
            for (uint32_t k = 0; k < block.polygonCount; ++k)
                Polygon(block.tag, file.polygons[size_t(block.firstPolygon) + k]);
        }
    }
    // The faces' room, taken once for `count` faces: they are written from
    // its end back, so the table holds them last made first.
    void Expect(tFaceTable& faces, int count) {
        // The count must be exactly the number of faces the polygons will make: a smaller one
        // would send next_ below zero, a larger one would leave the first slots unwritten. Call
        // this before the first polygon block.
        InitForOverwrite(faces, count);
        faces_ = faces.items;
        next_ = count;
    }

private:
    int ColourMaterial(uint32_t word) {
        // Red is the highest byte and alpha the lowest: 0xFF8000FF is red 1, green 128/255, blue
        // 0, alpha 1.
        const float c[4] = {ChannelOfByte(uint8_t(word >> 24)), ChannelOfByte(uint8_t(word >> 16)),
                            ChannelOfByte(uint8_t(word >> 8)), ChannelOfByte(uint8_t(word))};
        const tMaterials& list = engine_.materials;
        // Exact comparison of floats works here because equal bytes give equal channels. The
        // search covers the engine's whole list, so a material from before this import can be
        // reused.
        for (int i = 0; i < list.count(); ++i) {
            const tMaterialRecord& r = list.records[size_t(i)];
            const D3DCOLORVALUE& d = r.material.diffuse;
            if (r.textureIndex[TS_PRIMARY] == NO_TEXTURE && d.r == c[0] && d.g == c[1] && d.b == c[2] && d.a == c[3])
                return i;
        }
        return engine_.CreateMaterial({.r = c[0],
                                       .g = c[1],
                                       .b = c[2],
                                       .alpha = c[3],
                                       .specular = 1,
                                       .power = 80,
                                       .name = "Colored material",
                                       .flags = 0,
                                       .ops = {D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                       .srcBlend = D3DBLEND_ONE,
                                       .destBlend = D3DBLEND_ZERO,
                                       .alphaRef = 0});
    }
    int TextureMaterial(const std::string& texture, const char* prefix) {
        // An empty converter is allowed and gives an empty texture name, as a failed conversion
        // does. Both strings are locals, so they stay alive through the CreateMaterial call that
        // takes their pointers.
        const std::string bmp = convert_ ? convert_(texture) : std::string();
        const std::string name = prefix + texture;
        return engine_.CreateMaterial({.specular = 1,
                                       .power = 80,
                                       .primary = bmp.c_str(),
                                       .name = name.c_str(),
                                       .flags = 0,
                                       .srcBlend = D3DBLEND_ONE,
                                       .destBlend = D3DBLEND_ZERO,
                                       .alphaKind = 3,
                                       .alphaRef = 0});
    }
    void Polygon(uint32_t tag, const binmesh::Polygon& p) {
        const bool textured = IsTexturedPolygonTag(tag);
        auto face = [&](int a, int b, int c) {
            tFace f;
            const int corners[3] = {a, b, c};
            for (int k = 0; k < 3; ++k) {
                const Corner& corner = p.corners[size_t(corners[k])];
                f.vertexIndex[k] = int(corner.vertex);
                f.u[k] = textured ? float(corner.u & kTextureMask) * kTextureUnit : 0.0f;
                f.v[k] = textured ? float(corner.v & kTextureMask) * kTextureUnit : 0.0f;
            }
            f.materialIndex = material_;
            f.renderFlags = IsFlaggedPolygonTag(tag) ? kFlaggedRender : 0;
            // The index drops before the write, so the first face lands in the last slot. With 3
            // faces expected and a polygon of four corners first, its triangles take slots 2 and
            // 1.
            new (&faces_[--next_]) tFace(f);
        };
        // A polygon of four corners is split along the diagonal from corner 0 to corner 2; both
        // triangles keep the file's winding.
        face(0, 1, 2);
        if (p.cornerCount == 4) face(0, 2, 3);
    }

    CDirect3D& engine_;
    const TextureConverter& convert_;
    // The material given to the next faces.
    int material_ = 0;
    tFace* faces_ = nullptr;
    // The lowest slot already filled; 0 once all expected faces are made.
    int next_ = 0;
};

// The faces the polygons make: two of a polygon of four corners.
int FaceCount(const binmesh::File& file) {
    // Must agree with how MeshBuilder::Polygon splits polygons, because Expect sizes the table
    // from this number.
    int count = 0;
    for (const binmesh::Block& b : file.blocks)
        if (IsPolygonTag(b.tag))
            for (uint32_t k = 0; k < b.polygonCount; ++k)
                count += file.polygons[size_t(b.firstPolygon) + k].cornerCount == 4 ? 2 : 1;
    return count;
}

// ---- export ----

// A float times a factor, truncated toward zero and held to the 32-bit range
// (NaN gives 0).
int32_t Fixed(float value, float factor) {
    const double scaled = std::trunc(double(value * factor));
    // Only NaN differs from itself. It has to go before the cast, which has no defined result for
    // it; the clamp bounds are doubles because a float can not hold 2147483647.
    if (!(scaled == scaled)) return 0;
    return int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

// The same byte order that ColourMaterial reads.
uint32_t ColourWord(const D3DCOLORVALUE& c) {
    return uint32_t(ByteOfChannel(c.r)) << 24 | uint32_t(ByteOfChannel(c.g)) << 16 | uint32_t(ByteOfChannel(c.b)) << 8 |
           uint32_t(ByteOfChannel(c.a));
}

// The face's vertex indices must already be checked, since they index the vertex table directly.
binmesh::Polygon PolygonOf(const tObject& object, const tFace& face, bool textured) {
    binmesh::Polygon p;
    tPOINT corner[3];
    for (int c = 0; c < 3; ++c) {
        const tPOINT& s = object.vertices.items[face.vertexIndex[c]].position;
        // The normal and plane are worked out from mirrored positions, to match the vertices as
        // the file stores them.
        corner[c] = tPOINT{-s.x * kThousandth, s.y * kThousandth, s.z * kThousandth};
        Corner& k = p.corners[size_t(c)];
        k.vertex = uint32_t(face.vertexIndex[c]);
        if (textured) {
            k.u = uint32_t(Fixed(face.u[c], 16777215.0f));
            k.v = uint32_t(Fixed(face.v[c], 16777215.0f));
        }
    }
    p.cornerCount = 3;
    const tPOINT a{corner[1].x - corner[0].x, corner[1].y - corner[0].y, corner[1].z - corner[0].z};
    const tPOINT b{corner[2].x - corner[0].x, corner[2].y - corner[0].y, corner[2].z - corner[0].z};
    // The cross product of the two edges from corner 0, so its direction follows the corner order.
    tPOINT n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A degenerate face has no normal: its header holds zeros.
    if (length > 0) {
        p.normal = {Fixed(n.x / length, 65535.0f), Fixed(n.y / length, 65535.0f), Fixed(n.z / length, 65535.0f)};
        const float plane =
            float(p.normal.z) * corner[0].z + float(p.normal.y) * corner[0].y + float(p.normal.x) * corner[0].x;
        // The plane is the fixed-point normal times corner 0: a normal of (0, 0, 65535) and a
        // scene z of 2000 give 2.0 x 65535 = 131070. The factor 1 leaves only the truncation and
        // clamping.
        p.plane = Fixed(plane, 1.0f);
    }
    return p;
}

}  // namespace

float ChannelOfByte(uint8_t byte) { return float(byte) / 255.0f; }

uint8_t ByteOfChannel(float channel) {
    // Written as a negation so that NaN gives 0 too.
    if (!(channel > 0)) return 0;
    if (channel >= 1) return 255;
    return uint8_t(std::lround(channel * 255.0f));
}

std::string RawTextureName(const std::string& textureName) {
    std::string name = MakePathComponent(textureName).value_or(std::string());
    const size_t dot = name.find('.');
    std::string extension;
    // A name without a dot, or with its only dot in front, gets no extension. "brick.old.bmp"
    // becomes "brick.RAW".
    if (dot != std::string::npos && dot > 0) {
        extension = ".RAW";
        name.resize(dot);
    }
    // Only the stem is shortened, so the extension survives whole; the 1 is for the closing NUL.
    const size_t room = kTextureNameSize - 1 - extension.size();
    if (name.size() > room) name.resize(room);
    return name + extension;
}

bool HasPolygons(const binmesh::File& file) {
    return std::any_of(file.blocks.begin(), file.blocks.end(),
                       [](const binmesh::Block& b) { return IsPolygonTag(b.tag) && b.polygonCount > 0; });
}

bool AddBinMesh(const binmesh::File& file, const std::string& name, tObjectSet& objects, CDirect3D& engine,
                const TextureConverter& convert) {
    // Tested before anything is created, so a refused file leaves the engine's materials
    // untouched.
    if (!HasPolygons(file)) return false;
    auto object = std::make_unique<tObject>(name.c_str());
    const int n = int(file.vertices.size());
    object->vertices.Init(n, 0);
    // The scale word counts in 65536ths: at 65536 one file unit is a thousandth, and an x of 1500
    // becomes about -1.5.
    const float scale = float(file.scaleWord) * kThousandth * (1.0f / 65536.0f);
    for (int i = 0; i < n; ++i) {
        const Point& p = file.vertices[size_t(i)];
        object->vertices.items[i].MakeVertex(tPOINT{-(float(p.x) * scale), float(p.y) * scale, float(p.z) * scale},
                                             tPOINT{0, 0, 0});
    }
    MeshBuilder builder(engine, convert);
    builder.Expect(object->faces, FaceCount(file));
    bool haveNormals = false;
    for (const binmesh::Block& block : file.blocks) {
        if (block.tag == kTagNormals) {
            haveNormals = true;
            // The loop runs over the vertices, so the block must hold as many normals; the reader
            // refuses a file where the counts differ. If there are several such blocks, the last
            // one wins.
            for (int i = 0; i < n; ++i) {
                const Point& p = block.normals[size_t(i)];
                object->vertices.items[i].normal =
                    tPOINT{-(float(p.x) * kNormalUnit), float(p.y) * kNormalUnit, float(p.z) * kNormalUnit};
            }
        }
        builder.Block(file, block);
    }
    // Waits for the end of the loop, as a normals block may stand anywhere among the others.
    if (!haveNormals) CalculateImportedNormals(*object);
    HandOverObject(&objects, std::move(object));
    return true;
}

bool BuildBinFile(const tObject& object, const CDirect3D& engine, Generation generation, binmesh::File& file,
                  std::string& error) {
    // The caller's old content is dropped first. After a false return the file holds only part of
    // the object and is not to be written.
    file = binmesh::File{};
    const int n = object.vertices.count;
    Block normals;
    normals.tag = kTagNormals;
    file.vertices.reserve(size_t(std::max(n, 0)));
    normals.normals.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const tNormalVertex& v = object.vertices.items[i];
        // The negative factor mirrors x: 1.5 is stored as -1500.
        file.vertices.push_back(
            {Fixed(v.position.x, -1000.0f), Fixed(v.position.y, 1000.0f), Fixed(v.position.z, 1000.0f)});
        normals.normals.push_back(
            {Fixed(v.normal.x, -65535.0f), Fixed(v.normal.y, 65535.0f), Fixed(v.normal.z, 65535.0f)});
    }
    file.blocks.push_back(std::move(normals));
    std::vector<int> used;
    for (int f = 0; f < object.faces.count; ++f) {
        const tFace& face = object.faces.items[f];
        // This pass covers all faces before any polygon is built, which lets PolygonOf index
        // vertices unchecked.
        if (!filterkit::CornersInside(object, face)) {
            error = "face " + std::to_string(f) + " uses a vertex the object does not have";
            return false;
        }
        // A run of faces of one material is counted once.
        if (used.empty() || used.back() != face.materialIndex) used.push_back(face.materialIndex);
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // The faces of each material in face order, in one list: those of
    // used[k] at [begin[k], begin[k + 1]).  A run of one material is looked
    // up in `used` once.
    const int faceCount = std::max(object.faces.count, 0);
    // A counting sort that keeps face order. For faces of materials 7, 2, 7, `used` is {2, 7},
    // placeOf {1, 0, 1}, begin ends as {0, 1, 3} and listed as {1, 0, 2}.
    std::vector<int> placeOf(static_cast<size_t>(faceCount));
    std::vector<int> begin(used.size() + 1, 0);
    for (int f = 0, place = -1, last = 0; f < faceCount; ++f) {
        const int material = object.faces.items[f].materialIndex;
        if (place < 0 || material != last) {
            // The search finds an exact match, since `used` was collected from these same faces.
            place = int(std::lower_bound(used.begin(), used.end(), material) - used.begin());
            last = material;
        }
        placeOf[size_t(f)] = place;
        // Counts go one slot up, so that the running sum below turns them into start positions.
        ++begin[size_t(place) + 1];
    }
    for (size_t k = 0; k < used.size(); ++k) begin[k + 1] += begin[k];
    std::vector<int> listed(static_cast<size_t>(faceCount));
    {
        // A copy serves as the moving write positions, because begin is needed unchanged for the
        // loop over materials.
        std::vector<int> at(begin.begin(), begin.end() - 1);
        for (int f = 0; f < faceCount; ++f) listed[size_t(at[size_t(placeOf[size_t(f)])]++)] = f;
    }
    // A head and at most two runs (plain and flagged polygons alternating
    // make more) per material.
    file.blocks.reserve(1 + 3 * used.size());
    file.polygons.reserve(size_t(object.faces.count));
    const bool mtm1 = generation == Generation::mtm1;
    for (size_t k = 0; k < used.size(); ++k) {
        const int material = used[k];
        const tMaterialRecord* record = engine.materials.Get(material);
        const int texture = record ? record->textureIndex[TS_PRIMARY] : NO_TEXTURE;
        // A material without a record, a primary texture or a texture name is written as a colour;
        // without a record that colour is opaque white.
        const char* textureName = texture >= 0 ? EngineTextureName(engine, texture) : nullptr;
        const bool textured = textureName != nullptr;
        Block head;
        if (textured) {
            head.tag = kTagTexture;
            head.name = RawTextureName(textureName);
        } else {
            head.tag = kTagColour;
            head.word = record ? ColourWord(record->material.diffuse) : 0xFFFFFFFFu;
        }
        file.blocks.push_back(std::move(head));
        for (int at = begin[k]; at < begin[k + 1]; ++at) {
            const tFace& face = object.faces.items[listed[size_t(at)]];
            const bool flagged = (face.renderFlags & kFlaggedRender) != 0;
            // The flag only matters for textured faces: coloured ones share one tag in both
            // generations, so theirs is not stored.
            const uint32_t tag = !textured ? kTagColourPolygon
                                 : flagged ? (mtm1 ? kTagFlaggedMtm1 : kTagFlaggedMtm2)
                                           : (mtm1 ? kTagTexturedMtm1 : kTagTexturedMtm2);
            AddPolygon(file, tag, PolygonOf(object, face, textured));
        }
    }
    return true;
}

}  // namespace rawmesh
