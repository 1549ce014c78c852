// The bytes racersim.qlf writes for a small scene, chunk by chunk, and what
// it makes of hand-made files.
#include <algorithm>
#include <cstring>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "racersim/dof_reader.h"
#include "racersim_fixture.h"
#include "sdk/requests.h"

using namespace racertest;

namespace {

// A quad of two faces: the first of a textured material named "Paint::car",
// the second of the untextured "Glass".
struct QuadScene {
    int paint = 0, glass = 0;
    explicit QuadScene(qltest::FilterHost& host) {
        CDirect3D& engine = host.scene().engine;
        paint = qltest::AddMaterial(engine, "Paint::car", 0.5f, 0.25f, 1.0f, 1.0f, "paint.tga");
        glass = qltest::AddMaterial(engine, "Glass", 0.2f, 0.4f, 0.6f, 0.5f);
        tObject o = qltest::MakeQuad("Quad", paint, glass);
        host.scene().objects.AddObject(&o);
    }
};

// The colour chunk of a material made by AddMaterial (shine 0.5, power 10).
std::array<float, 17> Colours(float r, float g, float b, float a) {
    return {0.075f * r, 0.075f * g, 0.075f * b, a, r, g, b, a, 1, 1, 1, 1, r / 10.0f, g / 10.0f, b / 10.0f, a, 64.0f};
}

Bytes Export(qltest::FilterHost& host, const Files& files, const char* name = "quad.dof") {
    ChooseOnExport(host, {0});
    EXPECT_EQ(host.exportFile(files.path(name)), 256u);
    return files.read(name);
}

}  // namespace

TEST(RacerFormat, SmallSceneIsWrittenChunkByChunk) {
    Files files;
    qltest::FilterHost host(kFilter);
    QuadScene scene(host);
    const Bytes written = Export(host, files);

    // Corner order per face (1, 0, 2); v stored as 1 - v; one block per variant.
    BlockChunk first;
    first.positions = {{0, 0, 0}, {2, 0, 0}, {2, 0, 4}};
    first.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    first.uvs = {{0, 1}, {1, 1}, {1, 0.5f}};
    first.triangles = {{1, 0, 2}};
    BlockChunk second;
    second.material = 1;
    second.positions = {{0, 0, 0}, {2, 0, 4}, {0, 1.5f, 4}};
    second.normals = first.normals;
    second.uvs = {{0, 1}, {1, 0.5f}, {0, 0.5f}};
    second.triangles = {{1, 0, 2}};
    const Bytes expected = DofFile({{"Paint", "car", "paint.tga", Colours(0.5f, 0.25f, 1.0f, 1.0f), 1, 1},
                                    {"Glass", "", "", Colours(0.2f, 0.4f, 0.6f, 0.5f), 1, 0}},
                                   {first, second});
    EXPECT_EQ(written, expected);

    ASSERT_GE(written.size(), 16u);
    uint32_t size = 0;
    std::memcpy(&size, written.data() + 4, 4);
    EXPECT_EQ(size, written.size() - 8);
    EXPECT_EQ(Bytes(written.end() - 12, written.end()), Cat({Tag("GEND"), U32(0), Tag("EDOF")}));
    EXPECT_TRUE(host.prompts().messages().empty());
}

