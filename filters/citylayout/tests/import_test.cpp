// citylayout.qlf as the program loads it, with hand-made city files.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "citylayout/city_psd.h"
#include "citylayout_fixture.h"
#include "dravel/math.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

using namespace citylayouttest;

namespace {
TEST(CityLayoutFilter, ImportsOneObjectWithTriangulatedPolygons) {
    qltest::FilterHost host("citylayout.qlf");
    qltest::TempFiles files;
    const int materialsBefore = host.scene().engine.materials.count();
    ASSERT_EQ(host.importFile(files.write("downtown.psd", City())), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 1);
    const tObject& o = set.objects[0];
    EXPECT_STREQ(o.name, "downtown.psd");
    ASSERT_EQ(o.vertices.count, 6);
    EXPECT_FLOAT_EQ(o.vertices.items[2].position.x, 2.0f);
    EXPECT_FLOAT_EQ(o.vertices.items[2].position.y, 0.5f);
    EXPECT_FLOAT_EQ(o.vertices.items[2].position.z, 1.0f);
    EXPECT_EQ(o.faces.count, 3);  // two for the quad, one for the triangle
    for (int f = 0; f < o.faces.count; ++f) EXPECT_EQ(o.faces.items[f].materialIndex, 0);
    // Normals from the faces: the flat block faces up (PolygonsFaceUpForEitherCornerOrder).
    EXPECT_NEAR(o.vertices.items[0].normal.y, 1.0f, 1e-5f);
    ASSERT_EQ(host.scene().engine.materials.count(), materialsBefore + 2);
    EXPECT_STREQ(host.scene().engine.materials.GetMaterialName(materialsBefore + 1), "kerb.bmp");
}

// The flat block faces up, seen from the Top view, whichever way round its
// polygons run: every face's outward normal and, computed from them, every
// vertex normal.
TEST(CityLayoutFilter, PolygonsFaceUpForEitherCornerOrder) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as listed");
        qltest::FilterHost host("citylayout.qlf");
        qltest::TempFiles files;
        ASSERT_EQ(host.importFile(files.write("block.psd", City(reversed))), 1u);
        ASSERT_EQ(host.scene().objects.count, 1);
        const tObject& o = host.scene().objects.objects[0];
        ASSERT_EQ(o.faces.count, 3);
        for (int f = 0; f < o.faces.count; ++f) {
            const int* k = o.faces.items[f].vertexIndex;
            const tPOINT n = GetNormal(o.vertices.items[k[0]].position, o.vertices.items[k[1]].position,
                                       o.vertices.items[k[2]].position);
            EXPECT_NEAR(n.y, 1.0f, 1e-5f) << "face " << f;
        }
        for (int i = 0; i < o.vertices.count; ++i) EXPECT_NEAR(o.vertices.items[i].normal.y, 1.0f, 1e-5f) << i;
    }
}

TEST(CityLayoutFilter, ReaderRefusesCornersPastTheVertexList) {
    Bytes b = City();
    // The quad's first corner (after header, vertices, K block, names and
    // the polygon header) names vertex 6 of 6.
    const size_t corner = 12 + 6 * 12 + 12 + 4 + 9 + 9 + 8 + 8;
    b[corner] = 6;
    const citypsd::ReadResult r = citypsd::ReadCityFile(b);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    b[corner] = 0;
    EXPECT_TRUE(citypsd::ReadCityFile(b).ok);
}

TEST(CityLayoutFilter, DamagedFilesAreRefusedWithOneMessage) {
    qltest::FilterModule filter("citylayout.qlf");
    // The city is one object of its vertex list, its faces cut from its
    // polygons: a list of no polygons (a polygon count of 0 or 1) adds
    // nothing and says so, and faces that could not be cut are counted in
    // the one message.
    const qltest::SweepResult r = qltest::SweepImport(filter, City(), {.fileName = "city.psd"});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GT(r.refused, City().size() - 1);
}

