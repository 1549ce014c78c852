// interceptor.qlf: Hot Pursuit 2 index and geometry files made by hand.
#include <gtest/gtest.h>

#include <random>

#include "interceptor/hp2_geometry.h"
#include "interceptor/hp2_index.h"
#include "interceptor_fixture.h"
#include "platform/prompt.h"
#include "platform/scripted.h"
#include "support/filter_harness.h"

using namespace interceptortest;

namespace {
TEST(Hp2Index, FieldsAreBoundedAndReadingStopsAtTheFirstShortLine) {
    const std::string longName(300, 'n');
    const auto lines = hp2::ReadIndex(longName + " 0x10 A b C\nshort 1 2 3\nlost 0 0 0 0\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, std::string(63, 'n'));
    EXPECT_EQ(lines[0].offset, 0x10u);
    EXPECT_EQ(lines[0].indices, 10u);
    EXPECT_EQ(lines[0].vertices, 11u);
    EXPECT_EQ(lines[0].faces, 12u);
    EXPECT_TRUE(hp2::ReadIndex("a 0 0 0 zz\n").empty());
    EXPECT_TRUE(hp2::ReadIndex("a 0 0 0 100000000\n").empty());  // past 32 bits
    EXPECT_TRUE(hp2::ReadIndex("").empty());
}

// The fields stand between white space of any kind; a NUL is part of its field.
TEST(Hp2Index, FieldsStandBetweenWhiteSpaceAndANulIsNone) {
    using namespace std::string_view_literals;
    const auto lines = hp2::ReadIndex("\f a\t1\v2\r3 \t4\r\nb\0c 5 6 7 8\nd 1 2 3 4\0\n"sv);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "a");
    EXPECT_EQ(lines[0].faces, 4u);
    EXPECT_EQ(lines[1].name, "b\0c"sv);
    EXPECT_EQ(lines[1].offset, 5u);
}

TEST(Hp2Strip, WindowsWithRepeatedIndicesAreSkippedOddOnesReversed) {
    EXPECT_EQ(hp2::DecodeStrip({0, 1, 2, 2, 3}), (std::vector<std::array<int, 3>>{{0, 1, 2}}));
    EXPECT_EQ(hp2::DecodeStrip({0, 1, 2, 3}), (std::vector<std::array<int, 3>>{{0, 1, 2}, {1, 3, 2}}));
    EXPECT_TRUE(hp2::DecodeStrip({0, 1}).empty());
}

TEST(InterceptorFilter, HasNoExport) {
    qltest::FilterModule filter("interceptor.qlf");
    EXPECT_EQ(filter.entry<tFilterProc>("Export"), nullptr);
}

TEST(InterceptorFilter, ImportsEveryIndexedMeshWithTurnedAxes) {
    qltest::FilterHost host("interceptor.qlf");
    Model model;
    EXPECT_EQ(host.importFile(model.index), 3u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 2);
    const tObject& body = set.objects[0];
    EXPECT_STREQ(body.name, "body");
    ASSERT_EQ(body.vertices.count, 4);
    EXPECT_EQ(body.vertices.items[1].position, (tPOINT{-4, 5, -6}));
    EXPECT_EQ(body.vertices.items[1].normal, (tPOINT{0, 0, -1}));
    ASSERT_EQ(body.faces.count, 1);
    EXPECT_EQ(body.faces.items[0].vertexIndex[2], 2);
    EXPECT_FLOAT_EQ(body.faces.items[0].u[2], 0.5f);
    EXPECT_FLOAT_EQ(body.faces.items[0].v[2], 0.6f);
    const tObject& wheel = set.objects[1];
    EXPECT_STREQ(wheel.name, "wheel");
    ASSERT_EQ(wheel.faces.count, 2);
    // The second window is reversed: (1, 3, 2) with its corners' UVs.
    EXPECT_EQ(wheel.faces.items[1].vertexIndex[1], 3);
    EXPECT_FLOAT_EQ(wheel.faces.items[1].u[1], 1.0f);
    EXPECT_TRUE(HasAny(wheel.requireFlags, RQ_REBUILD));
}

TEST(InterceptorFilter, GeometryFileIsFoundWhateverItsCase) {
    qltest::FilterHost host("interceptor.qlf");
    Model model(kIndex, Geometry(), "CAR.O");
    EXPECT_EQ(host.importFile(model.index), 3u);
    EXPECT_EQ(host.scene().objects.count, 2);
}

TEST(InterceptorFilter, MissingGeometryFileIsRefusedAndAMeshWithoutFacesLeftOutWithAMessage) {
    qltest::FilterHost host("interceptor.qlf");
    qltest::TempFiles files;
    const std::string index = files.write("lone.hp2", qltest::Bytes{'a', ' ', '0', ' ', '2', ' ', '1', ' ', '0'});
    EXPECT_EQ(host.importFile(index), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't open file\nPossible caused by: interlocked or share violation");
    EXPECT_EQ(host.scene().objects.count, 0);
    // A mesh with two indices has no faces: it adds no object, and says so.
    files.write("lone.o", Cat({Vertex(0, 0, 0, 0, 0), U32(0), U16(0), U16(0)}));
    EXPECT_EQ(host.importFile(index), 3u);
    EXPECT_EQ(host.scene().objects.count, 0);
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.prompts().messages()[1].text,
              "Error importing/exporting file: Meshes without faces were left out\nPossible caused by: mesh a has no "
              "faces");
}

// Of two meshes, the one with two indices is left out and named; the other
// is imported.
TEST(InterceptorFilter, OnlyTheMeshWithoutFacesIsLeftOut) {
    qltest::FilterHost host("interceptor.qlf");
    Model model("body 0 5 4 1\nwheel ae 2 4 0\n");
    EXPECT_EQ(host.importFile(model.index), 3u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "body");
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Meshes without faces were left out\nPossible caused by: mesh wheel has "
              "no faces");
}

