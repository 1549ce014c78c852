// paddock.qlf and paddockold.qlf through the filter kit: the records of
// small models written out by hand from the format's field tables, and the
// scenes they come from.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "paddock/mts.h"
#include "support/filter_harness.h"

namespace paddocktest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using Files = qltest::TempFiles;
using mts::Generation;

inline const char* FilterFile(Generation g) { return g == Generation::V410 ? "paddock.qlf" : "paddockold.qlf"; }

// A name field: the text, zero-padded to 32 bytes.
Bytes Name(const std::string& text, size_t size = 32);
Bytes Zeros(size_t n);
Bytes F32s(std::initializer_list<float> values);

// 4.10 texture record with frame count 1.
Bytes Texture410(const std::string& name, uint32_t flags, uint32_t mapFlags, uint32_t op);
// The header of either generation, with the offsets of a contiguous file.
Bytes Header(Generation g, uint32_t headerFlags, float value2, std::array<float, 3> pivot, uint32_t parts,
             uint32_t faces);
Bytes PartRecord(uint32_t flags, uint32_t index, uint32_t vertices, uint32_t vertexOffset, uint32_t indices,
                 uint32_t indexOffset, uint32_t extraOffset);
Bytes FaceRecord(std::array<uint16_t, 3> corners, uint32_t part, uint32_t number);
Bytes FaceNormal(tPOINT n);
Bytes Vertex(std::array<float, 3> position, std::array<float, 3> normal, float u, float v);

// A sheet of four corners (1,2,3) (3,2,3) (1,4,5) (3,4,5), normals (0,0,1),
// UVs (0,0) (1,0) (0,1) (1,1), faces (0,1,2) and (1,2,3) of `material`.
tObject Sheet(const char* name, int material);

}  // namespace paddocktest

namespace paddocktest {
// The host's objects dialog answered OK with object `index` chosen (-1:
// none); returns how the dialog was asked through `text`.
void ChooseOnExport(qltest::FilterHost& host, int index, int answer = 1);
// A material as the program makes them, blends source 2 destination 1,
// alpha kind 1, shine 0.5, power 10.
int Material(CDirect3D& engine, const char* name, const char* texture, const char* reflection = nullptr);
// Two objects' worth of parts: two materials, one animated, one with a
// reflection texture.
Bytes GoodFile(Generation g);

}  // namespace paddocktest
