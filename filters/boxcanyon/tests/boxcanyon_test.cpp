// boxcanyon.qlf through the filter kit: no export, hand-made version-3 and
// version-4 files with their texture list, meshes without vertices, the
// warnings of an import that goes on, and the sweep.
#include <cstring>

#include "boxcanyon_fixture.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;

using namespace boxcanyontest;

namespace {
struct Imported {
    DWORD result;
    std::vector<std::string> messages;
};

Imported Import(qltest::FilterHost& host, const Bytes& file, const char* texName = "CAR.TEX",
                const Bytes& texture = kTextureList) {
    qltest::TempFiles files;
    if (texName) files.write(texName, texture);
    const DWORD result = host.importFile(files.write("car.scx", file));
    return {result, host.prompts().texts()};
}

const CDirect3D& engine(qltest::FilterHost& host) { return host.scene().engine; }

const char* PrimaryTexture(const CDirect3D& engine, int material) {
    const tMaterialRecord* m = engine.materials.Get(material);
    return m ? engine.materials.textures.GetName(m->textureIndex[TS_PRIMARY]) : nullptr;
}

}  // namespace

TEST(BoxcanyonFrame, HasNoExport) {
    qltest::FilterModule filter("boxcanyon.qlf");
    EXPECT_EQ(filter.entry<tFilterProc>("Export"), nullptr);
}

TEST(BoxcanyonImport, VersionThreeMeshesTakeTheirAxesNamesAndTextures) {
    qltest::FilterHost host("boxcanyon.qlf");
    const int before = host.scene().engine.materials.count();
    const Imported r = Import(host, FileV3());
    ASSERT_EQ(r.result, 3u);
    EXPECT_TRUE(r.messages.empty());
    const tObjectSet& set = host.scene().objects;
    // The mesh without vertices adds nothing but takes its name mark.
    ASSERT_EQ(set.count, 3);
    EXPECT_STREQ(set.objects[0].name, "car.scx");
    EXPECT_STREQ(set.objects[1].name, "car.scx**");
    EXPECT_STREQ(set.objects[2].name, "car.scx***");
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), before + 1);
    EXPECT_STREQ(engine.materials.Get(before)->name, "paint");
    EXPECT_STREQ(PrimaryTexture(engine, before), "body.bmp");
    EXPECT_STREQ(engine.materials.textures.GetName(engine.materials.Get(before)->textureIndex[TS_REFLECTION]),
                 "chrome.bmp");
    const tObject& first = set.objects[0];
    ASSERT_EQ(first.vertices.count, 3);
    ASSERT_EQ(first.faces.count, 1);
    EXPECT_EQ(first.faces.items[0].materialIndex, before);
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, 0);  // texture 5 is past the list
    EXPECT_EQ(set.objects[2].faces.items[0].materialIndex, 0);
    // (x, y, z) becomes (-0.01 x, 0.01 y, -0.01 z); faces (0, 2, 1); v turns to 1 - v.
    const tNormalVertex& v1 = first.vertices.items[1];
    EXPECT_FLOAT_EQ(v1.position.x, -1.0f);
    EXPECT_FLOAT_EQ(v1.position.y, 2.0f);
    EXPECT_FLOAT_EQ(v1.position.z, -3.0f);
    EXPECT_FLOAT_EQ(v1.normal.x, -0.1f);
    EXPECT_FLOAT_EQ(v1.normal.z, -0.3f);
    const tFace& f = first.faces.items[0];
    EXPECT_EQ(f.vertexIndex[1], 2);
    EXPECT_EQ(f.vertexIndex[2], 1);
    EXPECT_FLOAT_EQ(f.u[1], 2.0f);
    EXPECT_FLOAT_EQ(f.v[1], 0.75f);
    // The longer record's mesh read its 44-byte vertices.
    EXPECT_FLOAT_EQ(set.objects[1].vertices.items[2].position.x, -2.0f);
}

TEST(BoxcanyonImport, VersionFourChunksMakeMeshesWithTheirMaterials) {
    qltest::FilterHost host("boxcanyon.qlf");
    const int before = host.scene().engine.materials.count();
    const Imported r = Import(host, ModelV4());
    ASSERT_EQ(r.result, 3u);
    // The chunk of type 11 is the only one reported.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("Unknown chunk encountered - skipping"), std::string::npos);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 2);  // the vertex chunk without vertices adds nothing
    EXPECT_STREQ(set.objects[0].name, "car.scx");
    EXPECT_STREQ(set.objects[1].name, "car.scx+");
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), before + 1);
    EXPECT_STREQ(engine.materials.Get(before)->name, "shiny");
    EXPECT_STREQ(PrimaryTexture(engine, before), "chrome.bmp");
    const tObject& first = set.objects[0];
    const tFace& f = first.faces.items[0];
    EXPECT_EQ(f.vertexIndex[0], 1);
    EXPECT_EQ(f.vertexIndex[1], 0);
    EXPECT_EQ(f.vertexIndex[2], 2);
    EXPECT_EQ(f.materialIndex, before);
    EXPECT_FLOAT_EQ(f.u[0], 0.5f);
    EXPECT_FLOAT_EQ(f.v[0], 0.75f);  // set 0 of vertex 1
    EXPECT_FLOAT_EQ(first.vertices.items[2].position.x, 2.0f);
    EXPECT_FLOAT_EQ(first.vertices.items[2].position.z, 3.0f);
    EXPECT_FLOAT_EQ(first.vertices.items[2].normal.y, 1.0f);
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, 0);  // no coordinates: material 0
}

