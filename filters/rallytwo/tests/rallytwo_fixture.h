// rallytwo.qlf through the filter kit: gzip helpers, the records of a small
// model written out by hand from the format's field tables, and scenes
// built in code.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/filter_harness.h"

namespace rallytest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using Files = qltest::TempFiles;

// The uncompressed bytes of a gzip stream (empty when it is no whole stream).
Bytes Inflate(const Bytes& gz);
// One gzip stream of the bytes, as the export compresses.  Streams one after
// the other read as one content, as zlib's gzip file reader reads them.
Bytes Gzip(const Bytes& bytes);
// A gzip stream of the bytes, made by zlib's gzip file writer ("wb7").
void WriteGzipFile(const std::string& path, const Bytes& bytes);

// Records of a .c3d image, field by field.
struct PartFields {
    int32_t next = -1, child = -1, parent = -1, mesh = -1;
    uint8_t name = 0;
    std::array<int32_t, 3> diagonal{0x10000, 0x10000, 0x10000};  // Z, Y, X
    std::array<int32_t, 3> translation{0, 0, 0};                 // Z, Y, X
    bool translated = false;
};
Bytes PartRecord(const PartFields& p);
Bytes MeshRecord(const std::string& name, uint32_t firstVertex, uint32_t vertices, uint32_t firstFace, uint32_t faces);
Bytes FaceRecord(uint32_t flags, int32_t texture, std::array<uint16_t, 3> corners,
                 std::array<int32_t, 9> variants = {-1, -1, -1, -1, -1, -1, -1, -1, -1});
Bytes VertexRecord(std::array<float, 3> zyx, std::array<float, 3> normalZyx, float u, float v);
Bytes LinksRecord(std::array<uint16_t, 3> faces = {0, 0, 0}, std::array<uint32_t, 3> present = {0, 0, 0});
// Header with the offsets of an image of these counts.
Bytes Header(uint16_t parts, uint16_t meshes, uint32_t faces, uint32_t vertices, uint16_t textures);
Bytes Gap();
Bytes TextureRecord(const std::string& label, uint16_t nameIndex);
Bytes TextureName(const std::string& name);
// One part with a mesh of one triangle, the part naming entry `name`.
Bytes OnePartImage(uint8_t name);
// Body at the origin and a right front wheel under it at (1, 0.5, 2): the
// records the export writes for that scene.
Bytes WheelImage();
// A companion file: dummies of kinds LB and EX, cameras HO (1, 2, 3) and RE.
Bytes CompanionImage();

// An object of one triangle at the given corners, normal n for all three.
tObject Triangle(const char* name, tPOINT a, tPOINT b, tPOINT c, tPOINT n, int material = 0);
// Moves the object's vertices and its matrix position by d.
void MoveObject(tObject& o, tPOINT d);

}  // namespace rallytest

namespace rallytest {
// Adds a copy of the object to the set; returns its index.
inline int Add(tObjectSet& set, tObject object) { return set.AddObjectMove(std::move(object)); }
}  // namespace rallytest
