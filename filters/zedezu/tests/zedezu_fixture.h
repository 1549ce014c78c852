// zedezu.qlf through the filter kit: hand-made FFF chunks and small meshes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/filter_harness.h"
#include "zedezu/fff.h"

namespace zedtest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U32;

// A chunk: four id bytes (three-letter ids get their NUL), size, payload.
Bytes Chunk(const char* id, const Bytes& payload);
// A whole file: "FFF" and "LOD " around the chunks, sizes as the writer sets them.
Bytes FffFile(const Bytes& chunks);
Bytes Floats(std::initializer_list<float> values);
Bytes Words(std::initializer_list<uint32_t> values);
// POS with n positions, ST_S with n texture coordinates, VTXS with corners
// (p, n, t, 0) for p = t = 0 .. n - 1.
Bytes Tables(int n);

// A mesh of `triangles` triangles over 3 vertices each, one run.
fff::Mesh TriangleMesh(int triangles);
std::string ToString(const Bytes& bytes);
// A 1 x 1 grey PNG of value 0x80, written out byte by byte.
Bytes GreyPixelPng();
Bytes ToBytes(const std::string& text);

// A small vehicle part as the filter writes it: two materials, two flag sets.
Bytes PartFile();

}  // namespace zedtest
