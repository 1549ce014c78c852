// The physics pair: reading into the hidden "VHD" object, writing with
// springs from the triangle edges.
#include <cstring>
#include <filesystem>
#include <limits>

#include "dravel/objectset.h"
#include "support/scripted_prompts.h"
#include "zedezu/physics_scene.h"
#include "zedezu/vhd.h"
#include "zedezu_fixture.h"

using namespace zedtest;

// Only the .vhd path is passed; the reader finds car.atf beside it by the shared title. The first
// text holds triangles, the second holds points and springs, each list led by its count.
TEST(PhysicsPair, ReadsTheHiddenObject) {
    qltest::TempFiles files;
    files.write("car.atf", ToBytes("2\r\n0 1 2\r\n2 1 7\r\n"));
    const std::string vhd =
        files.write("car.vhd", ToBytes("3\n100.0 0 -50 0.5 7\n0 100 0 1.25 3\n0 0 100 2 1\n1\n0 1 2062592 1 1 1\n"));
    qltest::ScriptedPrompts prompts;
    tObjectSet objects;
    ASSERT_EQ(zedezu::ReadVhdFile(vhd, objects, nullptr), 0);
    const tObject& o = objects.objects[0];
    EXPECT_STREQ(o.name, "VHD");
    EXPECT_TRUE(o.Hidden());
    ASSERT_EQ(o.vertices.count, 3);
    const tNormalVertex& v = o.vertices.items[0];
    // File numbers are scaled by 0.01526, with x and z changing sign: 100 becomes -1.526 and -50
    // becomes 0.763.
    EXPECT_FLOAT_EQ(v.position.x, -1.526f);
    EXPECT_FLOAT_EQ(v.position.z, 0.763f);
    EXPECT_EQ(v.normal, v.position);
    // Misc flag 0 keeps the last number of the point's line, here 7, as an integer.
    EXPECT_EQ(v.GetMiscFlag(0), 7u);
    float w;
    // Misc flag 1 keeps the fourth number as the raw bits of a float, so it is copied back with
    // memcpy; a numeric conversion would give another value.
    const DWORD bits = o.vertices.items[1].GetMiscFlag(1);
    std::memcpy(&w, &bits, 4);
    EXPECT_EQ(w, 1.25f);
    ASSERT_EQ(o.faces.count, 2);
    // The second triangle is kept with its bad corner set to 0, so one wrong index does not cost
    // the whole pair.
    EXPECT_EQ(o.faces.items[1].vertexIndex[2], 0);  // point 7 does not exist
    EXPECT_EQ(o.faces.items[0].renderFlags, 2u);
    EXPECT_TRUE(prompts.messages().empty());
}

// The same set and prompts serve three refusals in turn: no .atf at all, an .atf that promises one
// triangle but holds two of its three indices, and a pair whose counts are zero.
TEST(PhysicsPair, MissingOrDamagedPairsAddNothing) {
    qltest::TempFiles files;
    const std::string vhd = files.write("car.vhd", ToBytes("1\n0 0 0 0 0\n0\n"));
    qltest::ScriptedPrompts prompts;
    tObjectSet objects;
    EXPECT_EQ(zedezu::ReadVhdFile(vhd, objects, nullptr), -1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("ATF and/or VHD file missing or already opened."), std::string::npos);
    EXPECT_EQ(prompts.messages()[0].style, 0x40u);
    files.write("car.atf", ToBytes("1\n0 0\n"));  // cut short
    EXPECT_EQ(zedezu::ReadVhdFile(vhd, objects, nullptr), -1);
    files.write("car.atf", ToBytes("0\n"));
    files.write("car.vhd", ToBytes("0\n0\n"));
    EXPECT_EQ(zedezu::ReadVhdFile(vhd, objects, nullptr), -1);  // no points
    // Three calls were refused but only two boxes were shown, so one of the last two refusals
    // shows none. The return value of -1 is the sign common to all three.
    EXPECT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(objects.count, 0);
}

// A folder bearing the name of either file of a pair is no file of it.
TEST(PhysicsPair, AFolderIsNoFileOfThePair) {
    qltest::TempFiles files;
    const std::string vhd = files.write("car.vhd", ToBytes("1\n0 0 0 0 0\n0\n"));
    // Each pair has one real file and one folder, with the roles swapped between car and box, so
    // both halves of the check are tried.
    ASSERT_TRUE(std::filesystem::create_directory(files.path("car.atf")));
    files.write("box.atf", ToBytes("0\n"));
    ASSERT_TRUE(std::filesystem::create_directory(files.path("box.vhd")));
    qltest::ScriptedPrompts prompts;
    tObjectSet objects;
    EXPECT_EQ(zedezu::ReadVhdFile(vhd, objects, nullptr), -1);
    EXPECT_EQ(zedezu::ReadVhdFile(files.path("box.vhd"), objects, nullptr), -1);
    ASSERT_EQ(prompts.messages().size(), 2u);
    for (const auto& message : prompts.messages())
        EXPECT_NE(message.text.find("ATF and/or VHD file missing or already opened."), std::string::npos);
    EXPECT_EQ(objects.count, 0);
}