// One textured material on faces with and without render flag 0x20 gives two
// variants of the same name, "MCFL" 1 and 0; a corner shared by both faces
// of one variant is written once.
TEST(RacerFormat, VariantsAndSharedCorners) {
    Files files;
    qltest::FilterHost host(kFilter);
    CDirect3D& engine = host.scene().engine;
    const int paint = qltest::AddMaterial(engine, "Paint", 1, 1, 1, 1, "paint.tga");
    tObject o = qltest::MakeQuad("Quad", paint, paint);
    host.scene().objects.AddObject(&o);
    const dof::ReadResult together = dof::ReadFile(Export(host, files, "one.dof"));
    ASSERT_TRUE(together.ok) << together.error;
    ASSERT_EQ(together.file.blocks.size(), 1u);
    EXPECT_EQ(together.file.blocks[0].positions.size(), 4u);  // corners 0 and 2 are shared
    EXPECT_EQ(together.file.blocks[0].triangles.size(), 2u);

    host.scene().objects.objects[0].faces.items[1].renderFlags = 0x20;
    const dof::ReadResult split = dof::ReadFile(Export(host, files, "two.dof"));
    ASSERT_TRUE(split.ok) << split.error;
    ASSERT_EQ(split.file.materials.size(), 2u);
    EXPECT_EQ(split.file.materials[0].name, "Paint");
    EXPECT_EQ(split.file.materials[1].name, "Paint");
    EXPECT_EQ(split.file.materials[0].flags, 1u);
    EXPECT_EQ(split.file.materials[1].flags, 0u);
    EXPECT_EQ(split.file.materials[1].texture, "paint.tga");
    ASSERT_EQ(split.file.blocks.size(), 2u);

    // Read back: one object, the side face flagged again.
    qltest::FilterModule filter(kFilter);
    tObjectSet read;
    CDirect3D readEngine;
    ASSERT_EQ(filter.Import(files.path("two.dof"), read, readEngine), 1u);
    const tObject& back = read.objects[0];
    ASSERT_EQ(back.faces.count, 2);
    EXPECT_EQ(back.faces.items[0].renderFlags, 0u);
    EXPECT_EQ(back.faces.items[1].renderFlags, 0x20u);
}

// Three blocks of two materials import as one object named after the file;
// names with and without "::", and a material without either name.
TEST(RacerFormat, BlocksJoinIntoOneObjectNamedAfterTheFile) {
    Files files;
    const Bytes file = DofFile({{"Body", "paint", "", {0.2f, 0.4f, 0.6f, 0.25f}, 0, 1},
                                {"Tyre", "", "tyre.tga", {}, 1, 0},
                                {"", "", "", {}, 0, 1}},
                               {Triangle(0, 0), Triangle(1, 1), Triangle(2, 2)});
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(files.write("Car.DOF", file)), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(o.name, "car.dof");
    EXPECT_FALSE(o.Selected());
    ASSERT_EQ(o.vertices.count, 9);
    ASSERT_EQ(o.faces.count, 3);
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), 3);
    EXPECT_STREQ(engine.materials.Get(0)->name, "Body::paint");
    EXPECT_STREQ(engine.materials.Get(1)->name, "Tyre::");
    EXPECT_STREQ(engine.materials.Get(2)->name, "Material#2");
    // Untextured: the first three colours, alpha 1 - the fourth.
    EXPECT_FLOAT_EQ(engine.materials.Get(0)->material.diffuse.g, 0.4f);
    EXPECT_FLOAT_EQ(engine.materials.Get(0)->material.diffuse.a, 0.75f);
    EXPECT_EQ(engine.materials.Get(1)->alpha.kind, 1);
    for (int f = 0; f < 3; ++f) {
        const tFace& face = o.faces.items[f];
        EXPECT_EQ(face.materialIndex, f);
        // Triangle (0, 1, 2) becomes the face (1, 0, 2); v = 1 - stored v.
        EXPECT_EQ(face.vertexIndex[0], 3 * f + 1);
        EXPECT_EQ(face.vertexIndex[1], 3 * f);
        EXPECT_FLOAT_EQ(face.v[2], 1.0f);
        EXPECT_EQ(face.renderFlags, f == 1 ? 0x20u : 0u);
        EXPECT_FLOAT_EQ(o.vertices.items[3 * f].position.y, float(f));
    }
    // A second import uses the textured material again.
    ASSERT_EQ(host.importFile(files.write("again.dof", file)), 1u);
    EXPECT_EQ(host.scene().objects.objects[1].faces.items[1].materialIndex, 1);
}