// The line's face count F sizes the face table: the strip's triangles fill
// it in order and the other faces keep a new face's corners (0, 0, 0).  A
// count past the strip's windows (I - 2) is held to them; a strip that gives
// more triangles than F keeps them all.
TEST(InterceptorFilter, TheLinesFaceCountSizesTheFaceTable) {
    struct Case {
        const char* index;
        int bodyFaces;
        int wheelFaces;
    } cases[] = {
        {"body 0 5 4 3\nwheel ae 4 4 2\n", 3, 2},
        {"body 0 5 4 2\nwheel ae 4 4 0\n", 2, 2},
        {"body 0 5 4 ffffffff\nwheel ae 4 4 1\n", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        qltest::FilterHost host("interceptor.qlf");
        Model model(c.index);
        EXPECT_EQ(host.importFile(model.index), 3u);
        EXPECT_TRUE(host.prompts().messages().empty());
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, 2);
        const tObject& body = set.objects[0];
        ASSERT_EQ(body.faces.count, c.bodyFaces);
        EXPECT_EQ(body.faces.items[0].vertexIndex[1], 1);
        EXPECT_EQ(body.faces.items[0].vertexIndex[2], 2);
        for (int f = 1; f < c.bodyFaces; ++f)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(body.faces.items[f].vertexIndex[k], 0);
        EXPECT_EQ(set.objects[1].faces.count, c.wheelFaces);
    }
}

// The index reads "no valid line" as a failure with a message, not as a
// silent success answering 3.
TEST(InterceptorFilter, IndexWithoutAValidLineIsRefusedWithAMessageNotAnsweredThree) {
    qltest::FilterHost host("interceptor.qlf");
    Model model("\nbody 0 5 4\n");
    EXPECT_EQ(host.importFile(model.index), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't read file\nPossible caused by: the index file lists no mesh");
    EXPECT_EQ(host.scene().objects.count, 0);
}

// Every prefix and seeded byte changes of one of the two files (the other
// kept whole): a refused import shows one message box and leaves the scene
// as it was.
void Sweep(bool geometry) {
    qltest::FilterModule filter("interceptor.qlf");
    const std::string text = kIndex;
    const Bytes good = geometry ? Geometry() : Bytes(text.begin(), text.end());
    std::vector<Bytes> inputs;
    for (size_t n = 0; n < good.size(); ++n) inputs.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
    std::mt19937 random(geometry ? 3 : 4);
    for (int k = 0; k < 500; ++k) {
        Bytes changed = good;
        const size_t at = random() % changed.size();
        changed[at] = uint8_t(changed[at] + 1 + random() % 255);
        inputs.push_back(changed);
    }
    size_t refused = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        Model model(geometry ? text : std::string(inputs[i].begin(), inputs[i].end()),
                    geometry ? inputs[i] : Geometry());
        qltest::FilterScene scene;
        tObject kept = qltest::MakeQuad("Kept");
        scene.objects.AddObject(&kept);
        const qltest::SceneSnapshot before = qltest::SnapshotFilterScene(scene);
        platform::ScriptedBackend prompts;
        platform::BackendScope scope(&prompts);
        if (filter.Import(model.index, scene.objects, scene.engine) == 3) continue;
        ++refused;
        EXPECT_EQ(prompts.messages().size(), 1u);
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotFilterScene(scene)));
    }
    // Every prefix of the geometry cuts the last mesh short.
    if (geometry) {
        EXPECT_GE(refused, good.size());
    }
}

TEST(InterceptorFilter, DamagedGeometryFilesAreRefusedWithOneMessage) { Sweep(true); }
TEST(InterceptorFilter, DamagedIndexFilesAreRefusedWithOneMessage) { Sweep(false); }

}  // namespace