TEST(BoxcanyonImport, TextureProblemsWarnAndFallBackToMaterialZero) {
    struct Case {
        Bytes file;
        const char* texName;
        std::vector<std::string> expected;
    } cases[] = {
        {FileV4({MaterialChunk(7, nullptr), VertexChunk(true), FaceChunk()}),
         "car.tex",
         {"Tex file corrupted", "not enought file names found in the tex file"}},
        {FileV4({Chunk(0, Cat({U32(0), U32(0), U32(0)})), VertexChunk(true), FaceChunk()}),
         "car.tex",
         {"Texture problem", "unsupported feature"}},
        {FileV3(), nullptr, {"Can't open tex file, textures won't be loaded"}},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("boxcanyon.qlf");
        const Imported r = Import(host, c.file, c.texName);
        ASSERT_EQ(r.result, 3u);
        ASSERT_EQ(r.messages.size(), 1u);
        for (const std::string& text : c.expected) EXPECT_NE(r.messages[0].find(text), std::string::npos) << text;
        ASSERT_GE(host.scene().objects.count, 1);
        EXPECT_EQ(host.scene().objects.objects[0].faces.items[0].materialIndex, 0);
    }
}

TEST(BoxcanyonImport, RefusedFilesAddNothing) {
    Bytes badIndex = FileV3();
    badIndex[8 + 136 + 4 + 3 * 64 + 4 + 8] = 3;  // the first face's third corner: vertex 3 of three
    struct Case {
        Bytes file;
        const char* text;
    } cases[] = {
        {Bytes{'I', 'N', 'V', 'X', 3, 0, 0, 0}, "Invalid file format"},
        {Bytes{'I', 'N', 'V', 'O', 5, 0, 0, 0}, "Unsupported file version"},
        {badIndex, "A face refers to a vertex"},
        {FileV4({FaceChunk()}), "A face refers to a vertex"},
        {FileV4({Chunk(4, Cat({U32(2), U32(0x1), Zeros(12)}))}), "Cannot read chunk data"},
        {FileV4({VertexChunk(false), Cat({U32(5), U32(400), U32(3)})}), "Cannot read chunk data"},
        // An empty mesh list, an empty chunk directory, a material alone:
        // no damage, no mesh.
        {Cat({Bytes{'I', 'N', 'V', 'O'}, U32(3), U32(0)}),
         "Nothing to import\nPossible caused by: car.scx holds no mesh"},
        {FileV4({}), "Nothing to import\nPossible caused by: car.scx holds no mesh"},
        {FileV4({MaterialChunk(1, "shiny")}), "Nothing to import\nPossible caused by: car.scx holds no mesh"},
        // Meshes, none with faces.
        {FileV3({MeshV3(136, 0, -1, "flat", 3, 0, false)}),
         "Nothing to import\nPossible caused by: car.scx holds no mesh with faces"},
        {FileV4({VertexChunk(true)}), "Nothing to import\nPossible caused by: car.scx holds no mesh with faces"},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("boxcanyon.qlf");
        const int materials = host.scene().engine.materials.count();
        const Imported r = Import(host, c.file);
        EXPECT_EQ(r.result, 0u) << c.text;
        ASSERT_EQ(r.messages.size(), 1u) << c.text;
        EXPECT_NE(r.messages[0].find(c.text), std::string::npos) << r.messages[0];
        EXPECT_EQ(host.scene().objects.count, 0);
        EXPECT_EQ(host.scene().engine.materials.count(), materials);
    }
}

// Damage keeps the meshes read whole before it, with one message; a mesh
// whose faces were lost is left out and said, never kept empty.
TEST(BoxcanyonImport, SweepKeepsWholeMeshesOrRefusesCleanly) {
    qltest::FilterModule filter("boxcanyon.qlf");
    for (const Bytes& file : {FileV3(), ModelV4()}) {
        const qltest::SweepResult r = qltest::SweepImport(
            filter, file, {.fileName = "car.scx", .besides = {{"car.tex", kTextureList}}, .accepted = 3});
        EXPECT_TRUE(r.Clean()) << r.Report();
        EXPECT_GT(r.refused, 0u);
    }
}

