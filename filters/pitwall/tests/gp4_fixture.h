// pitwall.qlf through the filter kit, and pieces of hand-made ".gp4" files
// built from the format's layout.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/filter_harness.h"

namespace gp4test {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U32;
using Files = qltest::TempFiles;

constexpr DWORD kDone = 3;

Bytes Quoted(const std::string& text);
Bytes Vec(float x, float y, float z);
Bytes Words(std::initializer_list<uint32_t> words);
Bytes Floats(std::initializer_list<float> values);
// Version tag, comment, (7) reserved word, block count, 19.
Bytes Header(int version = 7, uint32_t blocks = 1);
// A list: 17, count, the elements, 34.
Bytes List(uint32_t count, const Bytes& elements);
// The two empty lists under 59 and 52.
Bytes EmptyLists();
// An object record as the writer writes it: name and the fields.
Bytes ObjectRecord(const std::string& name, float px, float py, float pz, float radius, const Bytes& box,
                   int version = 7);
Bytes TextureList(std::initializer_list<std::string> names);
// A 56-byte vertex (extra bytes zero).
Bytes Vertex(std::initializer_list<float> posNormal, std::initializer_list<float> uvs);
// Block header to tag 41 from its pieces.
Bytes MeshBlock(uint32_t triangles, uint32_t vertices, const Bytes& vertexBytes, const Bytes& triangleBytes,
                const Bytes& records, uint32_t recordCount, const Bytes& groups, uint32_t groupCount,
                uint32_t word3 = 71, uint32_t format = 3);

// That scene as the layout gives it: x mirrored, v = 1 - v, light-map UVs
// over the scene box (x 0..2, z 0..4).
Bytes TriangleSceneFile();

}  // namespace gp4test
