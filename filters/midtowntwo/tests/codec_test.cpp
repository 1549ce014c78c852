// The package, pivot and collision codecs on hand-made bytes.
#include "midtowntwo/bound.h"
#include "midtowntwo/pkg_reader.h"
#include "midtowntwo/pkg_writer.h"
#include "midtowntwo/scene_adapter.h"
#include "midtowntwo_fixture.h"

using namespace mm2test;

namespace {

// Each row is one vertex as the package stores it: position, normal, then u and v, eight floats or
// 32 bytes.
const std::vector<std::array<float, 8>> kTriangle = {
    {1, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 0, 1}};

// The first four bytes are the ones the reader test expects back as r, g, b and a, and the closing
// float is the shine.
Bytes Shader1() { return Cat({U8s({255, 128, 0, 255, 10, 20, 30, 255, 0, 0, 0, 0}), F32(0.5f)}); }

// The smallest complete package: the magic, one part, the shaders and an offset of zeros. The
// first shader is named "car", and a geometry that uses shader 0 finds it with the default count
// of 1.
Bytes Package(const Bytes& geometry, uint32_t shaders = 1) {
    std::vector<std::pair<std::string, Bytes>> records;
    for (uint32_t i = 0; i < shaders; ++i) records.push_back({i ? "" : "car", Shader1()});
    return Cat({Bytes{'P', 'K', 'G', '3'}, Section("BODY_H", geometry), Section("shaders", ByteShaders(records)),
                Section("offset", Cat({F32(0), F32(0), F32(0)}))});
}

}  // namespace

TEST(PkgReader, ReadsSectionsAndStopsAtAForeignTag) {
    const Bytes geometry = GeometryBody(1, 3, 3, Primitive(0, kTriangle, {0, 1, 2}));
    // The foreign tag comes after every section is complete, so the reader must end there with ok
    // still set and keep what it has read.
    const Bytes file = Cat({Package(geometry), Bytes{'J', 'U', 'N', 'K', 1, 2, 3}});
    const pkg::ReadResult r = pkg::ReadPackage(file);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.geometries.size(), 1u);
    EXPECT_EQ(r.file.geometries[0].name, "BODY_H");
    ASSERT_EQ(r.file.geometries[0].primitives.size(), 1u);
    EXPECT_EQ(r.file.geometries[0].primitives[0].vertices[1].y, 1.0f);
    EXPECT_EQ(r.file.geometries[0].primitives[0].indices, (std::vector<uint16_t>{0, 1, 2}));
    const pkg::ShaderColour c = pkg::ColourOf(r.file.shaders.records[0], r.file.shaders.type);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(c.shine, 0.5f);
    // A geometry section of size 0 is skipped.
    const Bytes empty = Cat({Bytes{'P', 'K', 'G', '3'}, Section("SHADOW_H", {}), Section("BODY_H", geometry),
                             Section("shaders", ByteShaders({{"car", Shader1()}}))});
    const pkg::ReadResult e = pkg::ReadPackage(empty);
    ASSERT_TRUE(e.ok) << e.error;
    EXPECT_EQ(e.file.geometries.size(), 1u);
}

