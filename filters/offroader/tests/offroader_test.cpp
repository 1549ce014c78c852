// offroader.qlf through the filter kit: the export stub, a
// hand-made vehicle of six side files (found whatever their letters' case),
// each side file's refusals, and the sweep over every side file.
#include <cmath>

#include "dravel/math.h"
#include "offroader_fixture.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "support/mesh_facing.h"

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;

using namespace offroadertest;

namespace {
DWORD Import(qltest::FilterHost& host, const std::vector<std::pair<std::string, Bytes>>& sides) {
    qltest::TempFiles files;
    for (const auto& [name, bytes] : sides) files.write(name, bytes);
    return host.importFile(files.write("truck.sc4", kInfo));
}

}  // namespace

TEST(OffroaderFrame, ItsExportStubEmptiesTheFile) {
    qltest::FilterModule filter("offroader.qlf");
    qltest::FilterScene scene;
    qltest::TempFiles files;
    const std::string path = files.write("old.sc4", kInfo);
    EXPECT_EQ(filter.Export(path, scene.objects, scene.engine), 1u);
    EXPECT_TRUE(files.read("old.sc4").empty());
}

TEST(OffroaderImport, SideFilesMakeOneObjectWithGeneratedMaterials) {
    qltest::FilterHost host("offroader.qlf");
    const int before = host.scene().engine.materials.count();
    ASSERT_EQ(Import(host, SideFiles().Named(kOddCase)), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const CDirect3D& engine = host.scene().engine;
    // Texture numbers 1 and 3: three materials.
    ASSERT_EQ(engine.materials.count(), before + 3);
    for (int n = 0; n < 3; ++n) {
        const tMaterialRecord& m = *engine.materials.Get(before + n);
        EXPECT_EQ(std::string(m.name), "Screamer:" + std::to_string(n));
        EXPECT_EQ(m.textureIndex[TS_PRIMARY], NO_TEXTURE);
        EXPECT_GE(m.material.diffuse.r, 0.3f);
        EXPECT_LE(m.material.diffuse.r, 0.9999f);
    }
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(o.name, "test:4x4");
    ASSERT_EQ(o.vertices.count, 4);
    ASSERT_EQ(o.faces.count, 2);
    // (x, y, z) becomes 0.1 (x, z, y).
    const tPOINT p = o.vertices.items[2].position;
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    // Every vertex normal is minus the sum of its corner normals, normalised.
    EXPECT_FLOAT_EQ(o.vertices.items[0].normal.z, -1.0f);
    EXPECT_FLOAT_EQ(o.vertices.items[3].normal.z, -1.0f);
    // Face 0 faced the way of its stored normal, which points inwards, and
    // is reversed; face 1 is kept.
    const tFace& f0 = o.faces.items[0];
    EXPECT_EQ(f0.vertexIndex[0], 0);
    EXPECT_EQ(f0.vertexIndex[1], 2);
    EXPECT_EQ(f0.vertexIndex[2], 1);
    EXPECT_FLOAT_EQ(f0.u[0], 0.0f);
    EXPECT_FLOAT_EQ(f0.v[0], 0.25f);  // 1 - 0.75, stored last
    EXPECT_FLOAT_EQ(f0.u[1], 0.2f);   // corner 2's, moved by the reversal
    EXPECT_FLOAT_EQ(f0.v[1], 0.75f);
    EXPECT_EQ(f0.materialIndex, before);
    const tFace& f1 = o.faces.items[1];
    EXPECT_EQ(f1.vertexIndex[1], 2);
    EXPECT_EQ(f1.vertexIndex[2], 3);
    EXPECT_EQ(f1.materialIndex, before + 2);
}

// A closed tetrahedron as the game stores it: face and corner normals point
// into the model; two faces are written with their corners the other way
// round.  It comes in facing out, and every vertex normal agrees with the
// faces around it.
TEST(OffroaderImport, AClosedModelFacesOutWithItsVertexNormals) {
    const tPOINT corners[4] = {{0, 0, 0}, {2, 0, 0.3f}, {0.4f, 0, 1.8f}, {0.7f, 1.5f, 0.6f}};
    const tPOINT middle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    SideFiles sides;
    sides.faces = U16(4);
    sides.vertices = U16(4);
    sides.faceNormals = sides.cornerNormals = sides.mapping = sides.textures = {};
    for (const tPOINT& p : corners) sides.vertices = Cat({sides.vertices, Floats({10 * p.x, 10 * p.z, 10 * p.y})});
    const int faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}};
    for (int f = 0; f < 4; ++f) {
        int c[3] = {faces[f][0], faces[f][1], faces[f][2]};
        tPOINT out = GetNormal(corners[c[0]], corners[c[1]], corners[c[2]]);
        if (DotProduct(out, corners[c[0]] - middle) < 0) {
            std::swap(c[1], c[2]);
            out = out * -1.0f;
        }
        if (f % 2) std::swap(c[1], c[2]);  // stored wound inwards
        sides.faces = Cat({sides.faces, U16(uint16_t(c[0])), U16(uint16_t(c[1])), U16(uint16_t(c[2]))});
        const Bytes in = Floats({-out.x, -out.y, -out.z});
        sides.faceNormals = Cat({sides.faceNormals, in});
        sides.cornerNormals = Cat({sides.cornerNormals, in, in, in});
        sides.mapping = Cat({sides.mapping, Floats({0, 0, 0, 0, 0, 0})});
        sides.textures = Cat({sides.textures, U16(1)});
    }
    qltest::FilterHost host("offroader.qlf");
    ASSERT_EQ(Import(host, sides.Named(kNames)), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    ASSERT_EQ(o.faces.count, 4);
    EXPECT_GT(qltest::SignedVolume(o), 0.1);
    EXPECT_EQ(qltest::CornersAgainstTheirFaces(o), 0);
}

