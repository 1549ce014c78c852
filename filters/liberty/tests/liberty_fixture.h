// liberty.qlf through the filter kit, and builders for hand-made
// RenderWare streams and collision files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/filter_harness.h"

namespace libtest {

using qltest::AddMaterial;
using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using Files = qltest::TempFiles;

constexpr uint32_t kGta3 = 0x0800FFFF;
constexpr uint32_t kViceCity = 0x0C02FFFF;

// Chunk ids.
enum : uint32_t {
    kData = 0x01,
    kString = 0x02,
    kExtension = 0x03,
    kTexture = 0x06,
    kMaterial = 0x07,
    kMaterialList = 0x08,
    kFrameList = 0x0E,
    kGeometry = 0x0F,
    kClump = 0x10,
    kAtomic = 0x14,
    kGeometryList = 0x1A,
    kMorph = 0x105,
    kBoneData = 0x11E,
    kUserData = 0x11F,
    kMaterialEffects = 0x120,
    kMaterialSplit = 0x50E,
    kFrameName = 0x0253F2FE,
};

// A whole chunk: header (id, payload size, stamp) and the parts.
Bytes Chunk(uint32_t id, uint32_t stamp, std::initializer_list<Bytes> parts);
Bytes Chunk(uint32_t id, uint32_t stamp, const std::vector<Bytes>& parts);
Bytes F32s(std::initializer_list<float> values);
Bytes U32s(std::initializer_list<uint32_t> values);
Bytes Zeros(size_t n);
Bytes Chars(const std::string& text);  // without a terminator

// A frame record: identity rotation, the position, the parent, markers 3
// and (2 for a root, 0 otherwise).
Bytes FrameRecord(float x, float y, float z, int32_t parent);
Bytes FrameRecord(const float rotation[9], float x, float y, float z, int32_t parent);

// Hand-made streams of triangles: each geometry is one triangle at offset
// dx along the file's x axis, with one matte material of that colour and
// specular.
struct FrameSpec {
    Bytes extensionPayload;  // what the frame's Extension holds
    int32_t parent = -1;
    float x = 0, y = 0, z = 0;
};
struct GeometrySpec {
    float dx = 0;
    uint8_t colour[4] = {10, 20, 30, 255};
    float specular = 0.4f;
    std::string texture;  // "" for none
    std::string mask;
    std::string third;  // a third String of the texture, "" for none
    uint32_t flags = 0x10074;
    // Texture-coordinate sets written; set k holds the first set's
    // coordinates plus 10 k.
    int uvSets = 1;
};
// A geometry at that offset, the rest as the defaults.
GeometrySpec Offset(float dx);
struct AtomicSpec {
    uint32_t frame = 0, geometry = 0;
};
Bytes FrameNamePayload(const std::string& name);
Bytes GeometryChunk(const GeometrySpec& g, uint32_t stamp);
Bytes ModelFile(const std::vector<FrameSpec>& frames, const std::vector<GeometrySpec>& geometries,
                const std::vector<AtomicSpec>& atomics, uint32_t stamp = kGta3);

// Collision models: spheres and boxes of given counts, vertices and faces
// (corner a, b, c, surface).
struct ColModelSpec {
    std::string name;  // up to 24 bytes, NUL padded
    int spheres = 0, boxes = 0;
    std::vector<std::vector<float>> vertices;
    std::vector<std::vector<uint32_t>> faces;
    uint32_t floodIn = 0;
};
Bytes ColModel(const ColModelSpec& m);

// The built filter and its entries.
class Filter : public qltest::FilterModule {
public:
    Filter() : FilterModule("liberty.qlf") {}
};

// Answers the export mode dialog by pressing the button with that id.
platform::ScriptedBackend::DialogAnswer PressMode(int buttonId);

// The first object of the set with that name, or null.
const tObject* Named(const tObjectSet& objects, const char* name);

}  // namespace libtest
