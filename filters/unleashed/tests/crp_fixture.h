// Hand-made Need for Speed 5 mesh files: descriptors, articles and
// miscellaneous entries laid out as the format places them, and a packer
// that stores bytes as RefPack literal runs.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/filter_harness.h"

namespace crptest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using qltest::U8s;

// One 16-byte entry with its data.  `id` is in file order: two letters go
// to bytes 2-3 (bytes 0-1 hold `type`), four letters fill bytes 0-3.
struct Entry {
    std::string id;
    uint16_t type = 0;
    uint8_t group = 0;
    uint32_t num = 0;
    Bytes data;
    // The data length field; the data's size when not given.
    std::optional<uint32_t> dataLength;
};

struct Article {
    std::vector<Entry> descriptors;
};

// Header (car or track), the table (articles, then miscellaneous entries),
// every article's descriptors one behind the other, then all data in order.
Bytes BuildCrp(const std::vector<Article>& articles, const std::vector<Entry>& misc = {}, bool car = true);

// Descriptors.
Entry PartMarker(uint16_t type, uint8_t group = 0);
Entry Name(const std::string& name);
Entry Vertices(uint16_t part, uint8_t group, const std::vector<std::array<float, 3>>& xyz);
Entry Normals(uint16_t part, uint8_t group, const std::vector<std::array<float, 3>>& xyz);
Entry Uvs(uint16_t part, uint8_t group, const std::vector<std::array<float, 2>>& uv);
Entry Matrix(uint16_t part, uint8_t group, const std::array<float, 16>& m);
// A polygon block with index arrays (elements of indexSize bytes) and the
// given control words (at least one); num is the index count.
Entry Block(uint16_t part, uint16_t block, uint8_t group, const std::vector<uint16_t>& indexes,
            const std::vector<uint16_t>& uvIndexes, std::vector<uint16_t> words = {0}, uint16_t indexSize = 1);
// A polygon block of num 3: the triangle 0, 1, 2 without index arrays.
Entry TriangleBlock(uint16_t part, uint16_t block, uint8_t group, std::vector<uint16_t> words = {0});
Entry Plain(const std::string& id, uint16_t type, uint8_t group, uint32_t num, const Bytes& data);

// Polygon blocks laid out by their rows, as the game's car files hold them:
// four info rows (culling "n$", normals, UVs, vertices; each naming the
// index row whose table it takes, 0xFFFF for consecutive positions), the
// index rows and one table of one-byte indexes per row.
// The common shape: rows "vI" and "uI", vertices and normals taking table
// 0, UVs table 1; `vertexOffset` is the vertex and normal rows' offset in
// bytes (16 a vertex).
Entry TwoRowBlock(uint16_t part, uint16_t block, uint8_t group, const std::vector<uint8_t>& vertexIndexes,
                  const std::vector<uint8_t>& uvIndexes, uint32_t vertexOffset = 0);
// One index row `rowId` and its table; the vertex and normal rows take
// stream `vertexStream`, the UV row `uvStream`.  The decal parts of a car
// have row "uI", vertices consecutive and UVs from the table.
Entry OneRowBlock(uint16_t part, uint16_t block, uint8_t group, const std::vector<uint8_t>& table,
                  uint16_t vertexStream = 0xFFFF, uint16_t uvStream = 0, const std::string& rowId = "uI");
constexpr uint16_t kConsecutive = 0xFFFF;

// A part's marker, `count` vertices, normals and UVs as SimplePart makes
// them, and the block given.
std::vector<Entry> PartWithBlock(uint16_t part, uint8_t group, int count, const Entry& block);

// One part of `count` vertices (x = i, y = 10 i, z = 100 i; normals (0, 1,
// 0); UVs (i / 10, 1 - i / 10)) with the triangles given.
std::vector<Entry> SimplePart(uint16_t part, uint8_t group, int count, const std::vector<uint16_t>& indexes);

// The small file most tests read: article "Car" with a part of four
// vertices and two triangles moved by a matrix and a part of one implicit
// triangle; article 2 without a name and one part; a texture set, material,
// boundary and RMth entry.
Bytes SmallCar();

// A car in the shape of the game's: "Body" with parts 1 and 2, "Steer"
// with parts 2, 3 and 4, "LODDriver1" with part 3 alone, "DecalDoorL" with
// part 1 and part 4 whose block has one index row ("uI", 6 vertices in
// order, UVs from the table 5 4 3 2 1 0); every other block of the two
// rows.  Eight objects: Body:eH, Body:vH, Steer:vH, Steer:H, Steer:M,
// LODDriver1:H, DecalDoorL:eH, DecalDoorL:M.
Bytes ShapedCar();

// RefPack: the bytes as literal runs of up to 112 bytes and the end marker.
Bytes PackLiterals(const Bytes& bytes);

// A scoped change of the current folder (the host makes the file's folder
// current around Import).
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};

}  // namespace crptest