// Normals and texture coordinates whose count is not the vertex count are
// dropped; the rest of the file is read.
TEST(RacerFormat, MismatchedArraysAreDropped) {
    BlockChunk b = Triangle(0, 3);
    b.normals.pop_back();
    b.uvs.pop_back();
    Files files;
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(files.write("a.dof", DofFile({{"M", "", "", {}, 0, 1}}, {b}))), 1u);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_EQ(o.vertices.items[0].normal.y, 0.0f);
    EXPECT_EQ(o.faces.items[0].u[1], 0.0f);
    EXPECT_EQ(o.vertices.items[2].position.y, 3.0f);
}

// Files whose tables do not fit are refused with one message and add nothing.
TEST(RacerFormat, InconsistentFilesAreRefused) {
    BlockChunk outside = Triangle(0, 0);
    outside.triangles = {{0, 1, 3}};
    const Bytes good = DofFile({{"M", "", "", {}, 0, 1}}, {Triangle(0, 0)});
    Bytes longer = good;
    longer.push_back(0);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"index outside the block", DofFile({{"M", "", "", {}, 0, 1}}, {outside})},
        {"material outside the list", DofFile({{"M", "", "", {}, 0, 1}}, {Triangle(1, 0)})},
        {"more materials than counted",
         [] {
             Bytes f = DofFile({{"M", "", "", {}, 0, 1}, {"N", "", "", {}, 0, 1}}, {Triangle(0, 0)});
             f[16] = 1;  // the material count
             return f;
         }()},
        {"a byte after EDOF", longer},
        {"not a DOF file", Cat({Tag("DOF2"), Bytes(good.begin() + 4, good.end())})},
    };
    for (const auto& c : cases) {
        Files files;
        qltest::FilterHost host(kFilter);
        EXPECT_EQ(host.importFile(files.write("bad.dof", c.file)), 0u) << c.what;
        EXPECT_EQ(host.scene().objects.count, 0) << c.what;
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.what;
        EXPECT_EQ(host.prompts().messages().size(), 1u) << c.what;
    }
}

namespace {

// A strip of `vertices` vertices at height `y` and the triangles (i, i+1,
// i+2) over them.
BlockChunk Strip(uint32_t material, uint16_t vertices, float y) {
    BlockChunk b;
    b.material = material;
    for (uint16_t i = 0; i < vertices; ++i) {
        b.positions.push_back({float(i), y, float(i % 2)});
        b.normals.push_back({0, 1, 0});
        b.uvs.push_back({0, 0});
    }
    for (uint16_t i = 0; i + 2 < vertices; ++i) b.triangles.push_back({i, uint16_t(i + 1), uint16_t(i + 2)});
    return b;
}

// The file with the size fields of "DOF1" and of the chunks that hold
// others left as a writer that never fills them in leaves them: 0.
Bytes Unfilled(Bytes file) {
    for (const char* tag : {"DOF1", "MATS", "MAT0", "GEOB", "GOB1"})
        for (size_t at = 0; at + 8 <= file.size(); ++at)
            if (std::equal(tag, tag + 4, file.begin() + std::ptrdiff_t(at)))
                std::fill(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8), 0);
    return file;
}

}  // namespace

// The shape of a real track line: four blocks, the third naming five
// vertices past its 604.  The other three come in, and one message names
// the block left out.
TEST(RacerFormat, ABlockNamingVerticesPastItsOwnIsLeftOutAndNamed) {
    BlockChunk third = Strip(0, 604, 2);
    third.triangles.push_back({604, 605, 606});
    third.triangles.push_back({606, 607, 608});
    const Bytes file =
        DofFile({{"Line", "", "", {}, 0, 1}}, {Strip(0, 604, 0), Strip(0, 604, 1), third, Strip(0, 40, 3)});
    Files files;
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(files.write("IdealLine00.dof", file)), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("block 3 was left out: a face uses vertex 608, past its 604 vertices"),
              std::string::npos)
        << host.prompts().texts()[0];
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_EQ(o.vertices.count, 604 + 604 + 40);
    EXPECT_EQ(o.faces.count, 602 + 602 + 38);
    EXPECT_FLOAT_EQ(o.vertices.items[604 + 604].position.y, 3.0f);
}

