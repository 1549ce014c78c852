// polyloader.qlf: hand-written LWO2 and LWOB objects (a quad, a pentagon,
// two layers) read by the loader, turned into fan triangles and imported
// through the filter; damaged files refused.
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "lwo_fixture.h"
#include "polyloader/converter.h"
#include "polyloader/lwo_reader.h"
#include "polyloader_fixture.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

using namespace lwotest;

using namespace polyloadertest;

namespace {

// A sheet of side x side quads, each as the triangles (a, b, e), (a, e, d)
// of its corners a, b (along x) and d, e (a row on).
Bytes Sheet(int side) {
    Bytes points, polygons = Id("FACE");
    auto add = [](Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); };
    const int n = side + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            for (float f : {float(i), float((i * 5 + j) % 7) * 0.25f, float(j)}) add(points, BF(f));
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const uint16_t a = uint16_t(j * n + i), b = uint16_t(a + 1), d = uint16_t(a + n), e = uint16_t(d + 1);
            add(polygons, Polygon2({a, b, e}));
            add(polygons, Polygon2({a, e, d}));
        }
    return Form("LWO2", Cat({Chunk("PNTS", points), Chunk("POLS", polygons)}));
}

// Every element of the object equals a default one given its position or
// its corners (and the normal computed): the tables, filled without
// defaults first, hold each element whole.
void ExpectWholeElements(const tObject& o) {
    int differing = 0;
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex expected;
        expected.position = o.vertices.items[i].position;
        expected.normal = o.vertices.items[i].normal;
        differing += std::memcmp(&expected, &o.vertices.items[i], sizeof expected) != 0;
    }
    for (int i = 0; i < o.faces.count; ++i) {
        const int* c = o.faces.items[i].vertexIndex;
        tFace expected;
        expected.MakeFace(c[0], c[1], c[2]);
        differing += std::memcmp(&expected, &o.faces.items[i], sizeof expected) != 0;
    }
    EXPECT_EQ(differing, 0) << o.name;
}

template <class T>
std::vector<T> Copy(const filterkit::List<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

// The read of the corners alone accepts and refuses what the whole read
// does, failing at the same chunk and offset, and keeps the same points,
// corners, counts, box and tags.
void ExpectReadsAgree(const Bytes& file, const char* what) {
    uint32_t keptId = 7, keptAt = 7, slimId = 9, slimAt = 9;
    const std::unique_ptr<LwoObject> kept = ReadLightWaveObject(file, &keptId, &keptAt, LwoPolygons::Kept);
    const std::unique_ptr<LwoObject> slim = ReadLightWaveObject(file, &slimId, &slimAt, LwoPolygons::CornersOnly);
    ASSERT_EQ(bool(kept), bool(slim)) << what;
    if (!kept) {
        EXPECT_EQ(slimId, keptId) << what;
        EXPECT_EQ(slimAt, keptAt) << what;
        return;
    }
    EXPECT_EQ(slim->tags, kept->tags) << what;
    ASSERT_EQ(slim->layers.size(), kept->layers.size()) << what;
    for (size_t i = 0; i < kept->layers.size(); ++i) {
        const LwoLayer &a = kept->layers[i], &b = slim->layers[i];
        EXPECT_EQ(b.name, a.name) << what;
        EXPECT_EQ(b.points.size(), a.points.size()) << what;
        EXPECT_EQ(std::memcmp(b.points.data(), a.points.data(), a.points.size() * sizeof(LwoPoint)), 0) << what;
        EXPECT_EQ(Copy(b.corners), Copy(a.corners)) << what;
        EXPECT_EQ(Copy(b.cornerCounts), Copy(a.cornerCounts)) << what;
        EXPECT_EQ(b.triangles, a.triangles) << what;
        EXPECT_EQ(std::memcmp(b.bbox, a.bbox, sizeof a.bbox), 0) << what;
        // The whole read's polygons lie one after the other in the corner
        // array, as the counts give them.
        ASSERT_EQ(a.cornerCounts.size(), a.polygons.size()) << what;
        size_t first = 0, misplaced = 0;
        for (size_t p = 0; p < a.polygons.size(); ++p) {
            misplaced += a.polygons[p].firstCorner != first || a.polygons[p].cornerCount != a.cornerCounts[p];
            first += a.cornerCounts[p];
        }
        EXPECT_EQ(misplaced, 0u) << what;
        EXPECT_EQ(first, a.corners.size()) << what;
    }
}

}  // namespace

