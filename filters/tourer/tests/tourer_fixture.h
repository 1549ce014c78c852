// The files tourer.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <gtest/gtest.h>
#include <QDir>
#include <cmath>
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

namespace tourertest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U32;
using Files = qltest::TempFiles;

inline constexpr const char* kFilter = "tourer.qlf";

inline Bytes F32s(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) out = Cat({out, F32(v)});
    return out;
}

// One face record of 27 four-byte fields, 108 bytes. The vertex indexes start at byte 24, the
// normal indexes at 36, the flags are at 56 and the texture number at 80. Normal indexes repeat
// the vertex indexes, as the exporter writes them. The damaged-file tests patch bytes at these
// offsets, so moving a field means changing them too.
inline Bytes FaceRecord(std::array<float, 3> normal, std::array<uint32_t, 3> v, uint32_t flags, uint32_t colour,
                        uint32_t texture, std::array<float, 6> uv) {
    return Cat({U32(0), F32s({normal[0], normal[1], normal[2], 1.5f, 0.3f}), U32(v[0]), U32(v[1]), U32(v[2]), U32(v[0]),
                U32(v[1]), U32(v[2]), U32(1), U32(0), U32(flags), U32(0), U32(0), U32(colour), U32(colour), U32(colour),
                U32(texture), F32s({uv[0], uv[1], uv[2], uv[3], uv[4], uv[5]})});
}

// Builds a whole file: a 76-byte header, then faces, positions, normals and names. The header ends
// in four groups of count, offset and byte size, one for each block in that order.
inline Bytes XoFile(const std::vector<Bytes>& faces, const std::vector<std::array<float, 3>>& positions,
                    const std::vector<std::array<float, 3>>& normals, const std::vector<std::string>& names) {
    Bytes faceBlock, positionBlock, normalBlock, nameBlock;
    for (const Bytes& f : faces) faceBlock = Cat({faceBlock, f});
    for (const auto& p : positions) positionBlock = Cat({positionBlock, F32s({p[0], p[1], p[2]})});
    for (const auto& n : normals) normalBlock = Cat({normalBlock, F32s({n[0], n[1], n[2]})});
    for (const std::string& n : names) nameBlock = Cat({nameBlock, qltest::Text(n)});
    const uint32_t F = uint32_t(faces.size()), V = uint32_t(positions.size()), N = uint32_t(normals.size());
    // Each block starts where the one before ends. For the quad, with 2 faces, 4 positions and 4
    // normals, the positions start at 76 + 216 = 292, the normals at 292 + 48 = 340 and the names
    // at 388.
    const uint32_t vo = 76 + 108 * F, no = vo + 12 * V;
    return Cat({Bytes{'X', 'O', 'B', 'J'},
                U32(0xFFFFFFFF),
                U32(0xFFFFFFFF),
                F32s({3.0f, 0.1f, 1.0f, 0.5f}),
                U32(F),
                U32(76),
                U32(108 * F),
                U32(V),
                U32(vo),
                U32(12 * V),
                U32(N),
                U32(no),
                U32(12 * N),
                U32(uint32_t(names.size())),
                U32(no + 12 * N),
                U32(uint32_t(nameBlock.size())),
                faceBlock,
                positionBlock,
                normalBlock,
                nameBlock});
}

// The harness's quad laid flat: face 0 of a textured material, face 1 of
// the colour 0x7F3FFF without render flag 0x20.
inline Bytes QuadFile() {
    // The zeros are negated as well, giving -0. The test compares bytes, so 0 in their place would
    // not match.
    const float up[3] = {0, -1, 0};  // (0, 0, 0) (2, 0, 0) (2, 0, 4) turn about -y; x negated
    return XoFile({FaceRecord({-up[0], up[1], up[2]}, {0, 1, 2}, 0x1, 0xFFFFFFFF, 1, {0, 1, 1, 1, 1, 0.5f}),
                   FaceRecord({-up[0], up[1], up[2]}, {0, 2, 3}, 0x20000, 0xFF7F3FFF, 0, {0, 1, 1, 0.5f, 0, 0.5f})},
                  {{-0.0f, 0, 0}, {-2, 0, 0}, {-2, 0, 4}, {-0.0f, 0, 4}},
                  {{-0.0f, 1, 0}, {-0.0f, 1, 0}, {-0.0f, 1, 0}, {-0.0f, 1, 0}}, {"body.tga"});
}

// The scene that exports to exactly QuadFile's bytes, so the two must be changed together.
inline void AddQuad(qltest::FilterHost& host, const char* name = "Quad") {
    CDirect3D& engine = host.scene().engine;
    const int paint = qltest::AddMaterial(engine, "Paint", 1, 1, 1, 1, "body.tga");
    // The colour parts are whole bytes over 255, so they are written as 7F, 3F and FF without
    // loss.
    const int matte = qltest::AddMaterial(engine, "Matte", 127.0f / 255.0f, 63.0f / 255.0f, 1.0f);
    tObject o = qltest::MakeQuad(name, paint, matte);
    // Puts the fourth corner into the plane of the others, so that both faces have the same
    // normal.
    o.vertices.items[3].position.y = 0;
    o.faces.items[0].renderFlags = 0x20;
    host.scene().objects.AddObject(&o);
}

// Sets up the answer to the object dialog, so it must be called before the export that opens it. A
// negative index confirms with nothing selected, and IDCANCEL as the answer cancels. The prompt
// must stay the same as the text in Prepare.
inline void ChooseOnExport(qltest::FilterHost& host, int index, int answer = 1) {
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG,
                                  .select = index >= 0 ? std::vector<int>{index} : std::vector<int>{},
                                  .answer = uintptr_t(answer),
                                  .prompt = "Select ONE object in the list to export:",
                                  .button = "Export"});
}

}  // namespace tourertest
