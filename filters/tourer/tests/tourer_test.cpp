// tourer.qlf through the filter kit: the bytes of a small object written
// out by hand from the format's tables, import, round trip, the damage
// overlay's side files, export's question and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "tourer_fixture.h"

using namespace tourertest;

namespace {}  // namespace

// Compares the exporter with bytes built independently of it, so an error made alike in reading
// and writing cannot hide as it could in a round trip.
TEST(TourerFormat, QuadIsWrittenByteForByte) {
    Files files;
    qltest::FilterHost host(kFilter);
    AddQuad(host);
    ChooseOnExport(host, 0);
    ASSERT_EQ(host.exportFile(files.path("quad.xo")), 256u);
    EXPECT_EQ(files.read("quad.xo"), QuadFile());
    EXPECT_TRUE(host.prompts().messages().empty());
}

TEST(TourerFormat, ImportReadsMaterialsFlagsAndNormals) {
    Files files;
    qltest::FilterHost host(kFilter);
    EXPECT_EQ(host.importFile(files.write("quad.xo", QuadFile())), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    // The object is named after the file's title, since "Quad" appears nowhere in the file.
    EXPECT_STREQ(o.name, "quad");
    ASSERT_EQ(o.faces.count, 2);
    // Stored as -2 in the file.
    EXPECT_EQ(o.vertices.items[1].position.x, 2.0f);
    // Vertex 3 belongs to face 1 alone, so its normal comes from a single corner.
    EXPECT_FLOAT_EQ(o.vertices.items[3].normal.y, 1.0f);
    EXPECT_EQ(o.faces.items[0].renderFlags, 0x20u);
    EXPECT_EQ(o.faces.items[1].renderFlags, 0u);
    EXPECT_FLOAT_EQ(o.faces.items[1].v[1], 0.5f);
    const CDirect3D& engine = host.scene().engine;
    // One material for the texture name and one for the colour. Texture materials are created
    // first, so the texture has index 0 and the colour 1.
    ASSERT_EQ(engine.materials.count(), 2);
    EXPECT_STREQ(engine.materials.Get(0)->name, "body.tga");
    EXPECT_STREQ(EngineTextureName(engine, engine.materials.Get(0)->textureIndex[0]), "body.tga");
    // All eight digits show because the alpha byte is FF.
    EXPECT_STREQ(engine.materials.Get(1)->name, "Matte: 0xFF7F3FFF");
    EXPECT_FLOAT_EQ(engine.materials.Get(1)->material.diffuse.r, 127.0f / 255.0f);
    EXPECT_EQ(o.faces.items[1].materialIndex, 1);
}

// Faces of one colour share one material, faces of one texture one number;
// positions, normals, UVs and flags survive a write and a read.
TEST(TourerFormat, RoundTripKeepsTheGrid) {
    Files files;
    qltest::FilterHost host(kFilter);
    CDirect3D& engine = host.scene().engine;
    const int paint = qltest::AddMaterial(engine, "Paint", 1, 1, 1, 1, "body.tga");
    const int matte = qltest::AddMaterial(engine, "Matte", 0.2f, 0.4f, 0.6f);
    tObject grid = qltest::MakeGrid("Grid", 3, paint);
    // Faces 0, 2, 4 and so on are untextured, so the exporter meets the colour before the texture.
    for (int f = 0; f < grid.faces.count; f += 2) grid.faces.items[f].materialIndex = matte;
    // Faces 0, 3, 6 and so on get 0x10 without 0x20, the others 0x20 without 0x10. Steps of two
    // for materials and three for flags mix both kinds: face 0 is matte with 0x10, face 1 textured
    // with 0x20, face 2 matte with 0x20 and face 3 textured with 0x10.
    for (int f = 0; f < grid.faces.count; ++f) grid.faces.items[f].renderFlags = f % 3 ? 0x20 : 0x10;
    host.scene().objects.AddObject(&grid);
    ChooseOnExport(host, 0);
    ASSERT_EQ(host.exportFile(files.path("grid.xo")), 256u);
    qltest::FilterModule filter(kFilter);
    // A fresh scene and engine, so that the counts below include nothing from the exported scene.
    tObjectSet read;
    CDirect3D readEngine;
    ASSERT_EQ(filter.Import(files.path("grid.xo"), read, readEngine), 3u);
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(readEngine.materials.count(), 2);
    const tObject& a = host.scene().objects.objects[0];
    const tObject& b = read.objects[0];
    ASSERT_EQ(b.vertices.count, a.vertices.count);
    ASSERT_EQ(b.faces.count, a.faces.count);
    for (int i = 0; i < a.vertices.count; ++i) {
        // Positions only change sign twice on the way, so they must come back exactly.
        EXPECT_EQ(a.vertices.items[i].position.x, b.vertices.items[i].position.x);
        EXPECT_EQ(a.vertices.items[i].position.y, b.vertices.items[i].position.y);
        EXPECT_FLOAT_EQ(b.vertices.items[i].normal.y, 1.0f);
    }
    for (int f = 0; f < a.faces.count; ++f) {
        const tFace& fa = a.faces.items[f];
        const tFace& fb = b.faces.items[f];
        // The order turns round: face 0 uses the colour, yet the import creates the texture
        // material first, as index 0.
        EXPECT_EQ(fb.materialIndex, f % 2 == 0 ? 1 : 0);
        EXPECT_EQ(fb.renderFlags, fa.renderFlags);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(fa.vertexIndex[c], fb.vertexIndex[c]);
            EXPECT_EQ(fa.u[c], fb.u[c]);
            // v goes through 1 - v twice and may pick up a rounding error, while u is copied and
            // must be equal.
            EXPECT_FLOAT_EQ(fa.v[c], fb.v[c]);
        }
    }
}