// The import's tables: every vertex and face whole, small ones and ones on
// big blocks (a sheet of about 51,000 triangles), its corners as the file
// gives them.  The import keeps only the polygons' corners; the rest of
// what it reads is the same.
TEST(LwoConverter, EveryElementIsWrittenWhole) {
    const std::unique_ptr<LwoObject> two =
        ReadLightWaveObject(TwoLayerLwo2(), nullptr, nullptr, LwoPolygons::CornersOnly);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->layers[0].polygons.empty());
    ExpectWholeElements(*polyloader::BuildSceneObject(*two, "car"));
    ExpectReadsAgree(TwoLayerLwo2(), "two layers");
    ExpectReadsAgree(QuadPentagonLwob(), "LWOB");

    constexpr int kSide = 160;
    const Bytes sheet = Sheet(kSide);
    const std::unique_ptr<LwoObject> read = ReadLightWaveObject(sheet, nullptr, nullptr, LwoPolygons::CornersOnly);
    const std::unique_ptr<LwoObject> full = ReadLightWaveObject(sheet);
    ASSERT_TRUE(read && full);
    EXPECT_EQ(std::vector<uint32_t>(read->layers[0].corners.begin(), read->layers[0].corners.end()),
              std::vector<uint32_t>(full->layers[0].corners.begin(), full->layers[0].corners.end()));
    const std::unique_ptr<tObject> o = polyloader::BuildSceneObject(*read, "sheet");
    ASSERT_EQ(o->faces.count, 2 * kSide * kSide);
    ExpectWholeElements(*o);
    int wrongCorners = 0;
    for (int j = 0, f = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i, f += 2) {
            const int a = j * (kSide + 1) + i, b = a + 1, d = a + kSide + 1, e = d + 1;
            const int* first = o->faces.items[f].vertexIndex;
            const int* second = o->faces.items[f + 1].vertexIndex;
            wrongCorners += Tri{first[0], first[1], first[2]} != Tri{a, b, e};
            wrongCorners += Tri{second[0], second[1], second[2]} != Tri{a, e, d};
        }
    EXPECT_EQ(wrongCorners, 0);
    EXPECT_EQ(o->vertices.items[kSide + 2].position.z, -1.0f);
}

TEST(LwoLoader, ReadsTwoLayersOfLwo2) {
    const std::unique_ptr<LwoObject> o = ReadLightWaveObject(TwoLayerLwo2());
    ASSERT_TRUE(o);
    ASSERT_EQ(o->layers.size(), 2u);
    EXPECT_EQ(o->layers[0].name, "L1");
    EXPECT_EQ(o->layers[1].parent, 0);
    ASSERT_EQ(o->layers[0].points.size(), 9u);
    EXPECT_EQ(o->layers[0].points[6].position[0], 4.5f);
    ASSERT_EQ(o->layers[1].polygons.size(), 1u);
    const std::span<const uint32_t> quad = o->layers[1].Corners(o->layers[1].polygons[0]);
    EXPECT_EQ(std::vector<uint32_t>(quad.begin(), quad.end()),
              (std::vector<uint32_t>{0, 1, 2, 3}));  // FF 00 00 03 is point 3
    EXPECT_EQ(o->layers[0].polygons[1].surface, 0);
    EXPECT_EQ(o->tags, (std::vector<std::string>{"Default"}));
    // No BBOX: the box of the points.
    EXPECT_EQ(o->layers[0].bbox[3], 4.5f);
    EXPECT_EQ(o->layers[0].bbox[5], 2.0f);
    EXPECT_EQ(o->layers[0].polygons[0].normal[1], -1.0f);
}