// The shapes of real files: font and HUD meshes, smoke particles and a water
// plane with material records of 56 bytes (no name, 44-byte vertices) and
// 104 bytes (no name, 64-byte vertices).
TEST(BoxcanyonImport, ShortMaterialRecordsReadTheirVertices) {
    struct Case {
        uint32_t record;
        size_t vertexSize;
    } cases[] = {{56, 44}, {104, 64}, {120, 64}, {136, 64}};
    for (const Case& c : cases) {
        qltest::FilterHost host("boxcanyon.qlf");
        const int before = host.scene().engine.materials.count();
        const Imported r =
            Import(host, FileV3({MeshV3(c.record, 0, -1, "font", 3, c.vertexSize), MeshV3(56, -1, -1, "", 4, 44)}));
        ASSERT_EQ(r.result, 3u) << c.record;
        EXPECT_TRUE(r.messages.empty()) << c.record;
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, 2) << c.record;
        EXPECT_STREQ(set.objects[1].name, "car.scx*");
        EXPECT_EQ(set.objects[0].vertices.count, 3);
        EXPECT_FLOAT_EQ(set.objects[0].vertices.items[2].position.x, -2.0f) << c.record;
        EXPECT_FLOAT_EQ(set.objects[0].vertices.items[2].normal.y, 0.2f) << c.record;
        EXPECT_FLOAT_EQ(set.objects[1].vertices.items[3].position.x, -3.0f) << c.record;
        ASSERT_EQ(engine(host).materials.count(), before + 1);
        // The name lies at +104: a record of 104 bytes or less has none.
        const std::string name = engine(host).materials.Get(before)->name;
        EXPECT_EQ(name, c.record > 104 ? "font" : "") << c.record;
    }
}

// Every mesh takes its name mark, also one that adds no object.
TEST(BoxcanyonImport, MeshesThatAddNoObjectStillTakeTheirNameMark) {
    struct Case {
        Bytes file;
        std::vector<std::string> names;
    } cases[] = {
        {FileV3({MeshV3(136, -1, -1, "", 0), MeshV3(136, -1, -1, "", 3), MeshV3(136, -1, -1, "", 0),
                 MeshV3(136, -1, -1, "", 3)}),
         {"car.scx*", "car.scx***"}},
        {FileV4({Chunk(4, Cat({U32(0), U32(1)})), VertexChunk(true), FaceChunk(), Chunk(4, Cat({U32(0), U32(1)})),
                 Chunk(5, U32(0)), VertexChunk(false), FaceChunk()}),
         {"car.scx+", "car.scx+++"}},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("boxcanyon.qlf");
        const Imported r = Import(host, c.file);
        ASSERT_EQ(r.result, 3u);
        EXPECT_TRUE(r.messages.empty());
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, int(c.names.size()));
        for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.objects[i].name, c.names[size_t(i)]);
    }
}

// A mesh with vertices and no faces is left out, takes its mark and is
// named in one message.
TEST(BoxcanyonImport, FacelessMeshesAreLeftOutAndNamed) {
    const Bytes cases[] = {
        FileV3({MeshV3(136, -1, -1, "", 3), MeshV3(136, -1, -1, "", 3, 0, false), MeshV3(136, -1, -1, "", 3)}),
        FileV4({VertexChunk(true), FaceChunk(), VertexChunk(false), VertexChunk(true), FaceChunk()}),
    };
    const char* marks[] = {"*", "+"};
    for (size_t i = 0; i < 2; ++i) {
        qltest::FilterHost host("boxcanyon.qlf");
        const Imported r = Import(host, cases[i]);
        ASSERT_EQ(r.result, 3u);
        const std::string second = std::string("car.scx") + marks[i];
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_NE(r.messages[0].find("the mesh " + second + " has no faces and was left out"), std::string::npos)
            << r.messages[0];
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, 2);
        EXPECT_EQ(set.objects[1].name, second + marks[i]);
        for (int o = 0; o < set.count; ++o) EXPECT_EQ(set.objects[o].faces.count, 1);
    }
}

// A chunk cut short after a good mesh, or a version-3 file cut inside its
// third mesh, keeps the meshes read before it and says what stopped it.
TEST(BoxcanyonImport, DamageAfterGoodMeshesKeepsThem) {
    const Bytes v4 = FileV4({MaterialChunk(1, "shiny"), VertexChunk(true), FaceChunk(), VertexChunk(false)});
    const Bytes v3 = FileV3({MeshV3(136, -1, -1, "", 3), MeshV3(136, -1, -1, "", 3), MeshV3(136, -1, -1, "", 3)});
    struct Case {
        Bytes file;
        int kept;
        const char* why;
    } cases[] = {
        {Bytes(v4.begin(), v4.end() - 10), 1, "File corrupted\nPossible caused by: Cannot read chunk data"},
        {Bytes(v3.begin(), v3.end() - 40), 2, "File corrupted\nPossible caused by: Cannot read vertex data"},
        {Bytes(v3.begin(), v3.end() - 4), 3, "File corrupted\nPossible caused by: The mesh list does not end"},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("boxcanyon.qlf");
        const Imported r = Import(host, c.file);
        EXPECT_EQ(r.result, 3u) << c.why;
        ASSERT_EQ(r.messages.size(), 1u) << c.why;
        EXPECT_NE(r.messages[0].find(c.why), std::string::npos) << r.messages[0];
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, c.kept) << c.why;
        for (int o = 0; o < set.count; ++o) EXPECT_EQ(set.objects[o].faces.count, 1);
    }
}
