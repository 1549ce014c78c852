/*
 * Builds by hand the bytes that the tests feed to the filter or compare with its output, and the
 * small scenes behind them. Record functions return blocks of fixed size, which the image
 * functions join in file order with Cat. Header works out its offsets from those same sizes, so a
 * record that changes length must be changed there too. Numbers in matrices and dummies are fixed
 * point with 0x10000 as 1, and positions run Z, Y, X.
 */
#include "rallytwo_fixture.h"

#include <zlib.h>

#include "dravel/math.h"
#include "rallytwo/gzip_file.h"

namespace rallytest {

Bytes Inflate(const Bytes& gz) {
    z_stream s{};
    // 15 is the largest window and the added 16 makes zlib accept a gzip wrapper only.
    if (inflateInit2(&s, 15 + 16) != Z_OK) return {};
    Bytes out;
    uint8_t piece[4096];
    s.next_in = const_cast<Bytef*>(gz.data());
    s.avail_in = uInt(gz.size());
    int code = Z_OK;
    // A cut stream ends the loop too: with no input left inflate returns Z_BUF_ERROR, not Z_OK.
    while (code == Z_OK) {
        s.next_out = piece;
        s.avail_out = sizeof piece;
        code = inflate(&s, Z_NO_FLUSH);
        out.insert(out.end(), piece, piece + (sizeof piece - s.avail_out));
    }
    inflateEnd(&s);
    // Bytes left after the end of the stream also give an empty result, so a second stream or a
    // tail is not overlooked.
    return code == Z_STREAM_END && s.avail_in == 0 ? out : Bytes{};
}

Bytes Gzip(const Bytes& bytes) {
    Bytes out;
    return rallytwo::GzipBytes(bytes, out) ? out : Bytes{};
}

void WriteGzipFile(const std::string& path, const Bytes& bytes) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    gzFile f = gzopen(path.c_str(), "wb7");
    ASSERT_NE(f, nullptr);
    gzwrite(f, bytes.data(), unsigned(bytes.size()));
    gzclose(f);
}

namespace {
Bytes Zeros(size_t n) { return Bytes(n, 0); }
// Sixteen words: three rows of four with d on the diagonal, then the translation and a closing 1.
Bytes Matrix(const std::array<int32_t, 3>& d, const std::array<int32_t, 3>& t) {
    Bytes m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m = Cat({m, U32(uint32_t(r == c ? d[size_t(r)] : 0))});
    return Cat({m, U32(uint32_t(t[0])), U32(uint32_t(t[1])), U32(uint32_t(t[2])), U32(0x10000)});
}
// Pads with zeros or cuts to size. "Body" in 12 bytes gets eight zeros, while "Texture #0" fills
// its 10 bytes and has no terminator.
Bytes Fixed(const std::string& text, size_t size) {
    Bytes b(text.begin(), text.end());
    b.resize(size, 0);
    return b;
}
}  // namespace

// 396 bytes. Links of -1 are written as 0xFFFFFFFF; the others are byte offsets into the part or
// mesh records, such as 396 for the second part.
Bytes PartRecord(const PartFields& p) {
    return Cat({U32(uint32_t(p.next)),
                U32(uint32_t(p.child)),
                U32(uint32_t(p.parent)),
                U32(uint32_t(p.mesh)),
                Zeros(20),
                U32(p.parent == -1 ? 0xFFFF : 0),
                Zeros(8),
                U32(0x1000u + p.name),
                Zeros(36),
                Matrix(p.diagonal, p.translation),
                Matrix(p.diagonal, p.translation),
                Matrix({0x10000, 0x10000, 0x10000}, {0, 0, 0}),
                Zeros(88),
                U32(0xFFFFFFFF),
                U32(1),
                U32(0),
                U32(0xFF),
                U32(1),
                U32(p.translated ? 0 : 1),
                U32(0xFF282828)});
}

// Turns record indices into byte offsets. For the wheel, first vertex 3 gives 144 in the vertex
// records and 12 in the vertex words; first face 1 gives 20 in the neighbour records and 76 in the
// face records.
Bytes MeshRecord(const std::string& name, uint32_t firstVertex, uint32_t vertices, uint32_t firstFace, uint32_t faces) {
    return Cat({Fixed(name, 12), U32(48 * firstVertex), U32(vertices), Zeros(12), U32(20 * firstFace),
                U32(76 * firstFace), U32(faces), U32(1), U32(9821), U32(4 * firstVertex), Zeros(208), U32(0x00FFFFFF),
                U32(0xFFFFFFFF), U32(0x01000000), Zeros(12)});
}

