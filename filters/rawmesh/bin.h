// The records of a "BIN 3D mesh" file (MTM1 and MTM2), as the file holds
// them: integer fixed-point vertices and normals, then tagged blocks in file
// order (file axes: x is mirrored against the scene's).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace binmesh {

constexpr uint32_t kMagic = 20;

enum Tag : uint32_t {
    kTagEnd = 0,
    kTagNormals = 3,
    kTagColour = 10,
    kTagTexture = 13,
    kTagPolygon14 = 14,
    kTagTexturedMtm1 = 17,
    kTagSkipped = 23,
    kTagFlaggedMtm1 = 24,
    kTagColourPolygon = 25,
    kTagAnimation = 29,
    kTagFlaggedMtm2 = 41,
    kTagTexturedMtm2 = 51,
    kTagPolygon52 = 52,
};

// Polygons of these tags carry a UV pair per corner; tag 25 only indexes.
inline bool IsTexturedPolygonTag(uint32_t tag) {
    return tag == kTagPolygon14 || tag == kTagTexturedMtm1 || tag == kTagFlaggedMtm1 || tag == kTagFlaggedMtm2 ||
           tag == kTagTexturedMtm2 || tag == kTagPolygon52;
}
// Tags 24 and 41 mark their faces with render flag 0x80.
inline bool IsFlaggedPolygonTag(uint32_t tag) { return tag == kTagFlaggedMtm1 || tag == kTagFlaggedMtm2; }

constexpr size_t kTextureNameSize = 16;
constexpr size_t kFrameNameSize = 32;
constexpr size_t kAnimationHeaderSize = 24;

struct Point {
    int32_t x = 0, y = 0, z = 0;
    bool operator==(const Point&) const = default;
};

struct Corner {
    uint32_t vertex = 0, u = 0, v = 0;  // u and v only in textured polygons
    bool operator==(const Corner&) const = default;
};

// A polygon of 3 or 4 corners; its header holds the corner count, a normal
// and a plane value, which the reader does not use.
struct Polygon {
    Point normal;
    int32_t plane = 0;
    std::vector<Corner> corners;
    bool operator==(const Polygon&) const = default;
};

struct Block {
    uint32_t tag = kTagEnd;
    uint32_t word = 0;           // tag 10: the colour 0xRRGGBBAA; tags 3 and 13: the leading word
    std::string name;            // tag 13: the texture file name
    std::vector<Point> normals;  // tag 3
    std::array<uint8_t, kAnimationHeaderSize> animation = {};  // tag 29 (frame count at 4)
    std::vector<std::string> frames;                           // tag 29
    Polygon polygon;                                           // polygon tags
    std::array<uint32_t, 2> pair = {0, 0};                     // tag 23
    bool operator==(const Block&) const = default;
};

struct File {
    uint32_t scaleWord = 0x10000;
    uint32_t word2 = 2, word3 = 0;
    std::vector<Point> vertices;
    std::vector<Block> blocks;  // without the closing tag 0
    bool operator==(const File&) const = default;
};

}  // namespace binmesh