// Several points and polygon chunks in one layer share its corner array;
// each chunk's indices count from its points chunk, and a tag beyond the
// list that a later pair replaces does not refuse the object.
TEST(LwoLoader, ChunksOfOneLayerShareItsCornerArray) {
    const Bytes file =
        Form("LWO2",
             Cat({Chunk("TAGS", Str("A")), Chunk("PNTS", QuadAndPentagonPoints(0)),
                  Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2, 3}), Polygon2({4, 5})})),
                  Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(7)})), Chunk("PNTS", QuadAndPentagonPoints(1)),
                  Chunk("POLS", Cat({Id("FACE"), Polygon2({8, 7, 6}), Polygon2({0, 1, 2, 3, 4}, true)})),
                  Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(0)})), Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(0)}))}));
    // The first PTAG's pair names polygon 0 of its chunk, the last two name
    // polygon 0 of the second POLS (layer polygon 2) and leave polygon 0 on tag 7.
    EXPECT_FALSE(ReadLightWaveObject(file));
    ExpectReadsAgree(file, "a tag beyond the list left in place");
    const Bytes mended =
        Form("LWO2", Cat({Chunk("TAGS", Str("A")), Chunk("PNTS", QuadAndPentagonPoints(0)),
                          Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2, 3}), Polygon2({4, 5})})),
                          Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(7)})),
                          Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(0)})), Chunk("PNTS", QuadAndPentagonPoints(1)),
                          Chunk("POLS", Cat({Id("FACE"), Polygon2({8, 7, 6}), Polygon2({0, 1, 2, 3, 4}, true)}))}));
    const std::unique_ptr<LwoObject> o = ReadLightWaveObject(mended);
    ASSERT_TRUE(o);
    const LwoLayer& layer = o->layers[0];
    ASSERT_EQ(layer.polygons.size(), 4u);
    EXPECT_EQ(layer.polygons[0].surface, 0);
    EXPECT_EQ(std::vector<uint32_t>(layer.corners.begin(), layer.corners.end()),
              (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 17, 16, 15, 9, 10, 11, 12, 13}));
    const std::span<const uint32_t> last = layer.Corners(layer.polygons[3]);
    EXPECT_EQ(std::vector<uint32_t>(last.begin(), last.end()), (std::vector<uint32_t>{9, 10, 11, 12, 13}));
    EXPECT_EQ(layer.triangles, 2 + 1 + 3);
    EXPECT_EQ(layer.polygons[2].normal[1], 1.0f);  // 8, 7, 6 of the second sheet: wound against the quads
    EXPECT_EQ(polyloader::CountLightWaveObject(*o).triangles, 6);
    ExpectReadsAgree(mended, "a tag beyond the list replaced");
}

TEST(LwoConverter, FansEveryPolygonAndChainsTheLayers) {
    const std::unique_ptr<LwoObject> two = ReadLightWaveObject(TwoLayerLwo2());
    ASSERT_TRUE(two);
    const std::unique_ptr<tObject> o = polyloader::BuildSceneObject(*two, "car");
    ASSERT_EQ(o->vertices.count, 13);
    EXPECT_EQ(o->vertices.items[10].position.x, 1.0f);
    EXPECT_EQ(o->vertices.items[10].position.y, 5.0f);
    EXPECT_EQ(Faces(*o),
              (std::vector<Tri>{{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}, {4, 7, 8}, {9, 10, 11}, {9, 11, 12}}));
    // The bounding box covers both layers' points, z turned.
    EXPECT_EQ(std::vector<float>({o->boxMin.x, o->boxMin.y, o->boxMin.z}), (std::vector<float>{0, 0, -2}));
    EXPECT_EQ(std::vector<float>({o->boxMax.x, o->boxMax.y, o->boxMax.z}), (std::vector<float>{4.5f, 5, 0}));

    const std::unique_ptr<LwoObject> old = ReadLightWaveObject(QuadPentagonLwob());
    ASSERT_TRUE(old);
    ASSERT_EQ(old->layers[0].polygons.size(), 3u);
    EXPECT_EQ(old->layers[0].polygons[1].surface, 0);  // -1: surface 1, detail polygons follow
    const std::unique_ptr<tObject> b = polyloader::BuildSceneObject(*old, "old");
    ASSERT_EQ(b->vertices.count, 9);
    EXPECT_EQ(b->vertices.items[7].position.z, -2.0f);
    EXPECT_EQ(b->vertices.items[7].position.y, 2.0f);
    EXPECT_EQ(Faces(*b), (std::vector<Tri>{{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}, {4, 7, 8}, {0, 1, 2}}));
}