// A section that does not hold what it says is left out and named; the
// sections around it are read.  Only bytes too few for the magic refuse.
TEST(PkgReader, LeavesOutSectionsThatDoNotHoldWhatTheySay) {
    // Each geometry goes into BODY_H, in front of a sound WHL0_H. The reader therefore has to step
    // over the damaged section by its stated size to reach the wheel and the shaders. The vertex
    // count 0x10000000 is chosen for its product: at 32 bytes a vertex it makes 2^33 bytes, which
    // is 0 in 32-bit arithmetic, so a size check done in 32 bits would let it pass.
    struct Case {
        const char* what;
        Bytes geometry;
        bool kept;  // the part stays (its shader is beyond the package's)
    } cases[] = {
        {"more vertices announced", GeometryBody(1, 5, 3, Primitive(0, kTriangle, {0, 1, 2})), false},
        {"fewer vertices announced", GeometryBody(1, 2, 3, Primitive(0, kTriangle, {0, 1, 2})), false},
        {"more indices announced", GeometryBody(1, 3, 6, Primitive(0, kTriangle, {0, 1, 2})), false},
        {"index beyond the vertices", GeometryBody(1, 3, 3, Primitive(0, kTriangle, {0, 1, 3})), false},
        {"index count no multiple of 3", GeometryBody(1, 3, 2, Primitive(0, kTriangle, {0, 1})), false},
        {"shader beyond the shaders", GeometryBody(1, 3, 3, Primitive(1, kTriangle, {0, 1, 2})), true},
        {"vertex count beyond the section", GeometryBody(1, 3, 3, Cat({U32(1), U32(0), U32(3), U32(0x10000000)})),
         false},
        // A part of no triangle would be an object without faces.
        {"no triangle", GeometryBody(1, 3, 0, Primitive(0, kTriangle, {})), false},
        {"no primitive", GeometryBody(0, 0, 0, {}), false},
        {"trailing bytes in the section", Cat({GeometryBody(1, 3, 3, Primitive(0, kTriangle, {0, 1, 2})), U8s({1})}),
         false},
    };
    const Bytes wheel = Section("WHL0_H", GeometryBody(1, 3, 3, Primitive(0, kTriangle, {0, 1, 2})));
    for (const Case& c : cases) {
        const Bytes file = Cat({Bytes{'P', 'K', 'G', '3'}, Section("BODY_H", c.geometry), wheel,
                                Section("shaders", ByteShaders({{"car", Shader1()}}))});
        const pkg::ReadResult r = pkg::ReadPackage(file);
        ASSERT_TRUE(r.ok) << c.what;
        // The note must name BODY_H in the kept case too, because its primitive asks for shader 1
        // while the package holds shader 0 alone.
        EXPECT_NE(filterkit::JoinedNotes(r.notes).find("BODY_H"), std::string::npos) << c.what;
        // A kept part gives BODY_H and WHL0_H, a dropped one WHL0_H by itself. In both cases the
        // wheel is last.
        ASSERT_EQ(r.file.geometries.size(), c.kept ? 2u : 1u) << c.what;
        EXPECT_EQ(r.file.geometries.back().name, "WHL0_H") << c.what;
        EXPECT_TRUE(r.file.hasShaders) << c.what;
    }
    // A shaders section whose records run past it is left out as well.
    const Bytes shortShaders = Cat({Bytes{'P', 'K', 'G', '3'}, wheel,
                                    Section("shaders", Cat({U32(0x81), U32(2), U8s({4}), Text("car"), Shader1()}))});
    // The count says 2 but one record follows, so reading the second would run past the section.
    // The wheel in front of it has to survive.
    const pkg::ReadResult s = pkg::ReadPackage(shortShaders);
    ASSERT_TRUE(s.ok);
    EXPECT_FALSE(s.file.hasShaders);
    EXPECT_EQ(s.file.geometries.size(), 1u);
    EXPECT_NE(filterkit::JoinedNotes(s.notes).find("shaders"), std::string::npos);

    // The bare magic is a valid package without parts and gives no note; three bytes can't hold
    // the magic and are refused.
    const pkg::ReadResult none = pkg::ReadPackage(Bytes{'P', 'K', 'G', '3'});
    EXPECT_TRUE(none.ok && none.notes.empty() && none.file.geometries.empty());
    EXPECT_FALSE(pkg::ReadPackage(Bytes{'P', 'K', 'G'}).ok);
}

TEST(PkgWriter, WritesWhatItReadsBack) {
    const Bytes file = Package(GeometryBody(1, 3, 3, Primitive(0, kTriangle, {0, 1, 2})));
    const pkg::ReadResult r = pkg::ReadPackage(file);
    ASSERT_TRUE(r.ok) << r.error;
    Bytes written;
    std::string error;
    ASSERT_TRUE(pkg::WritePackage(r.file, written, error)) << error;
    // The comparison is byte for byte, so section order, counts and name lengths must all come
    // back as they were, not just the values.
    EXPECT_EQ(written, file);

    pkg::Mtx mtx{};
    // Every element differs, so a swapped pair would show. Multiples of 0.5 are exact in a float,
    // which allows the plain equality below.
    for (size_t i = 0; i < mtx.size(); ++i) mtx[i] = float(i) * 0.5f;
    pkg::Mtx back{};
    ASSERT_TRUE(pkg::ReadMtx(pkg::WriteMtx(mtx), back));
    EXPECT_EQ(back, mtx);
    // 47 bytes is no whole number of four-byte floats.
    EXPECT_FALSE(pkg::ReadMtx(Bytes(47, 0), back));
}