// A city whose polygons give no face (here no polygon at all: P = 1) adds
// no object of no faces and no material; its one message says why.
TEST(CityLayoutFilter, CityWithoutFacesAddsNothingAndSaysWhy) {
    Bytes b = Cat({qltest::U8s({'S', 'D', 'L', '0'}), U32(0), U32(3)});
    for (int i = 0; i < 3; ++i) b = Cat({b, F32(float(i)), F32(0), F32(float(i * i))});
    b = Cat({b, U32(0), U32(2), Name("road.bmp"), U32(1), U32(0), U32(0)});
    qltest::FilterHost host("citylayout.qlf");
    qltest::TempFiles files;
    const int materialsBefore = host.scene().engine.materials.count();
    EXPECT_EQ(host.importFile(files.write("empty.psd", b)), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_EQ(host.scene().engine.materials.count(), materialsBefore);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: can not read the specified file.\nPossible caused by: the city has no "
              "faces; nothing was added.");
}

// One coordinate that is not a number leaves the quad's two faces uncut:
// the city keeps the triangle's face, and the message counts the two.
TEST(CityLayoutFilter, FacesThatCouldNotBeCutAreCountedInTheMessage) {
    Bytes b = City();
    const Bytes nan = F32(std::numeric_limits<float>::quiet_NaN());
    std::copy(nan.begin(), nan.end(), b.begin() + 12);  // vertex 0's x
    qltest::FilterHost host("citylayout.qlf");
    qltest::TempFiles files;
    ASSERT_EQ(host.importFile(files.write("nan.psd", b)), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_EQ(host.scene().objects.objects[0].faces.count, 1);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Damaged parts of the file were left out\nPossible caused by: 2 faces of "
              "1 polygon could not be cut into triangles and were left out (1 polygon has a corner whose position is "
              "not a number).");
}

// A polygon of the format has at most 1024 corners: one of 1024 is cut into
// its 1022 faces; a longer one is left out, its faces counted in the one
// message, and the city keeps its other polygons.
TEST(CityLayoutFilter, PolygonsOfMoreThan1024CornersAreLeftOutAndCounted) {
    const struct Case {
        int corners;
        int faces;
        const char* message;
    } cases[] = {
        {1024, 1 + 1022, nullptr},
        {1025, 1,
         "Error importing/exporting file: Damaged parts of the file were left out\nPossible caused by: 1023 faces of "
         "1 polygon could not be cut into triangles and were left out (1 polygon has more than 1024 corners)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        // A triangle, then a circle clockwise seen from above (x right, z down).
        const int n = c.corners;
        Bytes b = Cat({qltest::U8s({'S', 'D', 'L', '0'}), U32(0), U32(uint32_t(3 + n))});
        for (const float xz : {0.0f, 1.0f}) b = Cat({b, F32(-500), F32(0), F32(-500 + 250 * xz)});
        b = Cat({b, F32(-250), F32(0), F32(-500)});
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            b = Cat({b, F32(float(1000 * std::cos(a))), F32(0), F32(float(1000 * std::sin(a)))});
        }
        b = Cat({b, U32(2), U32(11), U32(12), U32(2), Name("road.bmp"), U32(3), U32(0)});
        b = Cat({b, Polygon({0, 2, 1}, 0), U32(uint32_t(n)), U32(0)});
        for (int i = 0; i < n; ++i) b = Cat({b, U16(uint16_t(3 + i)), U16(0)});
        b = Cat({b, U32(0)});
        qltest::FilterHost host("citylayout.qlf");
        qltest::TempFiles files;
        ASSERT_EQ(host.importFile(files.write("big.psd", b)), 1u);
        ASSERT_EQ(host.scene().objects.count, 1);
        EXPECT_EQ(host.scene().objects.objects[0].faces.count, c.faces);
        if (c.message) {
            ASSERT_EQ(host.prompts().messages().size(), 1u);
            EXPECT_EQ(host.prompts().messages()[0].text, c.message);
        } else {
            EXPECT_TRUE(host.prompts().messages().empty());
        }
    }
}

TEST(CityLayoutFilter, MissingFileAndExportMessages) {
    qltest::FilterHost host("citylayout.qlf");
    qltest::TempFiles files;
    EXPECT_EQ(host.importFile(files.path("none.psd")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: can not open the specified file.\nPossible caused by: invalid file "
              "attributes or share violation.");
    EXPECT_EQ(host.scene().objects.count, 0);
    // Export writes an empty file, replacing what was there.
    const std::string path = files.write("out.psd", City());
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_TRUE(files.read("out.psd").empty());
    EXPECT_EQ(files.names(), std::vector<std::string>{"out.psd"});
    EXPECT_EQ(host.prompts().messages().size(), 1u);
}

}  // namespace
