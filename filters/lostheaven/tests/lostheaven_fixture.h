// Hand-made .4ds pieces written from the format's layout tables, and small
// scenes built in code, for the lostheaven.qlf tests.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "support/filter_harness.h"

namespace lhtest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using qltest::U8s;

// A string: u8 length, the bytes, no terminating zero.
inline Bytes Str(const std::string& s) {
    Bytes b;
    b.reserve(s.size() + 1);
    b.push_back(uint8_t(s.size()));
    for (const char c : s) b.push_back(uint8_t(c));
    return b;
}
inline Bytes F3(float x, float y, float z) { return Cat({F32(x), F32(y), F32(z)}); }

// Header: "4DS", 0, version 29, eight zero stamp bytes, material count.
inline Bytes Header(uint16_t materials) { return Cat({U8s({'4', 'D', 'S', 0}), U16(29), Bytes(8, 0), U16(materials)}); }

// A material: flags, ambient, diffuse, emission, last value, then the
// strings that the flags call for.
struct MaterialBytes {
    uint32_t flags = 0x801001;
    float diffuse[3] = {0.4f, 0.2f, 0.1f};
    float emission = 0;
    float last = 0.5f;
    float envRatio = 0.15f;
    std::string env, diffuseName, alpha;
};
inline Bytes Material(const MaterialBytes& m) {
    Bytes b = Cat({U32(m.flags), F3(0.1f, 0.1f, 0.1f), F3(m.diffuse[0], m.diffuse[1], m.diffuse[2]),
                   F3(m.emission, m.emission, m.emission), F32(m.last)});
    if (m.flags & 0x80000) b = Cat({b, F32(m.envRatio), Str(m.env)});
    b = Cat({b, Str(m.diffuseName)});
    if (m.flags & 0x40000000) b = Cat({b, Str(m.alpha)});
    return b;
}

struct Transform {
    float position[3] = {0, 0, 0};
    float rotation[4] = {1, 0, 0, 0};  // w, x, y, z
    float scale = 1;                   // on all three axes
};
inline Bytes TransformBytes(const Transform& t) {
    return Cat({F3(t.position[0], t.position[1], t.position[2]), F3(t.scale, t.scale, t.scale), F32(t.rotation[0]),
                F32(t.rotation[1]), F32(t.rotation[2]), F32(t.rotation[3])});
}

// Mesh frame head up to and including the parameter string.
inline Bytes MeshHead(uint16_t parent, const Transform& t, const std::string& name, const std::string& params) {
    return Cat({U8s({1, 0}), U16(0x2A00), U16(parent), TransformBytes(t), U8s({9}), Str(name), Str(params)});
}

// One level: a triangle (file coordinates) of one group with material `material`.
inline Bytes TriangleLevel(float distance, float offset, uint16_t material) {
    Bytes b = Cat({F32(distance), U16(3)});
    const float p[3][3] = {{offset, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) b = Cat({b, F3(p[i][0], p[i][1], p[i][2]), F3(0, 0, 1), F32(uv[i][0]), F32(uv[i][1])});
    return Cat({b, U8s({1}), U16(1), U16(0), U16(1), U16(2), U16(material)});
}

inline Bytes DummyFrame(uint16_t parent, const Transform& t, const std::string& name, const std::string& params) {
    return Cat(
        {U8s({6}), U16(parent), TransformBytes(t), U8s({9}), Str(name), Str(params), F3(-1, -1, -1), F3(1, 1, 1)});
}

// A model with every part the reader knows: three materials (plain,
// environment 0.5, no environment with an alpha texture), a root mesh
// "BODY" of three levels and kind Body, a dummy "DWHLFL" child of BODY, a
// "WHEEL" mesh child of the dummy, and "COPY", an instance of WHEEL.
Bytes RichModel();

// A scene object: a triangle placed at `at` with the material, its vertices
// in scene coordinates.
tObject Triangle(const char* name, tPOINT at, int material, DWORD kind = 2);

}  // namespace lhtest
