// tocathree.qlf through the filter kit: no export, a hand-made model of two
// nodes sharing one mesh of strips, the node walk's guards, and the sweep.
#include <cstring>

#include "dravel/math.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "tocathree/p3d_reader.h"
#include "tocathree_fixture.h"

using qltest::Bytes;

using namespace tocathreetest;

namespace {}  // namespace

TEST(TocathreeFrame, HasNoExport) {
    qltest::FilterModule filter("tocathree.qlf");
    EXPECT_EQ(filter.entry<tFilterProc>("Export"), nullptr);
}

TEST(TocathreeImport, NodesPlaceTheirMeshesAndStripsBecomeFaces) {
    qltest::FilterHost host("tocathree.qlf");
    const int materialsBefore = host.scene().engine.materials.count();
    ASSERT_EQ(Import(host, ModelFile().bytes), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), materialsBefore + 1);
    const tMaterialRecord& m = *engine.materials.Get(materialsBefore);
    EXPECT_STREQ(m.name, "carbody.dds");
    EXPECT_STREQ(engine.materials.textures.GetName(m.textureIndex[TS_PRIMARY]), "carbody.dds");
    EXPECT_STREQ(engine.materials.textures.GetName(m.textureIndex[TS_REFLECTION]), "chrome.bmp");

    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 2);
    const tObject& root = set.objects[0];
    const tObject& child = set.objects[1];
    EXPECT_STREQ(root.name, "1A3");
    EXPECT_TRUE(root.Hidden());  // bit 0 of the flags
    EXPECT_STREQ(child.name, "10");
    EXPECT_FALSE(child.Hidden());
    EXPECT_FALSE(root.Marked());
    for (const tObject* o : {&root, &child}) {
        ASSERT_EQ(o->vertices.count, 5);
        ASSERT_EQ(o->faces.count, 3);  // the strip 0 1 1 2 gives none
        EXPECT_EQ(o->requireFlags, RQ_REBUILD);
        for (int f = 0; f < 3; ++f) EXPECT_EQ(o->faces.items[f].materialIndex, materialsBefore);
    }
    // The second triangle of the strip (1, 2, 3) runs reversed.
    const int expected[3][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(root.faces.items[f].vertexIndex[c], expected[f][c]);
    EXPECT_FLOAT_EQ(root.faces.items[1].u[1], 0.5f);  // vertex 3's u
    EXPECT_FLOAT_EQ(root.faces.items[1].v[1], 1.0f);
    // The mirrored entry's faces are reversed once.
    EXPECT_EQ(child.faces.items[0].vertexIndex[1], 2);
    EXPECT_EQ(child.faces.items[0].vertexIndex[2], 1);
    // File x is scene -x; the child sits at its parent's (1, 2, 3) plus (0, 10, 0).
    const tPOINT r1 = root.vertices.items[1].position, c1 = child.vertices.items[1].position;
    EXPECT_FLOAT_EQ(r1.x, -2.0f);
    EXPECT_FLOAT_EQ(r1.y, 2.0f);
    EXPECT_FLOAT_EQ(r1.z, 3.0f);
    EXPECT_FLOAT_EQ(c1.x, -2.0f);
    EXPECT_FLOAT_EQ(c1.y, 12.0f);
    EXPECT_FLOAT_EQ(c1.z, 3.0f);
    EXPECT_FLOAT_EQ(GetMatrixPosition(child.matrix).x, -1.0f);
    EXPECT_FLOAT_EQ(GetMatrixPosition(child.matrix).y, 12.0f);
    EXPECT_FLOAT_EQ(child.vertices.items[0].normal.z, 1.0f);
}

TEST(TocathreeImport, LoopsDeepNestingAndStrayOffsetsEndWithOneMessage) {
    Layout loop = ModelFile();
    loop.U32(kChild + 136, kRoot);  // the child names the root as its child
    Layout badIndex = ModelFile();
    badIndex.U16(kIndexData + 2, 5);  // a strip index past the five vertices
    Layout badTable = ModelFile();
    badTable.U32(kWordsA + 4, 3);  // neither of the first two words is 4
    struct Case {
        Bytes bytes;
        const char* text;
    } cases[] = {
        {loop.bytes, "links back to a node met before"},
        {ChainFile(p3d::kMaxNodeDepth + 1, true).bytes, "nested too deeply"},
        {badIndex.bytes, "strip index lies outside"},
        {badTable.bytes, "file was locked, or unknown file type"},
        {Bytes{'C', 'P', '3', 'X'}, "File signature is invalid."},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("tocathree.qlf");
        const int materials = host.scene().engine.materials.count();
        EXPECT_EQ(Import(host, c.bytes), 0u) << c.text;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.text;
        EXPECT_NE(host.prompts().messages()[0].text.find(c.text), std::string::npos)
            << host.prompts().messages()[0].text;
        EXPECT_EQ(host.scene().objects.count, 0) << c.text;
        EXPECT_EQ(host.scene().engine.materials.count(), materials) << c.text;
    }
    // A long run of siblings nests nothing and is walked to its end.
    qltest::FilterHost host("tocathree.qlf");
    EXPECT_EQ(Import(host, ChainFile(2000, false).bytes), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());
}

// A mesh whose strips repeat a number in every window has no faces: it adds
// no object, and a file of no other mesh adds no material either; the one
// message names the meshes.
TEST(TocathreeImport, MeshesWithoutFacesAreLeftOutAndNamed) {
    qltest::FilterHost host("tocathree.qlf");
    const int materialsBefore = host.scene().engine.materials.count();
    Layout f = ModelFile();
    for (size_t i = 0; i < 9; ++i) f.U16(kIndexData + 2 * i, uint16_t(i / 2));
    EXPECT_EQ(Import(host, f.bytes), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_EQ(host.scene().engine.materials.count(), materialsBefore);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: The file holds no mesh with faces\nPossible caused by: meshes 1A3, 10 "
              "have no faces");
}

TEST(TocathreeImport, SweepRefusesEveryPrefixAndDamageCleanly) {
    qltest::FilterModule filter("tocathree.qlf");
    const qltest::SweepResult r =
        // A mesh is an object of its vertices and the strip triangles kept:
        // strips of repeated indices keep none.
        qltest::SweepImport(filter, ModelFile().bytes, {.fileName = "car.p3d", .accepted = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GE(r.refused, kFileSize);  // every prefix
}

TEST(TocathreeImport, ASiblingIsPlacedByTheCommonParent) {
    Layout f = ModelFile();
    const size_t sibling = f.bytes.size();
    f.bytes.resize(sibling + 336 + 192, 0);
    f.Node(sibling, 5, 0, 0, true, 0, 0);
    f.U32(sibling + 336 + 4, kMesh), f.U32(sibling + 336 + 8, 0x20);
    f.U32(kChild + 140, uint32_t(sibling));
    qltest::FilterHost host("tocathree.qlf");
    ASSERT_EQ(Import(host, f.bytes), 3u);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 3);
    EXPECT_STREQ(set.objects[2].name, "20");
    // The root's (1, 2, 3) plus the sibling's own (5, 0, 0); the child's (0, 10, 0) plays no part.
    const tPOINT p = set.objects[2].vertices.items[1].position;
    EXPECT_FLOAT_EQ(p.x, -7.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}
