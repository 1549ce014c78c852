// chunkmesh.qlf loaded through the filter kit, and a small builder for
// hand-made 3D Studio chunks.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/filter_harness.h"

namespace chunktest {

using qltest::AddMaterial;
using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::MakeGrid;
using qltest::MakeQuad;
using qltest::Text;
using qltest::U16;
using qltest::U32;
using qltest::U8s;
using Files = qltest::TempFiles;

// Whole chunks: id, length counting the header, body.
Bytes Chunk(uint16_t id, const Bytes& body);
Bytes Chunk(uint16_t id, std::initializer_list<Bytes> parts);
// Main chunk, version 3, editor data with mesh version 3 around `editor`.
Bytes MainFile(const Bytes& editor, uint8_t version = 3);
// One named object holding one triangle mesh of these sub-chunks.
Bytes Object(const std::string& name, std::initializer_list<Bytes> meshParts);
Bytes Vertices(std::initializer_list<std::initializer_list<float>> xyz);
Bytes Faces(std::initializer_list<std::initializer_list<uint16_t>> abc, const Bytes& subChunks = {});
Bytes Uvs(std::initializer_list<std::initializer_list<float>> uv);

// The built filter and its entries.
class Filter : public qltest::FilterModule {
public:
    Filter() : FilterModule("chunkmesh.qlf") {}
};

}  // namespace chunktest
