/*
 * Supplies the tests with both sides of an export: file records put together byte by byte, and
 * small scenes with the dialog answers needed to export them. The record builders depend on each
 * other's sizes, since Header computes its offsets from the lengths that PartRecord, FaceRecord
 * and FaceNormal produce. Sheet and Material make the scene side, and ChooseOnExport must be
 * called before the export it answers. GoodFile joins these helpers into one run of the real
 * filter and returns the bytes it wrote.
 */
#include "paddock_fixture.h"

namespace paddocktest {

// Pads with zeros up to size. A longer text is cut to size and then has no terminating zero.
Bytes Name(const std::string& text, size_t size) {
    Bytes b(text.begin(), text.end());
    b.resize(size, 0);
    return b;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }

Bytes F32s(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) {
        const Bytes b = F32(v);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

Bytes Texture410(const std::string& name, uint32_t flags, uint32_t mapFlags, uint32_t op) {
    return Cat({Name(name), U32(flags), U32(1), U32(1), U32(mapFlags), U32(op), Zeros(16), F32s({1, 1}), U32(0)});
}

// Parts follow the header at 64 bytes each, then faces at 36, then normals at 16. For 4.10 with
// one part and two faces, the faces start at 328 + 64 = 392, the normals at 392 + 72 = 464, and
// the last offset is 464 + 32 = 496.
Bytes Header(Generation g, uint32_t headerFlags, float value2, std::array<float, 3> pivot, uint32_t parts,
             uint32_t faces) {
    const bool v410 = g == Generation::V410;
    // These sizes must equal the sum of the fields below. The generations differ only in the zero
    // run, 220 against 124 bytes, which is the same 96 as 328 - 232.
    const uint32_t size = v410 ? 328 : 232;
    const uint32_t faceOffset = size + 64 * parts, normalOffset = faceOffset + 36 * faces;
    return Cat({Name(v410 ? "CUBE_MTS_4.10" : "CUBE_MTS_4.01", 20), U32(headerFlags), F32(1.0f),
                Zeros(v410 ? 220 : 124), F32(value2), U32(6), F32s({pivot[0], pivot[1], pivot[2]}), Zeros(12),
                U32(parts), U32(size), U32(faces), U32(faceOffset), U32(faces), U32(normalOffset), U32(0),
                U32(normalOffset + 16 * faces), Zeros(16)});
}

// Seven words and 36 zeros make the 64 bytes that Header counts for a part.
Bytes PartRecord(uint32_t flags, uint32_t index, uint32_t vertices, uint32_t vertexOffset, uint32_t indices,
                 uint32_t indexOffset, uint32_t extraOffset) {
    return Cat({U32(flags), U32(index), U32(vertices), U32(vertexOffset), U32(indices), U32(indexOffset),
                U32(extraOffset), Zeros(36)});
}

// Must stay 36 bytes long, the step Header uses for faces.
Bytes FaceRecord(std::array<uint16_t, 3> c, uint32_t part, uint32_t number) {
    return Cat({U16(c[0]), U16(c[1]), U16(c[2]), U16(0), U32(part), U32(number), F32(1.0f), Zeros(16)});
}

// Flips z. Subtracting from 0.0f turns a zero z into plain zero, where a unary minus would give
// negative zero, whose bytes differ in the sign bit.
Bytes FaceNormal(tPOINT n) { return Cat({F32s({n.x, n.y, 0.0f - n.z}), U32(0)}); }

// Writes 48 bytes and takes z as given, unlike FaceNormal, so a caller passes coordinates as the
// file holds them.
Bytes Vertex(std::array<float, 3> p, std::array<float, 3> n, float u, float v) {
    return Cat({F32s({p[0], p[1], p[2], n[0], n[1], n[2]}), U32(0x00FFFFFF), U32(0), F32s({u, v}), Zeros(8)});
}

// Four vertices and two triangles that share the edge between vertices 1 and 2. Texture
// coordinates are looked up by vertex number, so the shared corners agree: vertex 1 has u 1 and v
// 0 in both faces.
tObject Sheet(const char* name, int material) {
    tObject o(name);
    const tPOINT corners[4] = {{1, 2, 3}, {3, 2, 3}, {1, 4, 5}, {3, 4, 5}};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    for (const tPOINT& p : corners) o.vertices.AddVertex(p, tPOINT{0, 0, 1});
    const int faces[2][3] = {{0, 1, 2}, {1, 2, 3}};
    for (const auto& f : faces) {
        tFace face;
        face.MakeFace(f[0], f[1], f[2]);
        for (int c = 0; c < 3; ++c) {
            face.u[c] = us[f[c]];
            face.v[c] = vs[f[c]];
        }
        face.materialIndex = material;
        o.faces.AddFace(face);
    }
    return o;
}

}  // namespace paddocktest

#include "sdk/navigation.h"
#include "sdk/requests.h"

namespace paddocktest {

// Prepares the answer to the object dialog for the next export. A negative index selects nothing,
// and the check confirms that the filter asks for all objects with the selected ones preselected.
void ChooseOnExport(qltest::FilterHost& host, int index, int answer) {
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG,
                                  .select = index >= 0 ? std::vector<int>{index} : std::vector<int>{},
                                  .answer = uintptr_t(answer),
                                  .prompt = "Select ONE object in the list to export:",
                                  .button = "Export",
                                  .check = [](const qltest::RequestCall& call) {
                                      const auto* record = reinterpret_cast<const tObjectsDialogRecord*>(call.a4);
                                      EXPECT_EQ(record->listFilter, LF_ALL);
                                      EXPECT_EQ(record->preselection, LF_SELECTED);
                                  }});
}

// Returns the index to store in a face's materialIndex. All values but the names are fixed, so
// differences between exported materials come from the name and the textures. ONE with ZERO is
// opaque blending.
int Material(CDirect3D& engine, const char* name, const char* texture, const char* reflection) {
    return engine.CreateMaterial({.r = 0.5f,
                                  .g = 0.5f,
                                  .b = 0.5f,
                                  .power = 10,
                                  .primary = texture,
                                  .reflection = reflection,
                                  .name = name,
                                  .flags = 0,
                                  .srcBlend = D3DBLEND_ONE,
                                  .destBlend = D3DBLEND_ZERO,
                                  .alphaKind = 1,
                                  .alphaRef = 0,
                                  .alphaFunc = D3DCMP_GREATEREQUAL});
}

// Two objects' worth of parts: two materials, one animated, one with a
// reflection texture.
Bytes GoodFile(Generation g) {
    Files files;
    qltest::FilterHost host(FilterFile(g));
    CDirect3D& engine = host.scene().engine;
    const int paint = Material(engine, "Textured Material: PAINT", "paint.bmp", "env.bmp");
    const int tyre = Material(engine, "Textured Material: TYRE[3+]", "wheel00.bmp");
    tObject o = Sheet("Car", paint);
    // Giving the two faces different materials makes the file hold more than one part, and only
    // the paint face carries render flag 0x20.
    o.faces.items[1].materialIndex = tyre;
    o.faces.items[0].renderFlags = 0x20;
    o.SetFlag(AF_MISC1);
    host.scene().objects.AddObject(&o);
    ChooseOnExport(host, 0);
    host.exportFile(files.path("car.mts"));
    return files.read("car.mts");
}

}  // namespace paddocktest
