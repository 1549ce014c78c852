// Damaged models: every prefix and seeded single-byte changes are refused
// with one message and add nothing, plain and compressed.
#include "filtercommon/marker.h"
#include "rallytwo_fixture.h"
#include "support/filter_sweep.h"

using namespace rallytest;

namespace {

// A model with a root, two meshes sharing an edge and two textures.
Bytes GoodModel(bool compressed) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    auto& scene = host.scene();
    qltest::AddMaterial(scene.engine, "paint.tga", 1, 1, 1, 1, "paint.tga");
    qltest::AddMaterial(scene.engine, "lamp.tga", 1, 1, 1, 1, "lamp.tga");
    Add(scene.objects, *MakeMarkerObject(0, 0, 0, 0.05f, "#ROOT#", 0, 0));
    Add(scene.objects, qltest::MakeQuad("Body", 0, 1));
    Add(scene.objects, qltest::MakeQuad("Lights", 1, 1));
    host.links().push_back({"Body", std::string("#ROOT#")});
    host.links().push_back({"Lights", std::string("Body")});
    EXPECT_EQ(host.exportFile(files.path("m.c3d")), 1u);
    const Bytes written = files.read("m.c3d");
    return compressed ? written : Inflate(written);
}

}  // namespace

TEST(RallySweep, DamagedPlainModelsAreRefusedCleanly) {
    const Bytes image = GoodModel(false);
    ASSERT_FALSE(image.empty());
    qltest::FilterModule filter("rallytwo.qlf");
    const qltest::SweepResult r =
        qltest::SweepImport(filter, image, {.fileName = "car.c3d", .mutations = 1500, .seed = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GT(r.refused, image.size());
}

TEST(RallySweep, DamagedCompressedModelsAreRefusedCleanly) {
    const Bytes file = GoodModel(true);
    qltest::FilterModule filter("rallytwo.qlf");
    const qltest::SweepResult r =
        qltest::SweepImport(filter, file, {.fileName = "car.c3d", .mutations = 400, .seed = 5});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GE(r.refused, file.size());
}
