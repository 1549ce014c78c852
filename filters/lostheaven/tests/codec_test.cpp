// The .4ds layout: a small scene written byte for byte, the reader on a
// hand-made model, and damaged files refused whole.
#include <gtest/gtest.h>

#include "dravel/log.h"
#include "lostheaven/fourds_codec.h"
#include "lostheaven_fixture.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

using namespace lhtest;

namespace {

int PlainMaterial(CDirect3D& engine, const char* texture) {
    return engine.CreateMaterial(
        {.r = 0.8f, .g = 0.4f, .b = 0.2f, .power = 10, .primary = texture, .name = "m", .flags = 0});
}

}  // namespace

TEST(FourDsWriter, SmallSceneByteForByte) {
    qltest::FilterHost host("lostheaven.qlf");
    qltest::FilterScene& scene = host.scene();
    PlainMaterial(scene.engine, "body.tga");
    tObject body = Triangle("BODY", {1, 2, 3}, 0, 3);
    tObject projector = Triangle("projector", {3, 2, 5}, 0, 1);
    scene.objects.AddObject(&body);
    scene.objects.AddObject(&projector);
    host.links().push_back({"projector", std::string("BODY")});
    qltest::TempFiles files;
    EXPECT_EQ(host.exportFile(files.path("car.4ds")), 3u);

    const float z = -0.0f;  // a mirrored 0
    const Bytes expected =
        Cat({U8s({'4', 'D', 'S', 0}), U16(29), Bytes(8, 0), U16(1),
             // material: flags, ambient, diffuse x 0.5, emission, shine, texture
             U32(0x841001), F3(0.1f, 0.1f, 0.1f), F3(0.4f, 0.2f, 0.1f), F3(0, 0, 0), F32(0.5f), Str("BODY.BMP"), U16(2),
             // BODY: mesh, visual 0, render flags, no parent, position (x mirrored), scale, quaternion
             U8s({1, 0}), U16(0x2A00), U16(0), F3(-1, 2, 3), F3(1, 1, 1), F32(1), F3(0, 0, 0), U8s({9}), Str("BODY"),
             Str("[DEFORM BODY]"), U8s({0, 0, 1}), F32(4000), U16(3), F3(-1, 0, 0), F3(z, 0, 1), F32(0), F32(0),
             F3(z, 1, 0), F3(z, 0, 1), F32(1), F32(0), F3(z, 0, 1), F3(z, 0, 1), F32(0), F32(1), U8s({1}), U16(1),
             U16(0), U16(1), U16(2), U16(1),
             // PROJECTOR: dummy child of frame 1, name upper-cased, its text, local box
             U8s({6}), U16(1), F3(-2, 0, 2), F3(1, 1, 1), F32(1), F3(0, 0, 0), U8s({9}), Str("PROJECTOR"),
             Str("[both.bmp,left.bmp,right.bmp]"), F3(0, 0, 0), F3(1, 1, 1), U16(0)});
    EXPECT_EQ(files.read("car.4ds"), expected);
    EXPECT_TRUE(host.prompts().messages().empty());
}

TEST(FourDsReader, ReadsEveryPartOfAHandMadeModel) {
    const Bytes bytes = RichModel();
    fourds::ReadResult r = fourds::ReadFile(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.materials.size(), 3u);
    EXPECT_EQ(r.file.materials[0].envTexture, "ENV2.BMP");
    EXPECT_FLOAT_EQ(r.file.materials[1].envRatio, 0.5f);
    EXPECT_EQ(r.file.materials[2].diffuseTexture, "WHEEL.BMP");
    EXPECT_EQ(r.file.materials[2].alphaTexture, "WHEELA.BMP");
    ASSERT_EQ(r.file.frames.size(), 4u);
    EXPECT_EQ(r.file.frames[0].lods.size(), 3u);
    EXPECT_EQ(r.file.frames[1].kind, fourds::FRAME_DUMMY);
    EXPECT_EQ(r.file.frames[2].parent, 2);
    EXPECT_EQ(r.file.frames[3].instance, 3);
    // What is read writes back to the same bytes.
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(fourds::WriteFile(r.file, again, error)) << error;
    EXPECT_EQ(again, bytes);
}

TEST(FourDsReader, RefusesWhatDoesNotFitItsTables) {
    // Offsets into the model of one material-less root triangle frame.
    const Bytes good = Cat(
        {Header(1), Material({}), U16(1), MeshHead(0, {}, "A", ""), U8s({0, 0, 1}), TriangleLevel(0, 1, 1), U16(0)});
    ASSERT_TRUE(fourds::ReadFile(good).ok);
    const size_t frame = 16 + 44 + 1 + 2;  // header, material, its empty texture string, frame count
    const size_t level = frame + 1 + 1 + 2 + 2 + 40 + 1 + 2 + 1 + 3;
    const size_t group = level + 4 + 2 + 3 * 32 + 1;
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no level", frame + 52, {0}},
        {"vertex count past the end", level + 4, {0xFF, 0xFF}},
        {"corner beyond the level", group + 2, {3}},
        {"material beyond the file", group + 8, {2}},
        {"frame count below the frames", frame - 2, {0}},
        {"instance of a later frame", frame + 50, {1}},
        {"material count past the end", 14, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        ASSERT_LE(c.at + c.bytes.size(), bad.size()) << c.what;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + std::ptrdiff_t(c.at));
        const fourds::ReadResult r = fourds::ReadFile(bad);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_TRUE(r.file.frames.empty() && r.file.materials.empty()) << c.what;
    }
}

TEST(FourDsReader, SweepRefusesDamageWithOneMessageAndAddsNothing) {
    qltest::FilterModule filter("lostheaven.qlf");
    qltest::TempFiles logFolder;
    SetLogPath(logFolder.path("Quillon.log"));  // changed parent numbers are logged
    const Bytes model = RichModel();
    // A count set to 0 can make a level of no vertices and no faces: the
    // import leaves it out and says so.
    const qltest::SweepResult r = qltest::SweepImport(filter, model, {.fileName = "car.4ds", .accepted = 3});
    SetLogPath("");
    EXPECT_TRUE(r.Clean()) << r.Report();
    // Every prefix is refused but the one that lacks only the second end
    // byte (the file ends at the first byte that is no frame kind).
    EXPECT_GE(r.refused, model.size() - 1);
}

TEST(FourDsWriter, RefusesCountsTheFieldsCannotHold) {
    fourds::File file;
    fourds::Frame frame;
    frame.name = "BIG";
    frame.lods.resize(1);
    frame.lods[0].vertices.resize(0x10000);
    file.frames.push_back(frame);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(fourds::WriteFile(file, bytes, error));
    EXPECT_NE(error.find("65535"), std::string::npos);
    file.frames[0].lods[0].vertices.resize(3);
    file.frames[0].name = std::string(256, 'n');
    EXPECT_FALSE(fourds::WriteFile(file, bytes, error));
}

TEST(FourDsWriter, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("lostheaven.qlf");
    PlainMaterial(host.scene().engine, "body.tga");
    tObject body = Triangle("BODY", {1, 2, 3}, 0, 3);
    host.scene().objects.AddObject(&body);
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.4ds", "invalid file attributes or share violation.",
                                        [&](const std::string& path) { return host.exportFile(path); });
}
