// coaster.qlf through the filter kit, and small builders for hand-made
// Ultimate Ride chunk files.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dravel/object.h"
#include "support/filter_harness.h"

namespace coastertest {

using qltest::AddMaterial;
using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::MakeQuad;
using qltest::Text;
using qltest::U16;
using qltest::U32;
using qltest::U8s;
using Files = qltest::TempFiles;

constexpr DWORD kImported = 3;
constexpr DWORD kExported = 0x103;

// A chunk: the 4-character id, the payload size, the word 0, the payload.
Bytes Chunk(const char* id, const Bytes& payload);
Bytes Chunk(const char* id, std::initializer_list<Bytes> parts);
// The 8-byte header with "GWFB" (or another magic) and the kind word.
Bytes Header(uint32_t kind, const char* magic = "GWFB");

Bytes Floats(std::initializer_list<float> values);
// "GVER"/"NVER" with their points, "TVER" with (u, w) pairs.
Bytes PointList(const char* id, std::initializer_list<std::array<float, 3>> points);
Bytes CoordList(std::initializer_list<std::array<float, 2>> coords);
// "GIND"/"NIND" (no word) and "TIND" (the word 0 first).
Bytes TriangleList(const char* id, std::initializer_list<std::array<uint16_t, 3>> triangles);
// "MATR" { "MBAS" }: diffuse (r, g, b, a), the rest of the block 0 but power,
// and the texture names.
Bytes Material(std::array<float, 4> diffuse, float power, std::initializer_list<std::string> textures);
Bytes Matrix(const tMATRIX& m);
Bytes Translation(float x, float y, float z);  // "HTRN" of a translation
// One "GFRG" with a triangle (0,0,0) (1,0,0) (0,0,1) of one matte material,
// whose texture coordinates are (0,0) (1,0) (0,1).
Bytes TriangleFragment();

tMATRIX TranslationMatrix(float x, float y, float z);

// The built filter and its entries.
class Filter : public qltest::FilterModule {
public:
    Filter() : FilterModule("coaster.qlf") {}
};

// Names of the set's objects in order.
std::vector<std::string> Names(const tObjectSet& set);
// The parent of `child` in the harness's link store: "" for none or a root.
std::string ParentIn(qltest::FilterHost& host, const std::string& child);

}  // namespace coastertest
