// Where the header keeps its fields (offsets from the file's start).
#pragma once
#include <cstddef>

namespace fce::layout {

constexpr size_t VERSION = 0x0000;
constexpr size_t TRIANGLE_COUNT = 0x0008;
constexpr size_t VERTEX_COUNT = 0x000C;
constexpr size_t ONE_WORD = 0x0010;
constexpr size_t TABLE_OFFSETS = 0x0014;  // 14 words, in table order
constexpr size_t HALF_SIZE = 0x004C;
constexpr size_t DUMMY_COUNT = 0x0058;
constexpr size_t DUMMY_POSITIONS = 0x005C;
constexpr size_t PART_COUNT = 0x011C;
constexpr size_t PART_POSITIONS = 0x0120;
constexpr size_t PART_FIRST_VERTEX = 0x0420;
constexpr size_t PART_VERTEX_COUNT = 0x0520;
constexpr size_t PART_FIRST_TRIANGLE = 0x0620;
constexpr size_t PART_TRIANGLE_COUNT = 0x0720;
constexpr size_t COLOUR_COUNT = 0x0820;
constexpr size_t COLOUR_TABLES = 0x0824;  // 4 tables x 16 colours x 4 bytes
constexpr size_t DUMMY_NAMES = 0x0A28;
constexpr size_t PART_NAMES = 0x0E28;

// The tables in file order, as indices of TABLE_OFFSETS.
enum Table : size_t {
    VERTICES = 0,
    NORMALS,
    TRIANGLES,
    RESERVED1,
    RESERVED2,
    RESERVED3,
    UNDAMAGED_VERTICES,
    UNDAMAGED_NORMALS,
    DAMAGED_VERTICES,
    DAMAGED_NORMALS,
    BLOCK4,
    VERTEX_FLAGS,
    BLOCK5,
    BLOCK6,
    TABLE_COUNT
};

// Record byte of colour n in table t, byte k, and the header byte it comes from.
constexpr size_t ColourRecordByte(size_t n, size_t t, size_t k) { return 1 + 16 * n + 4 * t + k; }
constexpr size_t ColourHeaderByte(size_t n, size_t t, size_t k) { return COLOUR_TABLES + 64 * t + 4 * n + k; }

}  // namespace fce::layout
