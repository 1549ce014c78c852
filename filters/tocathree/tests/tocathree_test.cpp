// tocathree.qlf through the filter kit: the probes, a hand-made model of two
// nodes sharing one mesh of strips, the node walk's guards, and the sweep.
#include <cstring>

#include "dravel/math.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "tocathree/p3d_reader.h"

using qltest::Bytes;

namespace {

// A file laid out by absolute offsets.
struct Layout {
    Bytes bytes;
    explicit Layout(size_t size) : bytes(size, 0) {}
    void U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void U16(size_t at, uint16_t v) { bytes[at] = uint8_t(v), bytes[at + 1] = uint8_t(v >> 8); }
    void F32(size_t at, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(at, v);
    }
    void Text(size_t at, const char* s) { std::memcpy(&bytes[at], s, std::strlen(s)); }
    // A node: identity axes, a position, whether mesh entries follow, links.
    void Node(size_t at, float x, float y, float z, bool meshes, uint32_t child, uint32_t sibling) {
        for (int i = 0; i < 3; ++i) F32(at + 64 + size_t(i) * 20, 1.0f);
        F32(at + 64 + 48, x), F32(at + 64 + 52, y), F32(at + 64 + 56, z), F32(at + 64 + 60, 1.0f);
        U32(at + 128, meshes ? 1 : 0);
        U32(at + 136, child);
        U32(at + 140, sibling);
    }
};

constexpr size_t kRoot = 176, kRootEntry = 512, kChild = 704, kChildEntry = 1040, kMesh = 1232;
constexpr size_t kMaterialA = 1480, kMaterialB = 2040, kRangeA = 2600, kRangeB = 2616;
constexpr size_t kVertexRef = 2632, kIndexRef = 2644, kVertexData = 2656, kIndexData = 2836;
constexpr size_t kDirectory = 2856, kNameTable = 2912, kEntriesB = 2920, kWordsA = 2928, kName = 2936;
constexpr size_t kFileSize = 2944;

// The root at (1, 2, 3) with mesh entry flags 0x1A3, its child at (0, 10, 0)
// with a mirrored entry of flags 0x10; both show one mesh of five vertices
// and two strip groups: 0 1 2 3 4 with texture "carbody", 0 1 1 2 untextured.
Layout ModelFile() {
    Layout f(kFileSize);
    f.Text(0, "CP3D");
    f.U32(8, kDirectory);
    f.Node(kRoot, 1, 2, 3, true, kChild, 0);
    f.U32(kRootEntry + 4, kMesh), f.U32(kRootEntry + 8, 0x1A3);
    f.Node(kChild, 0, 10, 0, true, 0, 0);
    f.U32(kChildEntry + 4, kMesh), f.U32(kChildEntry + 8, 0x10), f.U32(kChildEntry + 12, 0x80000000u);
    f.U32(kMesh + 8, 2);
    f.U32(kMesh + 32, kVertexRef), f.U32(kMesh + 36, kIndexRef);
    f.U32(kMesh + 40, kVertexData), f.U32(kMesh + 44, 0);
    f.U32(kMesh + 48, 9), f.U32(kMesh + 196, 5);
    f.U32(kMesh + 208, kMaterialA), f.U32(kMesh + 216, kRangeA);
    f.U32(kMesh + 228, kMaterialB), f.U32(kMesh + 236, kRangeB);
    f.U32(kMaterialA + 436, kName);
    f.U32(kRangeA, 0), f.U32(kRangeA + 4, 5);
    f.U32(kRangeB, 5), f.U32(kRangeB + 4, 4);
    f.U32(kIndexRef, kIndexData);  // the vertex reference's 0 means the default offset
    const float xy[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}};
    for (size_t i = 0; i < 5; ++i) {
        const size_t at = kVertexData + 36 * i;
        f.F32(at, xy[i][0]), f.F32(at + 4, xy[i][1]);
        f.F32(at + 20, 1.0f);  // normal (0, 0, 1)
        f.F32(at + 28, 0.5f * xy[i][0]), f.F32(at + 32, xy[i][1]);
    }
    const uint16_t indices[9] = {0, 1, 2, 3, 4, 0, 1, 1, 2};
    for (size_t i = 0; i < 9; ++i) f.U16(kIndexData + 2 * i, indices[i]);
    f.U32(kDirectory + 20, kNameTable), f.U32(kDirectory + 24, 1);
    f.U32(kDirectory + 32, 1), f.U32(kDirectory + 36, kEntriesB);
    f.U32(kDirectory + 40, 2), f.U32(kDirectory + 44, kWordsA);
    f.U32(kNameTable, kName);
    f.U32(kWordsA + 4, 4);
    f.Text(kName, "carbody");
    return f;
}

// A file of `count` bare nodes after the root, linked as children (or as
// siblings) of the one before.
Layout ChainFile(int count, bool children) {
    Layout f = ModelFile();
    const size_t first = f.bytes.size();
    f.bytes.resize(first + size_t(count) * 336, 0);
    f.Node(kRoot, 0, 0, 0, false, 0, 0);
    size_t previous = kRoot;
    for (int i = 0; i < count; ++i) {
        const size_t at = first + size_t(i) * 336;
        f.Node(at, 0, 0, 0, false, 0, 0);
        f.U32(previous + (children ? 136 : 140), uint32_t(at));
        previous = at;
    }
    return f;
}

DWORD Import(qltest::FilterHost& host, const Bytes& bytes) {
    qltest::TempFiles files;
    return host.importFile(files.write("car.p3d", bytes));
}

}  // namespace

TEST(TocathreeFrame, AnswersTheProbesAndHasNoExport) {
    qltest::FilterModule filter("tocathree.qlf");
    auto word = [&](const char* name) { return filter.entry<tIndexWordProc>(name)(0); };
    auto text = [&](const char* name) { return std::string(filter.entry<tIndexTextProc>(name)(0)); };
    EXPECT_EQ(word("Capabilities"), 0x106E107Au);
    EXPECT_EQ(word("Supports"), 1u);
    EXPECT_EQ(word("DynamicLoading"), 1u);
    EXPECT_EQ(text("GetFilterMask"), "Toca III Race Driver (*.p3d)|*.p3d|");
    EXPECT_EQ(text("GetFilterExtension"), "p3d");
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

TEST(TocathreeImport, SweepRefusesEveryPrefixAndDamageCleanly) {
    qltest::FilterModule filter("tocathree.qlf");
    const qltest::SweepResult r =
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
