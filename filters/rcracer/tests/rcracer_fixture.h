// rcracer.qlf through the filter kit, and hand-made .prm meshes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "rcracer/prm.h"
#include "support/filter_harness.h"

namespace rctest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using Files = qltest::TempFiles;

constexpr const char* kFilterFile = "rcracer.qlf";

// One polygon: type, page, four corners, one colour in every corner slot,
// u and v of corner k = (k / 4, k / 8).
Bytes Polygon(uint16_t type, uint16_t page, std::initializer_list<uint16_t> corners, uint32_t colour);
// One vertex: position and normal.
Bytes Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = 1);
// A mesh from its polygon and vertex records.
Bytes Mesh(std::initializer_list<Bytes> polygons, std::initializer_list<Bytes> vertices);
// A small mesh: one quad and one triangle over four vertices, shifted by `shift` in x.
Bytes SmallMesh(float shift = 0, uint16_t page = 0);

// The meshes of a file, refused files failing the test.
prm::ReadResult ReadPrmFile(const Files& files, const std::string& name);

}  // namespace rctest
