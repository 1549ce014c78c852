// The records of a Grand Prix 4 ".gp4" car mesh file, as the file holds them
// (file axes: x is mirrored against the scene's).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/big_block.h"

namespace gp4 {

// Version tags; the number is the last two characters.
constexpr const char* kVersionPrefix = "GP4MESHBINM_";
constexpr size_t kVersionTagSize = 14;

// Tags of the stream.
enum Tag : uint32_t {
    kTagFieldZero = 0,  // object field, version 7
    kTagTextures = 1,
    kTagMaterials = 2,
    kTagDiffuse = 6,
    kTagSpecular = 8,
    kTagVertexListEnd = 10,  // follows the 34 that closes the vertices
    kTagShine = 13,
    kTagMaterialWord14 = 14,
    kTagMaterialGrey = 15,
    kTagListStart = 17,
    kTagIndexRecords = 22,
    kTagObjects = 23,
    kTagObject = 24,
    kTagAxisX = 25,
    kTagAxisY = 26,
    kTagAxisZ = 27,
    kTagPoint = 28,
    kTagPosition = 31,
    kTagRadius = 32,
    kTagGroups = 33,
    kTagListEnd = 34,
    kTagWord35 = 35,
    kTagWord36 = 36,
    kTagWord37 = 37,
    kTagMaterialWord38 = 38,
    kTagEmissive = 39,
    kTagMeshBlock = 40,
    kTagMeshBlockEnd = 41,
    kTagMaterialBlock = 42,
    kTagMaterialPair = 43,
    kTagWord44 = 44,
    kTagWords48 = 48,
    kTagBox = 49,
    kTagEmptyList52 = 52,
    kTagMovedPosition = 56,
    kTagEmptyList59 = 59,
};

// The longest quoted text: the reader looks for the closing quote within
// 1023 bytes from the opening one.
constexpr size_t kMaxQuotedText = 1021;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct ObjectRecord {
    std::string name;
    std::array<uint32_t, 3> words = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};   // tags 35, 36, 37
    std::array<Vec3, 3> axes = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};  // tags 25, 26, 27
    Vec3 point;                                                                // tag 28
    Vec3 movedPosition;                                                        // tag 56
    Vec3 position;                                                             // tag 31
    float radius = 0;                                                          // tag 32
    Vec3 boxMin, boxMax;                                                       // tag 49
    std::array<uint32_t, 3> words48 = {0xFFFFFFFFu, 0xFFFFFFFFu, 0};
    uint32_t word44 = 0;
    uint32_t wordZero = 0;  // tag 0, version 7 only
    bool operator==(const ObjectRecord&) const = default;
};

struct MaterialRecord {
    std::string name;
    Vec3 grey = {0.5f, 0.5f, 0.5f};  // tag 15
    Vec3 diffuse, specular, emissive;
    float shine = 0, powerScaled = 0;  // tag 13: shine, power x 0.01
    uint32_t word14 = 0, word38 = 0;
    std::vector<uint8_t> block42;  // 32 bytes in version 4 files, else 36
    std::array<uint32_t, 2> pair43 = {0, 51};
    bool operator==(const MaterialRecord&) const = default;
};

// The 56-byte vertex; the 40-byte form lacks UV sets 1 and 2.
struct Vertex {
    Vec3 position, normal;
    float uv[3][2] = {};  // set 0, set 1, light map
    std::array<uint8_t, 8> extra = {};
    bool operator==(const Vertex& o) const = default;
};

struct Triangle {
    uint32_t v[3] = {0, 0, 0};
    float word = 0;
    bool operator==(const Triangle&) const = default;
};

struct IndexRecord {
    uint32_t firstTriangle = 0, triangleCount = 0, object = 0, material = 0, texture = 0;
    uint32_t lightMap1 = 0, lightMap2 = 0;  // not in the 20-byte form
    bool operator==(const IndexRecord&) const = default;
};

struct Group {
    uint32_t object = 0;
    std::vector<uint32_t> records;
    bool operator==(const Group&) const = default;
};

// Vertex format word 3: 56-byte vertices, 28-byte index records.
constexpr uint32_t kLongVertexFormat = 3;
// Bit of the header's third word that places objects at their tag-56 position.
constexpr uint32_t kMovedObjectsBit = 0x10;

struct MeshBlock {
    uint32_t word3 = 71;
    uint32_t vertexFormat = kLongVertexFormat;
    uint32_t word5 = 3, word6 = 3;
    // The two big lists sit on huge pages, faulted in when their room is
    // taken (they are filled whole, by the reader or the export).
    std::vector<Vertex, BigBlockAllocator<Vertex, BlockRoom::filled>> vertices;
    std::vector<Triangle, BigBlockAllocator<Triangle, BlockRoom::filled>> triangles;
    std::vector<IndexRecord> records;
    std::vector<Group> groups;
    bool LongForm() const { return vertexFormat == kLongVertexFormat; }
    bool operator==(const MeshBlock&) const = default;
};

struct File {
    int version = 7;  // 7, 5 or 4
    std::string comment = "Quillon generated file";
    uint32_t reserved = 0;  // version 7 only
    uint32_t word19 = 19;
    std::vector<ObjectRecord> objects;
    std::vector<std::string> textures;
    std::vector<MaterialRecord> materials;
    std::vector<MeshBlock> blocks;
    bool operator==(const File&) const = default;
};

// Bytes under tag 42 for a version.
inline size_t MaterialBlockSize(int version) { return version == 4 ? 32 : 36; }

}  // namespace gp4