TEST(PhysicsPair, SpringsFromTheTriangleEdges) {
    zedezu::PhysicsModel model;
    model.points = {{0, 0, 0, 1.5f, 4}, {3, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {3, 4, 0, 0, 0}, {9, 9, 9, 0, 2}};
    model.triangles = {0, 1, 2, 1, 3, 2};
    zedezu::PhysicsTexts texts;
    std::string error;
    ASSERT_TRUE(zedezu::WritePhysicsTexts(model, texts, error)) << error;
    EXPECT_EQ(texts.atf, "2\r\n0 1 2\r\n1 3 2\r\n");
    EXPECT_EQ(texts.vhd,
              "5\r\n"
              "0.000000 0.000000 0.000000 1.500000 4\r\n3.000000 0.000000 0.000000 0.000000 0\r\n"
              "0.000000 4.000000 0.000000 0.000000 0\r\n3.000000 4.000000 0.000000 0.000000 0\r\n"
              "9.000000 9.000000 9.000000 0.000000 2\r\n"
              "6\r\n"
              "3 2 2062592 3.000000 2.250000 3.750000\r\n"
              "1 3 2062592 4.000000 3.000000 5.000000\r\n"
              "1 2 2062592 5.000000 3.750000 6.250000\r\n"
              "0 2 2062592 4.000000 3.000000 5.000000\r\n"
              "0 1 2062592 3.000000 2.250000 3.750000\r\n"
              "0 4 0 20.000000 20.000000 20.000000\r\n");
    // One more index leaves an incomplete triangle, and 5 is also past the last point, 4.
    model.triangles.push_back(5);
    EXPECT_FALSE(zedezu::WritePhysicsTexts(model, texts, error));
}

TEST(PhysicsPair, WrittenObjectReadsBack) {
    qltest::TempFiles files;
    tObject source("VHD", 3, 1);
    source.vertices.items[0].MakeVertex({0.5f, 1, -2}, {});
    source.vertices.items[1].MakeVertex({1, 0, 0}, {});
    source.vertices.items[2].MakeVertex({0, 1, 0}, {});
    source.vertices.items[2].SetMiscFlag(0, 9);
    source.faces.items[0].MakeFace(0, 1, 2);
    const std::string path = files.path("out.vhd");
    // Only the .vhd path is given, but both files of the pair are written.
    ASSERT_TRUE(zedezu::WriteVhdFile(source, path, nullptr));
    EXPECT_EQ(files.names(), (std::vector<std::string>{"out.atf", "out.vhd"}));
    tObjectSet objects;
    ASSERT_EQ(zedezu::ReadVhdFile(path, objects, nullptr), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Dist3D(objects.objects[0].vertices.items[i].position, source.vertices.items[i].position), 1e-5f);
    // The flag is checked apart from the positions, because it is carried as an integer and has to
    // come back exactly.
    EXPECT_EQ(objects.objects[0].vertices.items[2].GetMiscFlag(0), 9u);
}

// An export that reports success writes a pair its own import reads back: a
// number that is not finite (a position, or the point's w held as bits) is
// refused with a box, and no file of the pair is written.
TEST(PhysicsPair, ANumberThatIsNotFiniteIsRefusedAndNothingWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // SetMiscFlag takes the bits of w, so infinity is handed over as its bit pattern.
    uint32_t infBits;
    std::memcpy(&infBits, &inf, 4);
    // In the last case each number is finite by itself. The points lie 6e36 scene units apart, and
    // divided by 0.01526 that is about 3.9e38, past the largest float of about 3.4e38. Checking
    // only the coordinates would let it through.
    struct Case {
        const char* what;
        tPOINT first, second;
        uint32_t wBits;
    } cases[] = {
        {"a position not a number", {nan, 0, 0}, {1, 0, 0}, 0},
        {"an infinite position", {0, -inf, 0}, {1, 0, 0}, 0},
        {"an infinite w", {0, 0, 0}, {1, 0, 0}, infBits},
        {"a spring too long for a float", {3e36f, 0, 0}, {-3e36f, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and prompts, so a file or box from one case cannot be
        // counted in the next.
        qltest::TempFiles files;
        qltest::ScriptedPrompts prompts;
        tObject source("VHD", 3, 1);
        source.vertices.items[0].MakeVertex(c.first, {});
        source.vertices.items[1].MakeVertex(c.second, {});
        source.vertices.items[2].MakeVertex({0, 1, 0}, {});
        source.vertices.items[0].SetMiscFlag(1, c.wBits);
        source.faces.items[0].MakeFace(0, 1, 2);
        EXPECT_FALSE(zedezu::WriteVhdFile(source, files.path("out.vhd"), nullptr)) << c.what;
        EXPECT_TRUE(files.names().empty()) << c.what;
        EXPECT_EQ(prompts.messages().size(), 1u) << c.what;
        // The count above is an EXPECT so that the remaining cases still run. This line keeps the
        // next check from indexing an empty list.
        if (prompts.messages().empty()) continue;
        EXPECT_NE(prompts.messages()[0].text.find("Error opening vehicle phisics model file(s)."), std::string::npos)
            << c.what;
    }
}