// The text mixes tabs, runs of spaces and one CRLF line end, and has a material block between the
// vertices and the faces that the reader must pass over.
TEST(BoundFile, ReadsTrianglesAndQuadsAndRefusesBadCounts) {
    const char* text =
        "version: 1.01\nverts: 4\nmaterials: 1\nedges: 0\npolys: 2\n\nv\t1\t2\t3\nv\t4\t5\t6\nv\t7\t8\t9\nv\t0\t0\t1\n"
        "\nmtl default {\n\telasticity: 0.100000\n}\n\ntri\t0   1   2   0\r\nquad\t0 1 2 3 0\n";
    const pkg::BoundResult r = pkg::ReadBound(text);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.vertices.size(), 4u);
    EXPECT_EQ(r.file.vertices[1], (std::array<float, 3>{4, 5, 6}));
    using T = std::array<uint32_t, 3>;
    // Two polys give three triangles: the quad 0 1 2 3 is split along its 0-2 diagonal into (0, 1,
    // 2) and (0, 2, 3). The last number of each entry is not a corner.
    EXPECT_EQ(r.file.triangles, (std::vector<T>{{0, 1, 2}, {0, 1, 2}, {0, 2, 3}}));

    // Writing the result stores three triangles where the source had a triangle and a quad, so the
    // second read is compared with the first read and not with the text.
    const pkg::BoundResult again = pkg::ReadBound(pkg::WriteBound(r.file));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.file.vertices, r.file.vertices);
    EXPECT_EQ(again.file.triangles, r.file.triangles);

    // A count that is absent or 0 has its own kind, countMissing, which keeps it apart from the
    // other failures.
    for (const char* bad : {"verts: 0 polys: 1 v 1 2 3", "polys: 1 v 1 2 3", "verts: 1 v 1 2 3"}) {
        const pkg::BoundResult b = pkg::ReadBound(bad);
        EXPECT_FALSE(b.ok) << bad;
        EXPECT_EQ(b.kind, pkg::BoundKind::countMissing) << bad;
    }
    // Here both counts are present and the fault lies further on, such as a letter where a
    // coordinate belongs, or corner 1 when the single vertex is number 0. These report the plain
    // kind.
    for (const char* bad : {"verts: 1 polys: 1 v 1 2 x tri 0 0 0", "verts: 1 polys: 1 v 1 2 3 x tri 0 0 1",
                            "verts: 99999999 polys: 1 v 1 2 3",
                            // no "tri" or "quad" entry: a collision object of no face
                            "verts: 1 polys: 1 v 1 2 3"}) {
        const pkg::BoundResult b = pkg::ReadBound(bad);
        EXPECT_FALSE(b.ok) << bad;
        EXPECT_EQ(b.kind, pkg::BoundKind::plain) << bad;
    }
}

// The two names of a row agree only when case is ignored: "car_body.mtx" is written and
// "car_BODY.mtx" looked for, which works because side files are found without regard to case. The
// last row holds two separate edge cases. A slash in an object name becomes "_" in the file name,
// and "_H" keeps its only underscore because it is the first character, giving "car_" + "_H".
TEST(PivotNames, WriterAndReaderNameTheSameFile) {
    struct Case {
        const char* object;
        const char* written;
        const char* part;
        const char* read;
    } cases[] = {
        {"BODY_H:m", "car_body.mtx", "BODY_H", "car_BODY.mtx"},
        {"whl0_vl:M", "car_whl0.mtx", "WHL0_VL", "car_WHL0.mtx"},
        {"Siren0:m", "car_siren0.mtx", "SIREN0", "car_SIREN0.mtx"},
        {"a/b:m", "car_a_b.mtx", "_H", "car__H.mtx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(midtowntwo::WrittenPivotName("car", c.object), c.written) << c.object;
        EXPECT_EQ(midtowntwo::ReadPivotName("car", c.part), c.read) << c.part;
    }
}