TEST(OffroaderImport, EachSideFileIsRefusedWithItsOwnMessage) {
    struct Case {
        int file;     // the side file changed
        Bytes bytes;  // its new content; missing when empty and `drop`
        bool drop;
        const char* text;
    } cases[] = {
        {0, {}, true, "Can not open the file: faces.dat"},
        {3, {}, true, "Can not open the file: norms.dat"},
        {5, {}, true, "Can not open the file: textures.dat"},
        {0, Cat({U16(0)}), false, "File faces.dat - invalid length"},
        {1, Cat({U16(4), Floats({0, 0, 0})}), false, "File verticle.dat - invalid length"},
        {2, Floats({0, 1, 0}), false, "File fnorms.dat - invalid length"},
        {3, Floats({0}), false, "File norms.dat - invalid length"},
        {4, Bytes(25, 0), false, "File mapcoord.dat - invalid length"},
        {5, U16(1), false, "File textures.dat - invalid length"},
        {0, Cat({U16(2), U16(0), U16(1), U16(2), U16(0), U16(2), U16(4)}), false, "invalid vertex index"},
        {5, Cat({U16(1), U16(0)}), false, "invalid texture number"},
        // Two faces may number up to 258 materials, not 65 535.
        {5, Cat({U16(1), U16(259)}), false, "invalid texture number"},
        {5, Cat({U16(65535), U16(1)}), false, "invalid texture number"},
    };
    for (const Case& c : cases) {
        auto sides = SideFiles().Named(kNames);
        if (c.drop)
            sides.erase(sides.begin() + c.file);
        else
            sides[size_t(c.file)].second = c.bytes;
        qltest::FilterHost host("offroader.qlf");
        const int materials = host.scene().engine.materials.count();
        EXPECT_EQ(Import(host, sides), 0u) << c.text;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.text;
        EXPECT_NE(host.prompts().messages()[0].text.find(c.text), std::string::npos)
            << host.prompts().messages()[0].text;
        EXPECT_EQ(host.scene().objects.count, 0);
        EXPECT_EQ(host.scene().engine.materials.count(), materials);
    }
}

TEST(OffroaderImport, SweepOverEverySideFileRefusesDamageCleanly) {
    qltest::FilterModule filter("offroader.qlf");
    const auto sides = SideFiles().Named(kNames);
    for (size_t i = 0; i < sides.size(); ++i) {
        qltest::SweepOptions options;
        options.fileName = sides[i].first;
        options.importName = "truck.sc4";
        options.besides = {{"truck.sc4", kInfo}};
        for (size_t k = 0; k < sides.size(); ++k)
            if (k != i) options.besides.push_back(sides[k]);
        options.mutations = 300;
        const qltest::SweepResult r = qltest::SweepImport(filter, sides[i].second, options);
        EXPECT_TRUE(r.Clean()) << sides[i].first << ": " << r.Report();
        EXPECT_GE(r.refused, sides[i].second.size()) << sides[i].first;
    }
}