// volvoa01.xo imports with the hidden overlay volvo01[D] from the side
// files under ../vertices/, and its export writes them again from it.
TEST(TourerOverlay, SideFilesAreReadAndWrittenAgain) {
    Files files;
    // The side files are reached through "cars/../vertices", so both folders have to exist.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.path("cars"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.path("vertices"))));
    // Four positions for the quad's four vertices. They differ from the model's own, so writing
    // the model's positions by mistake would show.
    const Bytes vertexFile = F32s({-1, 0, 0, -3, 0, 0, -3, 0, 5, -1, 2, 5});
    // Six values for each of the two faces, u and v by corner.
    const Bytes uvFile = F32s({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.0f, 0.25f});
    files.write("vertices/volvo01_vertex.bin", vertexFile);
    files.write("vertices/volvo01_uv.bin", uvFile);
    const std::string model = files.write("cars/volvoa01.xo", QuadFile());
    {
        qltest::FilterHost host(kFilter);
        ASSERT_EQ(host.importFile(model), 3u);
        ASSERT_EQ(host.scene().objects.count, 2);
        const tObjectSet& set = host.scene().objects;
        const int main = set.FindObject("volvoa01"), overlay = set.FindObject("volvo01[D]");
        ASSERT_GE(main, 0);
        ASSERT_GE(overlay, 0);
        const tObject& d = set.objects[overlay];
        EXPECT_TRUE(d.Hidden());
        EXPECT_FALSE(set.objects[main].Hidden());
        ASSERT_EQ(d.vertices.count, 4);
        // The overlay's x is negated like the model's: -3 becomes 3.
        EXPECT_EQ(d.vertices.items[1].position.x, 3.0f);
        EXPECT_EQ(d.vertices.items[3].position.y, 2.0f);
        EXPECT_EQ(d.faces.items[0].u[1], 0.3f);
        EXPECT_EQ(d.faces.items[0].v[1], 0.4f);  // v as stored
        EXPECT_EQ(d.faces.items[1].v[2], 0.25f);
        const tMaterialRecord* m = host.scene().engine.materials.Get(d.faces.items[0].materialIndex);
        EXPECT_STREQ(m->name, "[damages overlay]");
        EXPECT_STREQ(EngineTextureName(host.scene().engine, m->textureIndex[0]), "../common/map_demo.tga");

        // Both side files are removed before the export, so what is read at the end must have been
        // written by it and cannot be left over from the import.
        std::remove(files.path("vertices/volvo01_vertex.bin").c_str());
        std::remove(files.path("vertices/volvo01_uv.bin").c_str());
        // Only the main object is chosen. The export finds the overlay by name: "volvoa01" becomes
        // "volvo01[D]", whose counts match.
        ChooseOnExport(host, main);
        ASSERT_EQ(host.exportFile(files.path("cars/volvoa01.xo")), 256u);
    }
    EXPECT_EQ(files.read("vertices/volvo01_vertex.bin"), vertexFile);
    EXPECT_EQ(files.read("vertices/volvo01_uv.bin"), uvFile);
    // The model itself also survives an import and export byte for byte, including its negative
    // zeros.
    EXPECT_EQ(files.read("cars/volvoa01.xo"), QuadFile());
}

