/*
 * Builds ".gp4" files byte by byte without calling the filter's own writer, so that tests can hold
 * the export against an independent answer. Numbers and quoted texts are joined into lists,
 * records and a mesh block, and TriangleSceneFile joins those into one whole file in section
 * order. The pieces keep no state and check nothing: List and MeshBlock take their counts apart
 * from the bytes they describe, so a caller can also state a count that does not match.
 */
#include "gp4_fixture.h"

#include <algorithm>
#include <cmath>

namespace gp4test {

Bytes Quoted(const std::string& text) {
    // The buffer starts as quote marks throughout and the text overwrites the middle: "ab" gives 4
    // bytes. Nothing is escaped and no terminator follows.
    Bytes b(text.size() + 2, '"');
    std::copy(text.begin(), text.end(), b.begin() + 1);
    return b;
}

Bytes Vec(float x, float y, float z) { return Cat({F32(x), F32(y), F32(z)}); }

Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes b;
    for (uint32_t w : words) {
        const Bytes one = U32(w);
        b.insert(b.end(), one.begin(), one.end());
    }
    return b;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float f : values) {
        const Bytes one = F32(f);
        b.insert(b.end(), one.begin(), one.end());
    }
    return b;
}

Bytes Header(int version, uint32_t blocks) {
    const std::string tag = "GP4MESHBINM_0" + std::to_string(version);
    Bytes b(tag.begin(), tag.end());
    b = Cat({b, Quoted("Quillon generated file")});
    if (version == 7) b = Cat({b, U32(0)});
    return Cat({b, U32(blocks), U32(19)});
}

Bytes List(uint32_t count, const Bytes& elements) { return Cat({U32(17), U32(count), elements, U32(34)}); }

Bytes EmptyLists() { return Cat({U32(59), List(0, {}), U32(52), List(0, {})}); }

Bytes ObjectRecord(const std::string& name, float px, float py, float pz, float radius, const Bytes& box, int version) {
    // The position is written twice, under tags 56 and 31. Version 7 records end with two more
    // zero words.
    Bytes b = Cat({U32(24),
                   Quoted(name),
                   Words({35, 0xFFFFFFFF, 36, 0xFFFFFFFF, 37, 0xFFFFFFFF}),
                   U32(25),
                   Vec(1, 0, 0),
                   U32(26),
                   Vec(0, 1, 0),
                   U32(27),
                   Vec(0, 0, 1),
                   U32(28),
                   Vec(0, 0, 0),
                   U32(56),
                   Vec(px, py, pz),
                   U32(31),
                   Vec(px, py, pz),
                   U32(32),
                   F32(radius),
                   U32(49),
                   box,
                   Words({48, 0xFFFFFFFF, 0xFFFFFFFF, 0, 44, 0})});
    if (version == 7) b = Cat({b, Words({0, 0})});
    return b;
}

Bytes TextureList(std::initializer_list<std::string> names) {
    Bytes b;
    for (const std::string& n : names) b = Cat({b, Quoted(n)});
    return Cat({U32(1), List(uint32_t(names.size()), b)});
}

Bytes Vertex(std::initializer_list<float> posNormal, std::initializer_list<float> uvs) {
    // Six floats of position and normal with six of UVs make 48 + 8 = 56 bytes; with two UVs it is
    // the 40-byte short form.
    return Cat({Floats(posNormal), Floats(uvs), Bytes(8, 0)});
}

Bytes MeshBlock(uint32_t triangles, uint32_t vertices, const Bytes& vertexBytes, const Bytes& triangleBytes,
                const Bytes& records, uint32_t recordCount, const Bytes& groups, uint32_t groupCount, uint32_t word3,
                uint32_t format) {
    return Cat({U32(40), Words({triangles, vertices, word3, format, 3, 3}), vertexBytes, Words({34, 10}), triangleBytes,
                U32(34), U32(22), List(recordCount, records), U32(33), List(groupCount, groups), U32(41)});
}

// That scene as the layout gives it: x mirrored, v = 1 - v, light-map UVs
// over the scene box (x 0..2, z 0..4).
Bytes TriangleSceneFile() {
    const Bytes material = Cat({Quoted("Paint"), U32(15), Vec(0.5f, 0.5f, 0.5f), U32(6), Vec(0.25f, 0.5f, 0.75f),
                                U32(8), Vec(0.5f, 0.5f, 0.5f), U32(39), Vec(0, 0, 0), U32(13), F32(0.5f),
                                F32(10 * 0.01f), Words({14, 0, 38, 0, 42}), Bytes(36, 0), Words({43, 0, 51})});
    // The zeros are -0.0f where the mirroring negates a 0, since the comparison is by bytes. The
    // vertex at scene x 2 has light-map u 1 - 2/2 = 0, the one at z 4 has v 1 - 4/4 = 0.
    const Bytes vertices = Cat({Vertex({-0.0f, 0, 0, -0.0f, 1, 0}, {0, 1, 1, 1, 1, 1}),
                                Vertex({-2, 0, 0, -0.0f, 1, 0}, {1, 1, 0, 1, 0, 1}),
                                Vertex({-0.0f, 0, 4, -0.0f, 1, 0}, {0, 0, 1, 0, 1, 0})});
    // The radius is half the diagonal of the 2 by 0 by 4 box: sqrt(4 + 16) / 2.
    return Cat({Header(), U32(23),
                List(1, ObjectRecord("Tri", -1, 2, 3, 0.5f * std::sqrt(20.0f), Cat({Vec(-0.0f, 0, 0), Vec(-2, 0, 4)}))),
                EmptyLists(), TextureList({"paint.tga", "CARLIGHTMAPCH2.TEX", "CARLIGHTMAPCH3.TEX"}), U32(2),
                List(1, material),
                MeshBlock(1, 3, vertices, Cat({Words({0, 1, 2}), F32(0)}), Words({0, 1, 0, 0, 0, 1, 2}), 1,
                          Words({0, 1, 0}), 1)});
}

}  // namespace gp4test
