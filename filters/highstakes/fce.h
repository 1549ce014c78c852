// The records of a Need for Speed 4 / Motor City OnLine car file (.fce) as
// the file holds them: positions part-relative, the file's own x axis, the
// file's corner order.  Converting to the scene is the adapter's work.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fce {

constexpr uint32_t FCE_VERSION_NFS4 = 0x00101014;
constexpr uint32_t FCE_VERSION_MCO = 0x00101015;

constexpr size_t HEADER_SIZE = 0x2038;
constexpr size_t MAX_PARTS = 64;
constexpr size_t MAX_DUMMIES = 16;
constexpr size_t MAX_COLOURS = 16;
constexpr size_t NAME_SIZE = 64;
constexpr size_t TRIANGLE_SIZE = 56;

// The colour table as the document keeps it: byte 0 the number of colours,
// then for colour n (0-15) and table t (0-3) four bytes at 1 + 16n + 4t; the
// last three bytes are zero.
constexpr size_t COLOUR_RECORD_SIZE = 260;
constexpr size_t COLOUR_RECORD_USED = 257;
using FceColourRecord = std::array<uint8_t, COLOUR_RECORD_SIZE>;

// Bit 24 of a triangle's flags is dropped on reading and never written.
constexpr uint32_t DROPPED_FACE_FLAG = 0x1000000;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct FceTriangle {
    uint32_t page = 0;
    uint32_t corner[3] = {0, 0, 0};  // A, B, C, counted from the part's first vertex
    uint32_t flags = 0;
    float u[3] = {0, 0, 0};
    float v[3] = {0, 0, 0};
};

struct Part {
    std::string name;
    Vec3 position;
    std::vector<Vec3> vertices, normals;
    std::vector<Vec3> damagedVertices, damagedNormals;
    std::vector<uint32_t> vertexFlags;  // 0: rotatable vertex, 4: any other
    std::vector<FceTriangle> triangles;
};

struct Dummy {
    std::string name;
    Vec3 position;
};

struct Car {
    uint32_t version = FCE_VERSION_NFS4;
    Vec3 halfSize;
    std::vector<Dummy> dummies;
    std::vector<Part> parts;
    FceColourRecord colours{};
};

// The vertex flag of a rotatable vertex and of every other one.
constexpr uint32_t VERTEX_ROTATABLE = 0;
constexpr uint32_t VERTEX_PLAIN = 4;

}  // namespace fce