// A block of vertices whose faces were lost (its index chunk unknown to the
// reader) is left out, and the message says so; the other block comes in.
TEST(RacerFormat, ABlockWithoutFacesIsLeftOutAndNamed) {
    BlockChunk second = Triangle(0, 0);
    second.triangles.clear();
    const Bytes file = DofFile({{"M", "", "", {}, 0, 1}}, {Triangle(0, 0), second});
    Files files;
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(files.write("lost.dof", file)), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("block 2 was left out: it has no faces"), std::string::npos)
        << host.prompts().texts()[0];
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_EQ(host.scene().objects.objects[0].faces.count, 1);
}

// A file cut short ends the scan: the blocks built before the cut come in,
// the block it cuts is left out, and one message says why the reading
// stopped.  A cut inside the first block leaves nothing and is refused.
TEST(RacerFormat, AFileCutShortKeepsTheBlocksReadBeforeTheCut) {
    const Bytes whole = DofFile({{"M", "", "", {}, 0, 1}}, {Strip(0, 10, 0), Strip(0, 10, 1)});
    std::vector<size_t> blocks;
    for (size_t at = 0; at + 4 <= whole.size(); ++at)
        if (std::equal(whole.begin() + std::ptrdiff_t(at), whole.begin() + std::ptrdiff_t(at + 4), "GOB1"))
            blocks.push_back(at);
    ASSERT_EQ(blocks.size(), 2u);
    for (const size_t into : {size_t(0), size_t(30), size_t(200)}) {
        const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(blocks[1] + into));
        Files files;
        qltest::FilterHost host(kFilter);
        ASSERT_EQ(host.importFile(files.write("cut.dof", cut)), 1u) << into;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << into;
        EXPECT_NE(host.prompts().texts()[0].find("the 1 blocks read before it are kept"), std::string::npos)
            << host.prompts().texts()[0];
        ASSERT_EQ(host.scene().objects.count, 1) << into;
        EXPECT_EQ(host.scene().objects.objects[0].faces.count, 8) << into;
    }
    const Bytes first(whole.begin(), whole.begin() + std::ptrdiff_t(blocks[0] + 30));
    Files files;
    qltest::FilterHost host(kFilter);
    EXPECT_EQ(host.importFile(files.write("cut.dof", first)), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_EQ(host.prompts().messages().size(), 1u);
}

// The reader reads chunks by their own counts, not by the sizes of the file
// and of the chunks that hold others: a file whose sizes were never filled
// in reads as its filled twin; one without blocks holds no geometry.
TEST(RacerFormat, UnfilledSizesAreNotRead) {
    const Bytes good =
        DofFile({{"M", "", "", {}, 0, 1}, {"N", "", "t.tga", {}, 0, 0}}, {Triangle(0, 0), Triangle(1, 1)});
    Files files;
    {
        qltest::FilterHost host(kFilter);
        ASSERT_EQ(host.importFile(files.write("unfilled.dof", Unfilled(good))), 1u);
        EXPECT_TRUE(host.prompts().messages().empty());
        ASSERT_EQ(host.scene().objects.count, 1);
        EXPECT_EQ(host.scene().objects.objects[0].faces.count, 2);
        EXPECT_EQ(host.scene().objects.objects[0].faces.items[1].renderFlags, 0x20u);
    }
    qltest::FilterHost empty(kFilter);
    EXPECT_EQ(empty.importFile(files.write("empty.dof", Unfilled(DofFile({}, {})))), 0u);
    ASSERT_EQ(empty.prompts().messages().size(), 1u);
    EXPECT_NE(empty.prompts().texts()[0].find("the file holds no geometry"), std::string::npos)
        << empty.prompts().texts()[0];
    EXPECT_EQ(empty.scene().objects.count, 0);
}
