/*
 * Builds test input in memory, both as raw FFF bytes and as meshes or objects. The byte helpers
 * nest: number lists become payloads, Chunk puts an id and size before a payload, and FffFile
 * wraps finished chunks in the file header. PartFile instead runs an object through BuildFffMesh
 * and WriteMesh, so its bytes depend on the code under test.
 */
#include "zedezu_fixture.h"

#include <cstring>

#include "zedezu/fff_scene.h"
#include "zedezu/fff_writer.h"

namespace zedtest {

Bytes Chunk(const char* id, const Bytes& payload) {
    Bytes out(4, 0);
    // The buffer starts as four zeros and the copy stops at the id's length, so "POS" keeps a
    // trailing NUL and a longer id is cut to four bytes.
    std::memcpy(out.data(), id, std::min<size_t>(4, std::strlen(id)));
    return Cat({out, U32(uint32_t(payload.size())), payload});
}

Bytes FffFile(const Bytes& chunks) {
    // The 16 header bytes count here, and each size field then covers only what follows it: 20
    // bytes of chunks give length 36 and the sizes 28 and 20.
    const uint32_t length = uint32_t(chunks.size() + 16);
    Bytes out = Cat({qltest::U8s({'F', 'F', 'F', 0}), U32(length - 8), qltest::U8s({'L', 'O', 'D', ' '}),
                     U32(length - 16), chunks});
    return out;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) {
        Bytes f = F32(v);
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

Bytes Words(std::initializer_list<uint32_t> values) {
    Bytes out;
    for (uint32_t v : values) {
        Bytes w = U32(v);
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

Bytes Tables(int n) {
    // Each payload opens with its element count, so n = 0 still yields three well-formed chunks.
    Bytes pos = U32(uint32_t(n)), uv = U32(uint32_t(n)), vtx = U32(uint32_t(n));
    for (int i = 0; i < n; ++i) {
        // For i = 3 this gives position (3, 4, 0), texture coordinate (0.375, 0.625) and corner
        // (3, 3, 3, 0).
        const Bytes p = Floats({float(i), float(i * i % 5), float(i % 3)});
        const Bytes t = Floats({float(i) / 8, 1.0f - float(i) / 8});
        const Bytes c = Words({uint32_t(i), uint32_t(i), uint32_t(i), 0});
        pos.insert(pos.end(), p.begin(), p.end());
        uv.insert(uv.end(), t.begin(), t.end());
        vtx.insert(vtx.end(), c.begin(), c.end());
    }
    return Cat({Chunk("POS", pos), Chunk("ST_S", uv), Chunk("VTXS", vtx)});
}

fff::Mesh TriangleMesh(int triangles) {
    fff::Mesh mesh;
    for (int t = 0; t < triangles; ++t) {
        fff::Triangle tri;
        for (int c = 0; c < 3; ++c) {
            // No vertex is shared between triangles: triangle 2 uses indices 6, 7 and 8 for both
            // positions and texture coordinates.
            const uint32_t i = uint32_t(3 * t + c);
            mesh.positions.push_back({float(t), float(c), float(t % 7)});
            mesh.normals.push_back({0, 1, 0});
            mesh.uvs.push_back({float(c) / 2, float(t % 2)});
            tri.position[c] = tri.uv[c] = i;
        }
        // The run is made with the first triangle, so a count of zero returns a mesh without runs.
        if (mesh.runs.empty()) mesh.runs.emplace_back();
        mesh.runs.back().triangles.push_back(tri);
    }
    return mesh;
}

Bytes GreyPixelPng() {
    // PNG chunks end in a CRC over type and data, so changing either means recomputing it.
    return qltest::U8s({0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0,    0,    0x0D, 'I',  'H',
                        'D',  'R',  0,    0,    0,    1,    0,    0,    0,    1,    8,    0,    0,    0,
                        0,    0x3A, 0x7E, 0x9B, 0x55, 0,    0,    0,    0x0A, 'I',  'D',  'A',  'T',  0x78,
                        0x9C, 0x63, 0x68, 0x00, 0x00, 0x00, 0x82, 0x00, 0x81, 0x77, 0xCD, 0x72, 0xB6, 0,
                        0,    0,    0,    'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82});
}

std::string ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A small vehicle part as the filter writes it: two materials, two flag sets.
Bytes PartFile() {
    CDirect3D engine;
    qltest::AddMaterial(engine, "[stock]car.png", 1, 1, 1, 1, "car.png");
    qltest::AddMaterial(engine, "glass", 0.5f, 0.5f, 1, 1, "glass.png");
    tObject o = qltest::MakeGrid("(body)car:127", 3);
    for (int f = 0; f < o.faces.count; ++f) {
        // Periods 2 and 3 mix materials and flags independently: faces 0 to 3 already show all
        // four combinations.
        o.faces.items[f].materialIndex = f % 2;
        if (f % 3 == 0) o.faces.items[f].renderFlags |= 0x20;
    }
    std::vector<std::string> notes;
    std::vector<uint8_t> bytes;
    std::string error;
    // EXPECT_TRUE records a failure without stopping, so the caller still gets whatever bytes
    // holds.
    EXPECT_TRUE(fff::WriteMesh(zedezu::BuildFffMesh(o, nullptr, engine, nullptr, notes), bytes, error));
    return bytes;
}

}  // namespace zedtest
