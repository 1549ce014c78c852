// The records of a "BIN 3D mesh" file (MTM1 and MTM2), as the file holds
// them: integer fixed-point vertices and normals, then tagged blocks in file
// order (file axes: x is mirrored against the scene's).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/big_block.h"

namespace binmesh {

// The file's long lists: room taken once for all their elements and
// filled whole (mapped on huge pages from a megabyte on).
template <class T>
using List = std::vector<T, BigBlockAllocator<T, BlockRoom::filled>>;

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
inline bool IsPolygonTag(uint32_t tag) { return IsTexturedPolygonTag(tag) || tag == kTagColourPolygon; }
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
// and a plane value, which the reader does not use.  The first `cornerCount`
// corners are the polygon's, the others stay zero.
struct Polygon {
    Point normal;
    int32_t plane = 0;
    uint32_t cornerCount = 3;
    std::array<Corner, 4> corners = {};
    bool operator==(const Polygon&) const = default;
};

// A block, or for a polygon tag a run of polygon blocks of that tag one
// after another: the `polygonCount` polygons of File::polygons from
// `firstPolygon` on, each a block of the file.
struct Block {
    uint32_t tag = kTagEnd;
    uint32_t word = 0;    // tag 10: the colour 0xRRGGBBAA; tags 3 and 13: the leading word
    std::string name;     // tag 13: the texture file name
    List<Point> normals;  // tag 3
    std::array<uint8_t, kAnimationHeaderSize> animation = {};  // tag 29 (frame count at 4)
    std::vector<std::string> frames;                           // tag 29
    uint32_t firstPolygon = 0, polygonCount = 0;               // polygon tags
    std::array<uint32_t, 2> pair = {0, 0};                     // tag 23
    bool operator==(const Block&) const = default;
};

struct File {
    uint32_t scaleWord = 0x10000;
    uint32_t word2 = 2, word3 = 0;
    List<Point> vertices;
    std::vector<Block> blocks;  // without the closing tag 0
    List<Polygon> polygons;     // of the polygon blocks, in file order
    bool operator==(const File&) const = default;
};

// Adds a polygon block of `tag` after the file's blocks: to the run of the
// last block when that is a run of its tag, else as the first of a run of
// its own.
inline void AddPolygon(File& file, uint32_t tag, const Polygon& polygon) {
    if (file.blocks.empty() || file.blocks.back().tag != tag) {
        Block run;
        run.tag = tag;
        run.firstPolygon = uint32_t(file.polygons.size());
        file.blocks.push_back(std::move(run));
    }
    ++file.blocks.back().polygonCount;
    file.polygons.push_back(polygon);
}

}  // namespace binmesh
