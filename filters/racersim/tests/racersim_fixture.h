// racersim.qlf through the filter kit: .dof chunks written out by hand from
// the format's chunk table, and the scenes they come from.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/filter_harness.h"

namespace racertest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using Files = qltest::TempFiles;

constexpr const char* kFilter = "racersim.qlf";

Bytes Tag(const char* tag);
// A tag and its size field.
Bytes Sized(const char* tag, uint32_t size);
// A 16-bit length and the bytes.
Bytes Str(const std::string& s);
Bytes F32s(std::initializer_list<float> values);

struct MaterialChunk {
    std::string name, klass, texture;
    std::array<float, 17> colours{};
    uint32_t alphaKind = 0;
    uint32_t flags = 1;
};
// "MAT0" with its sub-chunks and "MEND".
Bytes Mat0(const MaterialChunk& m);

struct BlockChunk {
    uint32_t material = 0;
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<uint16_t, 3>> triangles;
};
// "GOB1" with its sub-chunks and "GEND".
Bytes Gob1(const BlockChunk& b);
// "DOF1" around "MATS", "GEOB" (with its four zero bytes) and "EDOF".
Bytes DofFile(const std::vector<MaterialChunk>& materials, const std::vector<BlockChunk>& blocks);

// A block of one triangle (0,1,2) over three corners at height `y`.
BlockChunk Triangle(uint32_t material, float y);

// The host's object choice answered with the objects of `indices` selected
// (answer 2: cancelled).
void ChooseOnExport(qltest::FilterHost& host, std::vector<int> indices, int answer = 1);

}  // namespace racertest
