// Box canyon scene files built by hand for boxcanyon.qlf's tests: version 3
// and version 4 models and their texture list.
#pragma once
#include <cstring>
#include <initializer_list>
#include <vector>

#include "support/filter_harness.h"

namespace boxcanyontest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;

inline Bytes Zeros(size_t n) { return Bytes(n, 0); }
inline Bytes Fixed(const char* text, size_t size) {
    Bytes b(size, 0);
    std::memcpy(b.data(), text, std::strlen(text));
    return b;
}
inline Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) b = Cat({b, F32(v)});
    return b;
}

// ---- version 3 ----

// A mesh of a material record of `recordSize` bytes, `vertices` vertices
// (x, y, z = 100 i, 200, 300; normal 0.1, 0.2, 0.3; u = i, v = 0.25) of
// `vertexSize` bytes (0: 64 for a record of 136, else 44) and one face
// (0, 1, 2) when it has three, none when `faces` is false.  The name lies at
// +104, cut where the record ends.
inline Bytes MeshV3(uint32_t recordSize, int16_t primary, int16_t reflection, const char* name, uint32_t vertices,
                    size_t vertexSize = 0, bool faces = true) {
    Bytes record = Cat({U32(recordSize), Zeros(40), U16(uint16_t(primary)), Zeros(4), U16(uint16_t(reflection)),
                        Zeros(52), Fixed(name, 32)});
    record.resize(recordSize, 0);
    if (vertexSize == 0) vertexSize = recordSize == 136 ? 64 : 44;
    Bytes out = Cat({record, U32(vertices)});
    for (uint32_t i = 0; i < vertices; ++i) {
        Bytes v = Floats({100.0f * float(i), 200, 300, 0.1f, 0.2f, 0.3f, float(i), 0.25f});
        v.resize(vertexSize, 0);
        out = Cat({out, v});
    }
    if (vertices >= 3 && faces) return Cat({out, U32(1), U32(0), U32(1), U32(2)});
    return Cat({out, U32(0)});
}

// Three meshes and one without vertices: textured (0, reflection 1), with a
// longer record and a texture past the list, untextured.
inline Bytes FileV3() {
    return Cat({Bytes{'I', 'N', 'V', 'O'}, U32(3), MeshV3(136, 0, 1, "paint", 3), MeshV3(136, 0, -1, "none", 0),
                MeshV3(156, 5, -1, "far", 3), MeshV3(136, -1, -1, "bare", 4), U32(0)});
}

inline const Bytes kTextureList = {'b', 'o', 'd', 'y', '.', 'b', 'm', 'p', '\r', '\n', 'c',
                                   'h', 'r', 'o', 'm', 'e', '.', 'b', 'm', 'p',  '\n'};

// ---- version 4 ----

inline Bytes Chunk(uint32_t type, const Bytes& payload) {
    return Cat({U32(type), U32(uint32_t(payload.size() + 8)), payload});
}

inline Bytes MaterialChunk(uint32_t primary, const char* name) {
    Bytes records = Cat({U32(0x6000000), U32(primary), Zeros(24)});
    uint32_t count = 1;
    if (name) records = Cat({records, U32(0x8000000), Fixed(name, 32)}), ++count;
    records = Cat({records, U32(0x9000001), U32(0x1000000), U32(7)});  // a one-word and a two-word record
    return Chunk(0, Cat({U32(0), U32(0), U32(count + 2), records}));
}

// Three vertices; with coordinates the flags hold two sets (the second is
// not kept).
inline Bytes VertexChunk(bool coordinates) {
    const uint32_t flags = coordinates ? 0x1 | 0x40 | 0x200 | 0x400 : 0x1;
    Bytes payload = Cat({U32(3), U32(flags)});
    for (int i = 0; i < 3; ++i) {
        payload = Cat({payload, Floats({100.0f * float(i), 200, 300})});
        if (coordinates) payload = Cat({payload, Floats({0, 1, 0, 0.5f * float(i), 0.75f, 9, 9})});
    }
    return Chunk(4, payload);
}

inline Bytes FaceChunk() { return Chunk(5, Cat({U32(3), U16(0), U16(1), U16(2)})); }

inline Bytes FileV3(const std::vector<Bytes>& meshes) {
    Bytes out = Cat({Bytes{'I', 'N', 'V', 'O'}, U32(3)});
    for (const Bytes& m : meshes) out = Cat({out, m});
    return Cat({out, U32(0)});
}

inline Bytes FileV4(const std::vector<Bytes>& chunks) {
    Bytes out = Cat({Bytes{'I', 'N', 'V', 'O'}, U32(4), U32(uint32_t(chunks.size())), Zeros(8 * chunks.size())});
    for (const Bytes& c : chunks) out = Cat({out, c});
    return out;
}

inline Bytes ModelV4() {
    return FileV4({MaterialChunk(1, "shiny"), VertexChunk(true), FaceChunk(), Chunk(2, Zeros(4)), VertexChunk(false),
                   FaceChunk(), Chunk(4, Cat({U32(0), U32(1)})), Chunk(5, U32(0)), Chunk(11, Zeros(4))});
}

}  // namespace boxcanyontest