// Without the side files, or with short ones, there is no overlay.
TEST(TourerOverlay, MissingOrShortSideFilesLeaveItOut) {
    Files files;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.path("cars"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.path("vertices"))));
    const std::string model = files.write("cars/abc.xo", QuadFile());  // three characters: no rule
    qltest::FilterHost host(kFilter);
    ASSERT_EQ(host.importFile(model), 3u);
    EXPECT_EQ(host.scene().objects.count, 1);
    // One position of 12 bytes where the quad needs four, 48 bytes. The UV file beside it has its
    // full 2 * 6 * 4 = 48 bytes, so the vertex file is the one that is short.
    files.write("vertices/abc_vertex.bin", F32s({1, 2, 3}));
    files.write("vertices/abc_uv.bin", Bytes(48, 0));
    ASSERT_EQ(host.importFile(model), 3u);
    // The second import adds to the same scene: one object from each, where an overlay would have
    // made three.
    EXPECT_EQ(host.scene().objects.count, 2);
    EXPECT_TRUE(host.prompts().messages().empty());
}

// A cancelled choice answers 259 and leaves an existing file as it was.
TEST(TourerExport, CancelKeepsTheFile) {
    Files files;
    qltest::FilterHost host(kFilter);
    AddQuad(host);
    // Two bytes that no export would produce, so any replacement of the file shows.
    const std::string kept = files.write("kept.xo", {5, 5});
    ChooseOnExport(host, 0, IDCANCEL);
    EXPECT_EQ(host.exportFile(kept), 259u);
    // Confirmed but with nothing selected, which answers 256 instead of 259 and still writes
    // nothing.
    ChooseOnExport(host, -1);
    EXPECT_EQ(host.exportFile(kept), 256u);  // none chosen
    EXPECT_EQ(files.read("kept.xo"), (Bytes{5, 5}));
    // No temporary file may be left beside the old one either.
    EXPECT_EQ(files.names(), std::vector<std::string>{"kept.xo"});
    EXPECT_TRUE(host.prompts().messages().empty());
}

TEST(TourerImport, InconsistentFilesAreRefused) {
    Bytes outside = QuadFile();
    // The first face starts at byte 76 and its vertex index 0 at byte 24 of the record. The quad's
    // vertices are 0 to 3, so 4 is the first number outside.
    outside[76 + 24] = 4;  // the first face's corner 0
    Bytes texture = QuadFile();
    // The quad has one name, so 1 is the highest valid texture number.
    texture[76 + 80] = 2;  // texture number past the names
    Bytes unended = QuadFile();
    // The last byte of the file ends the only name; overwriting it lets the name run to the end of
    // the block.
    unended.back() = 'x';
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {{"vertex index outside", outside}, {"texture outside", texture}, {"name not ended", unended}};
    for (const auto& c : cases) {
        Files files;
        qltest::FilterHost host(kFilter);
        EXPECT_EQ(host.importFile(files.write("bad.xo", c.file)), 0u) << c.what;
        EXPECT_EQ(host.scene().objects.count, 0) << c.what;
        // A refused file must leave no materials behind: the reader has to reject it before
        // ToScene creates the first one.
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.what;
        // One message for each refusal, neither silent nor repeated.
        EXPECT_EQ(host.prompts().messages().size(), 1u) << c.what;
    }
}

TEST(TourerSweep, DamagedFilesAreRefusedCleanly) {
    const Bytes file = QuadFile();
    qltest::FilterModule filter(kFilter);
    // The fixed seed keeps the mutations the same from run to run. 3 is the answer of a successful
    // import, which a mutation may still get when the changed file remains readable.
    const qltest::SweepResult r =
        qltest::SweepImport(filter, file, {.fileName = "car.xo", .mutations = 1500, .seed = 9, .accepted = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
    // A file of n bytes has n shorter prefixes, counting the empty one. Refused mutations add to
    // the count, so it may be higher.
    EXPECT_GE(r.refused, file.size()) << "every prefix is refused";
}