Bytes FaceRecord(uint32_t flags, int32_t texture, std::array<uint16_t, 3> corners, std::array<int32_t, 9> variants) {
    Bytes b = Cat({U32(flags), U32(uint32_t(texture))});
    for (int32_t v : variants) b = Cat({b, U32(uint32_t(v))});
    return Cat({b, U32(0), U32(1), U32(0xFFFFFFFF), U32(0xFFFFFFFF), U32(0xFFFFFFFF), U16(corners[0]), U16(corners[1]),
                U16(corners[2]), U16(0), U32(1)});
}

Bytes VertexRecord(std::array<float, 3> p, std::array<float, 3> n, float u, float v) {
    return Cat({F32(p[0]), F32(p[1]), F32(p[2]), F32(n[0]), F32(n[1]), F32(n[2]), U32(0xFFFFFFFF), U32(0xFF000000),
                F32(u), F32(v), F32(u), F32(v)});
}

Bytes LinksRecord(std::array<uint16_t, 3> f, std::array<uint32_t, 3> p) {
    return Cat({U16(f[0]), U16(f[1]), U16(f[2]), U16(0), U32(p[0]), U32(p[1]), U32(p[2])});
}

Bytes Header(uint16_t parts, uint16_t meshes, uint32_t faces, uint32_t vertices, uint16_t textures) {
    // Records, vertex words, neighbour records and the gap (84 + 4 + 4 bytes).
    const uint32_t start = 56 + 396u * parts + 288u * meshes + 76u * faces + 52u * vertices + 20u * faces + 92;
    // Stored lengths and offsets leave out the first 8 bytes. The wheel scene has start 2020 and
    // length 2304, so the header holds 2012 for the texture records, 2036 for their names and 2296
    // for the whole.
    const uint32_t length = start + 284u * textures;
    return Cat({Fixed("CMPR", 4), U32(length - 8), Fixed("PP_F", 4), U32(6), U32(start - 8),
                U32(start + 24u * textures - 8), U32(faces), U32(vertices), U16(parts), U16(meshes), U32(0), U32(faces),
                U16(textures), U16(1), U32(0), U32(0)});
}

Bytes Gap() { return Cat({Zeros(84), U32(0), U32(0xFFFFFFFF)}); }

Bytes TextureRecord(const std::string& label, uint16_t nameIndex) {
    return Cat({Fixed(label, 10), U16(0), U16(1), Zeros(6), U16(nameIndex), U16(0)});
}

Bytes TextureName(const std::string& name) { return Fixed(name, 260); }

// One part with a mesh of one triangle, the part naming entry `name`.
Bytes OnePartImage(uint8_t name) {
    PartFields part;
    part.mesh = 0;
    // Written without a range check, so the tests can ask for entries outside the table, such as
    // 33.
    part.name = name;
    return Cat({Header(1, 1, 1, 3, 1), PartRecord(part), MeshRecord("x", 0, 3, 0, 1), FaceRecord(0x8100, 0, {0, 1, 2}),
                VertexRecord({0, 0, 0}, {1, 0, 0}, 0, 0), VertexRecord({0, 0, 1}, {1, 0, 0}, 1, 0),
                VertexRecord({0, 1, 0}, {1, 0, 0}, 0, 1), U32(0x4040), U32(0x4040), U32(0x4040), LinksRecord(), Gap(),
                TextureRecord("Texture #0", 0), TextureName("\\tex")});
}

