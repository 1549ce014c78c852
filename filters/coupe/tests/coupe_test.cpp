// coupe.qlf through the filter kit: no export, a hand-made file of two
// meshes with all four polygon kinds, refused counts and indices, and the
// sweep.
#include <algorithm>

#include "coupe_fixture.h"
#include "dravel/math.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

using qltest::Bytes;
using qltest::Cat;
using qltest::U16;
using qltest::U32;

using namespace coupetest;

namespace {
DWORD Import(qltest::FilterHost& host, const Bytes& bytes) {
    // Declared before the call, so that it lives until importFile has returned. The file name
    // matters too: the objects are expected to be named after it.
    qltest::TempFiles files;
    return host.importFile(files.write("car.cdo", bytes));
}

}  // namespace

TEST(CoupeFrame, HasNoExport) {
    qltest::FilterModule filter("coupe.qlf");
    EXPECT_EQ(filter.entry<tFilterProc>("Export"), nullptr);
}

TEST(CoupeImport, MeshesBecomeObjectsWithFacesInTheFilesOrder) {
    qltest::FilterHost host("coupe.qlf");
    // Counted before the import, since the engine may already hold materials; only the difference
    // matters.
    const int materials = host.scene().engine.materials.count();
    ASSERT_EQ(Import(host, CarFile({kFirst, kSecond})), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(host.scene().engine.materials.count(), materials);  // no materials
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 2);
    EXPECT_STREQ(set.objects[0].name, "car.cdo");
    EXPECT_STREQ(set.objects[1].name, "car.cdo");
    const tObject& first = set.objects[0];
    ASSERT_EQ(first.vertices.count, 4);
    // Textured triangles, then plain quads split in two, then plain triangles.
    ASSERT_EQ(first.faces.count, 4);
    // kFirst has no textured quad, so its textured triangle (3, 2, 1) leads. The plain quad gives
    // the next two rows and the plain triangle the last.
    const int expected[4][3] = {{3, 2, 1}, {0, 1, 2}, {0, 2, 3}, {0, 1, 2}};
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(first.faces.items[f].vertexIndex[c], expected[f][c]) << f;
    const tPOINT p = first.vertices.items[0].position;
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, -0.5f);
    EXPECT_FLOAT_EQ(p.z, -0.25f);
    EXPECT_TRUE(first.vertices.items[0].Marked());
    // The fixture writes no normals, so a length of 1 can only come from the import calculating
    // them.
    EXPECT_NEAR(VectLen(first.vertices.items[3].normal), 1.0f, 1e-5f);
    const tObject& second = set.objects[1];
    ASSERT_EQ(second.faces.count, 2);
    // The second half of the quad (0, 1, 2, 3) is (0, 2, 3), so its last corner is 3.
    EXPECT_EQ(second.faces.items[1].vertexIndex[2], 3);
    EXPECT_EQ(second.requireFlags, RQ_REBUILD);
}

TEST(CoupeImport, CountsAndIndicesThatDoNotFitAreRefused) {
    MeshRecipe farIndex = kFirst;
    // The mesh has four vertices, so 4 is the first index outside it.
    farIndex.plainQuads[0][3] = 4;
    MeshRecipe negative = kSecond;
    negative.records = -1;
    Bytes tooMany = CarFile({kSecond});
    // The low byte of the mesh count: the file now claims two meshes and holds one.
    tooMany[2152] = 2;
    // The 2000 zeros end before the mesh count at byte 2152, so this file is too short for its own
    // header.
    for (const Bytes& file : {CarFile({farIndex}), CarFile({negative}), tooMany, Zeros(2000)}) {
        qltest::FilterHost host("coupe.qlf");
        EXPECT_EQ(Import(host, file), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        EXPECT_NE(host.prompts().messages()[0].text.find("File corrupted"), std::string::npos);
        EXPECT_EQ(host.scene().objects.count, 0);
    }
}

// A file that would add nothing, or an object without faces: its count
// word set to 0, a block before it duplicated (the count moves on and zeros
// take its place), a mesh's one polygon count set to 0.
TEST(CoupeImport, NoMeshOrAMeshWithoutPolygonsIsRefused) {
    Bytes noMesh = CarFile({kFirst});
    // Guards the offset: if the fixture's layout moves, the test stops here instead of patching
    // some other byte.
    ASSERT_EQ(noMesh[2152], 1);
    noMesh[2152] = 0;
    Bytes duplicated = CarFile({kFirst});
    // These 16 bytes are zeros. Inserted at 2152 they push the count to 2168, and a reader looking
    // at 2152 finds 0.
    const Bytes block(duplicated.begin() + 2136, duplicated.begin() + 2152);
    duplicated.insert(duplicated.begin() + 2152, block.begin(), block.end());
    Bytes noPolygon = CarFile({kFirst, kSecond});
    // The second mesh follows the 2180 bytes before the first one and the first mesh itself. Byte
    // 14 of a mesh is the low byte of its textured quad count. The message numbers meshes from 1,
    // so this one is mesh 2.
    const size_t second = 2180 + Mesh(kFirst).size();
    ASSERT_EQ(noPolygon[second + 14], 1);  // its one textured quad
    noPolygon[second + 14] = 0;
    const struct {
        const char* name;
        Bytes file;
        const char* why;
    } cases[] = {
        {"count 0", noMesh, "the file holds no mesh"},
        {"block duplicated", duplicated, "the file holds no mesh"},
        {"mesh without polygons", noPolygon, "mesh 2 has no polygon"},
    };
    for (const auto& c : cases) {
        // A new host for each case, so that messages and objects of one case are not counted in
        // the next.
        qltest::FilterHost host("coupe.qlf");
        EXPECT_EQ(Import(host, c.file), 0u) << c.name;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.name;
        EXPECT_EQ(host.prompts().messages()[0].text,
                  std::string("Error importing/exporting file: File corrupted\nPossible caused by: ") + c.why)
            << c.name;
        EXPECT_EQ(host.scene().objects.count, 0) << c.name;
    }
}

TEST(CoupeImport, SweepRefusesEveryPrefixAndDamageCleanly) {
    qltest::FilterModule filter("coupe.qlf");
    const Bytes file = CarFile({kFirst, kSecond});
    const qltest::SweepResult r = qltest::SweepImport(filter, file, {.fileName = "car.cdo", .accepted = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
    // A file of n bytes has n shorter prefixes, the empty one included, so at least that many
    // refusals are expected.
    EXPECT_GE(r.refused, file.size());
}