TEST(LwoLoader, RefusesIndicesAndChunksOutsideTheirLists) {
    const Bytes pnts = Chunk("PNTS", QuadAndPentagonPoints(0));
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"point index beyond the points",
         Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 9})}))}))},
        {"wide index beyond the points",
         Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 300}, true)}))}))},
        {"tag pair for a missing polygon",
         Form("LWO2", Cat({Chunk("TAGS", Str("A")), pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2})})),
                           Chunk("PTAG", Cat({Id("SURF"), B16(1), B16(0)}))}))},
        {"tag pair naming a missing tag",
         Form("LWO2", Cat({Chunk("TAGS", Str("A")), pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2})})),
                           Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(1)}))}))},
        {"LWOB index beyond the points", Form("LWOB", Cat({pnts, Chunk("POLS", PolygonB({0, 1, 9}, 1))}))},
        {"LWOB surface beyond the names", Form("LWOB", Cat({pnts, Chunk("POLS", PolygonB({0, 1, 2}, 2))}))},
        {"another form type", Form("ILBM", pnts)},
        {"a chunk past the form",
         Cat({Id("FORM"), B32(20), Id("LWO2"), Id("PNTS"), B32(24), QuadAndPentagonPoints(0)})},
        {"a chunk header past the form", Cat({Id("FORM"), B32(8), Id("LWO2"), Chunk("PNTS", Points({{1, 2, 3}}))})},
        {"a polygon cut short", Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), B16(3), B16(0)}))}))},
    };
    for (const Case& c : cases) {
        uint32_t id = 0, at = 0;
        EXPECT_FALSE(ReadLightWaveObject(c.file, &id, &at)) << c.what;
        ExpectReadsAgree(c.file, c.what);
    }
    uint32_t id = 1, at = 0;
    EXPECT_FALSE(ReadLightWaveObject(Form("ILBM", pnts), &id, &at));
    EXPECT_EQ(at, 12u);
    // A PNTS chunk of one byte adds no point.
    const std::unique_ptr<LwoObject> one = ReadLightWaveObject(Form("LWO2", Chunk("PNTS", Bytes{7})));
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->layers[0].points.empty());
}

TEST(Polyloader, ImportsFromTheChosenPathAndShowsTheCounts) {
    qltest::TempFiles files;
    const std::string path = files.write("Two.Layers.LWO", TwoLayerLwo2());
    ASSERT_NE(std::filesystem::current_path(), std::filesystem::path(path).parent_path());
    qltest::FilterHost host("polyloader.qlf");
    EXPECT_EQ(host.filter().entry<tFilterProc>(ql_export::Export), nullptr);
    ASSERT_EQ(host.importFile(path), 1u);
    EXPECT_EQ(host.prompts().texts(), (std::vector<std::string>{"13 vertices, 3 polygons"}));
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& o = host.scene().objects.objects[0];
    EXPECT_STREQ(o.name, "Two.Layers");
    EXPECT_EQ(o.faces.count, 7);

    // Another extension: nothing, no message.
    EXPECT_EQ(host.importFile(files.write("two.lw", TwoLayerLwo2())), 0u);
    // A file that does not load: the plain box with the failing chunk
    // ("POLS") and the position after the corner that names no point.
    const Bytes cut = Form("LWO2", Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2})})));
    EXPECT_EQ(host.importFile(files.write("bad.lwo", cut)), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.prompts().texts()[1], "Couldn't load bad.lwo\n\nfailID: 1347374163\nfailpos: 28\n");
    EXPECT_EQ(host.scene().objects.count, 1);
    // A missing file: variant D's box.
    EXPECT_EQ(host.importFile(files.path("none.lwo")), 0u);
    EXPECT_EQ(host.prompts().texts()[2],
              "Error importing/exporting file: can not open the specified file.\n"
              "Possible caused by: invalid file attributes or share violation.");
}