// The records of the wheel scene, as the export writes them.
Bytes WheelImage() {
    constexpr int32_t kOne = 0x10000;
    PartFields body;
    body.child = 396;
    body.mesh = 0;
    body.name = 8;
    PartFields wheel;
    wheel.parent = 0;
    wheel.mesh = 288;
    wheel.name = 2;
    // The wheel's X and Z axes are turned round, so its corner (0.5, 0.25, 0.125) is stored as Z,
    // Y, X = (-0.125, 0.25, -0.5). Its place (1, 0.5, 2) is only reordered, to 2, 0.5, 1.
    wheel.diagonal = {-kOne, kOne, -kOne};
    wheel.translation = {2 * kOne, kOne / 2, kOne};
    wheel.translated = true;
    // Both faces use corners 0, 1, 2 because corners count from the mesh's own first vertex, which
    // is 3 for the wheel.
    return Cat({Header(2, 2, 2, 6, 1),
                PartRecord(body),
                PartRecord(wheel),
                MeshRecord("Body", 0, 3, 0, 1),
                MeshRecord("RFWhl", 3, 3, 1, 1),
                FaceRecord(0x8100, 0, {0, 1, 2}),
                FaceRecord(0x8005, 0, {0, 1, 2}),
                VertexRecord({0, 0, 0}, {1, 0, 0}, 0, 0),
                VertexRecord({0, 0, 1}, {1, 0, 0}, 1, 0),
                VertexRecord({0, 1, 0}, {1, 0, 0}, 0, 1),
                VertexRecord({-0.125f, 0.25f, -0.5f}, {-0.8f, 0, -0.6f}, 0, 0),
                VertexRecord({0.25f, 0.5f, -0.25f}, {-0.8f, 0, -0.6f}, 1, 0),
                VertexRecord({-0.25f, 0.125f, 0.5f}, {-0.8f, 0, -0.6f}, 0, 1),
                U32(0x4040),
                U32(0x4040),
                U32(0x4040),
                U32(0x4040),
                U32(0x4040),
                U32(0x4040),
                LinksRecord(),
                LinksRecord(),
                Gap(),
                TextureRecord("Texture #0", 0),
                TextureName("\\paint")});
}

Bytes CompanionImage() {
    auto dummy = [](int32_t z, int32_t y, int32_t x, int32_t size, uint16_t kind) {
        return Cat({U32(uint32_t(z)), U32(uint32_t(y)), U32(uint32_t(x)), U32(0x10000), Bytes(8, 0),
                    U32(uint32_t(size)), U32(0xCCCC), U16(kind), U16(0xFF), U32(0)});
    };
    Bytes tail(308, 0);
    // Overwrites four bytes in place, so the tail keeps its 308 bytes.
    auto put = [&](size_t at, int32_t v) {
        const Bytes w = U32(uint32_t(v));
        std::copy(w.begin(), w.end(), tail.begin() + long(at));
    };
    put(200, 0x10000), put(204, 0x20000), put(208, 0x30000);
    put(224, -0x10000);
    // Offset of the tail, counted from byte 8: 16 bytes of header remain there, then two dummies
    // of 40, which makes 96. Adding 200 therefore points at the words put at tail byte 200.
    const uint16_t t = 40 * 2 + 16;
    return Cat({Bytes{'C', 'M', 'P', 'R'}, U32(40 * 2 + 324), U16(12), U16(t), U16(t + 100), U16(t + 184), U16(t + 200),
                U16(t + 260), U32(2), dummy(0x8000, 0x4000, -0x10000, 0x6666, 0x000),
                dummy(0, 0, 0x20000, 0x10000, 0x309), tail});
}

tObject Triangle(const char* name, tPOINT a, tPOINT b, tPOINT c, tPOINT n, int material) {
    tObject o(name);
    o.vertices.AddVertex(a, n);
    o.vertices.AddVertex(b, n);
    o.vertices.AddVertex(c, n);
    tFace f;
    f.MakeFace(0, 1, 2);
    // The same texture corners as in the expected vertex records: (0, 0), (1, 0), (0, 1).
    const float us[3] = {0, 1, 0}, vs[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        f.u[i] = us[i];
        f.v[i] = vs[i];
    }
    f.materialIndex = material;
    o.faces.AddFace(f);
    return o;
}

// Vertices and matrix position move together, so corners relative to the object stay as they were.
// That is why WheelImage can use the corners given before the move.
void MoveObject(tObject& o, tPOINT d) {
    for (int i = 0; i < o.vertices.count; ++i) {
        tPOINT& p = o.vertices.items[i].position;
        p = {p.x + d.x, p.y + d.y, p.z + d.z};
    }
    tPOINT at = GetMatrixPosition(o.matrix);
    SetMatrixPosition(o.matrix, {at.x + d.x, at.y + d.y, at.z + d.z});
}

}  // namespace rallytest