// An object of points and no polygon of three corners is no object: the
// file is refused in one box that says why, and nothing is added.
TEST(Polyloader, AnObjectWithoutFacesIsRefusedWithItsReason) {
    qltest::TempFiles files;
    qltest::FilterHost host("polyloader.qlf");
    const Bytes points = Form("LWO2", Chunk("PNTS", Points({{1, 2, 3}, {4, 5, 6}})));
    EXPECT_EQ(host.importFile(files.write("dots.lwo", points)), 0u);
    EXPECT_EQ(host.prompts().texts(),
              (std::vector<std::string>{"Couldn't load dots.lwo\n\nit holds no face (2 vertices, 0 polygons)\n"}));
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST(Polyloader, DamagedObjectsAreRefusedCleanly) {
    qltest::FilterModule filter("polyloader.qlf");
    for (const Bytes& file : {TwoLayerLwo2(), QuadPentagonLwob()}) {
        const qltest::SweepResult r = qltest::SweepImport(filter, file, {.fileName = "obj.lwo", .mutations = 800});
        EXPECT_TRUE(r.Clean()) << r.Report();
        EXPECT_GE(r.refused, file.size());
    }
}

// Where a damaged polygon or tag chunk fails: a read that does not fit
// fails where it starts, a corner or tag pair naming nothing after it.
TEST(LwoLoader, DamagedPolygonAndTagChunksFailWhereTheReadFailed) {
    const Bytes pnts = Chunk("PNTS", QuadAndPentagonPoints(0));
    const uint32_t pols = 12 + uint32_t(pnts.size()) + 8 + 4;  // the first polygon of a POLS after pnts
    const Bytes tagged = Cat({Chunk("TAGS", Str("A")), pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2})}))});
    const uint32_t ptag = 12 + uint32_t(tagged.size()) + 8 + 4;  // the first pair of a PTAG after them
    struct Case {
        const char* what;
        Bytes file;
        uint32_t failId;
        uint32_t failPosition;
    } cases[] = {
        {"count word cut", Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), Bytes{0}}))})), LwoId("POLS"), pols},
        {"corner cut", Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), B16(3), B16(0), B16(1), Bytes{0}}))})),
         LwoId("POLS"), pols + 6},
        {"wide corner cut", Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), B16(3), B16(0), Bytes{0xFF, 0}}))})),
         LwoId("POLS"), pols + 4},
        {"corner beyond the points", Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 9})}))})),
         LwoId("POLS"), pols + 8},
        {"wide corner beyond the points",
         Form("LWO2", Cat({pnts, Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 300}, true)}))})), LwoId("POLS"),
         pols + 10},
        {"pair for a missing polygon", Form("LWO2", Cat({tagged, Chunk("PTAG", Cat({Id("SURF"), B16(1), B16(0)}))})),
         LwoId("PTAG"), ptag + 4},
        {"tag cut", Form("LWO2", Cat({tagged, Chunk("PTAG", Cat({Id("SURF"), B16(0), Bytes{0}}))})), LwoId("PTAG"),
         ptag + 2},
        {"wide polygon index cut", Form("LWO2", Cat({tagged, Chunk("PTAG", Cat({Id("PART"), Bytes{0xFF, 0, 0}}))})),
         LwoId("PTAG"), ptag},
    };
    for (const Case& c : cases) {
        uint32_t id = 0, at = 0;
        EXPECT_FALSE(ReadLightWaveObject(c.file, &id, &at)) << c.what;
        EXPECT_EQ(id, c.failId) << c.what;
        EXPECT_EQ(at, c.failPosition) << c.what;
        ExpectReadsAgree(c.file, c.what);
    }
    // A tag beyond the list fails after the form.
    const Bytes late = Form("LWO2", Cat({tagged, Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(1)}))}));
    uint32_t id = 1, at = 0;
    EXPECT_FALSE(ReadLightWaveObject(late, &id, &at));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(at, late.size());
    ExpectReadsAgree(late, "a tag beyond the list");
}

// A sheet big enough that the loader's lists and the scene tables lie on
// big blocks: every quad, its tag and its two faces arrive.
TEST(LwoConverter, BuildsASheetOfALargeObject) {
    constexpr uint32_t side = 600, n = side + 1;
    Bytes points, polygons = Id("FACE"), tags = Id("SURF");
    auto u16 = [](Bytes& b, uint32_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    };
    auto index = [&](Bytes& b, uint32_t v) {  // the 4-byte form from 0xFF00 on
        if (v >= 0xFF00) u16(b, 0xFF00 | v >> 16);
        u16(b, v & 0xFFFF);
    };
    points.reserve(size_t(n) * n * 12);
    polygons.reserve(size_t(side) * side * 18 + 4);
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i)
            for (float f : {float(i), float(j), float((i + j) % 5)}) {
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                u16(points, bits >> 16);
                u16(points, bits);
            }
    for (uint32_t j = 0; j < side; ++j)
        for (uint32_t i = 0; i < side; ++i) {
            const uint32_t a = j * n + i;
            u16(polygons, 4);
            for (uint32_t v : {a, a + 1, a + n + 1, a + n}) index(polygons, v);
        }
    for (uint32_t p = 0; p < side * side; p += 7) {
        index(tags, p);
        u16(tags, p % 2);
    }
    const Bytes file = Form("LWO2", Cat({Chunk("TAGS", Cat({Str("A"), Str("B")})), Chunk("PNTS", points),
                                         Chunk("POLS", polygons), Chunk("PTAG", tags)}));
    const std::unique_ptr<LwoObject> o = ReadLightWaveObject(file);
    ASSERT_TRUE(o);
    const LwoLayer& layer = o->layers[0];
    ASSERT_EQ(layer.points.size(), size_t(n) * n);
    ASSERT_EQ(layer.polygons.size(), size_t(side) * side);
    EXPECT_EQ(layer.triangles, long(side) * side * 2);
    EXPECT_EQ(layer.bbox[3], float(side));
    EXPECT_EQ(layer.bbox[5], 4.0f);
    const LwoPolygon& last = layer.polygons.back();
    EXPECT_EQ(last.cornerCount, 4u);
    EXPECT_EQ(layer.Corners(last)[2], n * n - 1);
    size_t wrongTags = 0;
    for (uint32_t p = 0; p < side * side; ++p) wrongTags += layer.polygons[p].surface != (p % 7 ? -1 : int32_t(p % 2));
    EXPECT_EQ(wrongTags, 0u);
    ExpectReadsAgree(file, "a large sheet");

    const std::unique_ptr<tObject> scene = polyloader::BuildSceneObject(*o, "sheet");
    ASSERT_EQ(scene->vertices.count, int(n * n));
    ASSERT_EQ(scene->faces.count, int(side * side * 2));
    const tFace& face = scene->faces.items[scene->faces.count - 1];
    EXPECT_EQ((Tri{face.vertexIndex[0], face.vertexIndex[1], face.vertexIndex[2]}),
              (Tri{int(n * n - n - 2), int(n * n - 1), int(n * n - 2)}));
    EXPECT_EQ(face.extra, 0xFFFFFFFFu);
    EXPECT_EQ(scene->vertices.items[n * n - 1].position.x, float(side));
}
