// The GEO reader and writer on their own: header rules, blocks, the checks
// of counts and numbers, line ends and the C locale.
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "midtown/geo_reader.h"
#include "midtown/geo_writer.h"
#include "midtown_fixture.h"

using namespace geotest;
using geo::ReadGeoFile;

namespace {

geo::ReadResult Read(const std::string& text) {
    const Bytes bytes = AsBytes(text);
    return ReadGeoFile(bytes);
}

}  // namespace

// Pins what SmallGeo holds: 4 vertices, 2 facets, one material, one texture and the groups BODY_H
// and H. Later tests alter parts of this text, so their cases are best read against these values.
TEST(GeoReader, ReadsTheBlocksOfASmallModel) {
    const geo::ReadResult r = Read(SmallGeo());
    // ASSERT is used where a table is indexed next: a failure ends the test before an element that
    // is not there is read.
    ASSERT_TRUE(r.ok) << r.what << " / " << r.error;
    const geo::GeoFile& f = r.file;
    EXPECT_EQ(f.header.vertices, 4);
    EXPECT_EQ(f.header.groups, 2);
    ASSERT_EQ(f.materials.size(), 1u);
    EXPECT_EQ(f.materials[0].name, "paint");
    EXPECT_EQ(f.materials[0].g, 0.25f);
    ASSERT_EQ(f.textures.size(), 1u);
    EXPECT_EQ(f.textures[0].source, "C:\\cars\\taxi.bmp");
    EXPECT_EQ(f.textures[0].flags, geo::TEXTURE_COLOR | geo::TEXTURE_SWRAP | geo::TEXTURE_TWRAP);
    ASSERT_EQ(f.vertices.size(), 4u);
    EXPECT_EQ(f.vertices[3].z, 12.0f);
    ASSERT_EQ(f.facets.size(), 2u);
    EXPECT_EQ(f.facets[0].texture, "TAXI");
    EXPECT_EQ(f.facets[0].flags, 0x3Fu);
    EXPECT_EQ(f.facets[0].t[2], 0.625f);
    EXPECT_EQ(f.facets[1].texture, "");  // no texture line
    EXPECT_EQ(f.facets[1].flags, geo::FACET_SOLID | geo::FACET_SHADE);
    EXPECT_EQ(f.facets[1].vertex[2], 3);  // 1-based in the file
    EXPECT_EQ(f.facets[1].normal[0], 1.0f);
    ASSERT_EQ(f.groups.size(), 2u);
    EXPECT_EQ(f.groups[0].name, "BODY_H");
    EXPECT_EQ(f.groups[0].facets, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(f.groups[1].facets, (std::vector<int32_t>{0, 1}));
}

// Reads the same text with both kinds of line end. The second facet trades its shade flag for a
// userprops line, and the texture source gains blanks, so the quoted string has to be taken as one
// piece and not split into tokens.
TEST(GeoReader, TakesCrlfAndUserpropsAndQuotedSourcesWithBlanks) {
    std::string text =
        Replaced(SmallGeo(), "\tflags { solid shade }\n", "\tflags { solid }\n\tuserprops \"shade=false\"\n");
    text = Replaced(text, "\"C:\\cars\\taxi.bmp\"", "\"C:\\my cars\\taxi cab.bmp\"");
    const geo::ReadResult lf = Read(text), crlf = Read(Crlf(text));
    ASSERT_TRUE(lf.ok) << lf.error;
    ASSERT_TRUE(crlf.ok) << crlf.error;
    EXPECT_EQ(crlf.file.textures[0].source, "C:\\my cars\\taxi cab.bmp");
    EXPECT_TRUE(crlf.file.facets[1].userprops);
    EXPECT_FALSE(crlf.file.facets[0].userprops);
    // Writing both results compares everything the writer puts out in one step; a carriage return
    // left in a name or source would show up here.
    EXPECT_EQ(geo::WriteGeoText(lf.file, "x.geo"), geo::WriteGeoText(crlf.file, "x.geo"));
}

// Blocks are blank-separated tokens wherever the lines break: two texture
// blocks on one line each keep their own quoted source.
TEST(GeoReader, TextureBlocksOnOneLineKeepTheirOwnSources) {
    std::string text = Replaced(SmallGeo(), "## Textures 1", "## Textures 2");
    text = Replaced(text, "texture TAXI {\n\tsource \"C:\\cars\\taxi.bmp\"\n\tcolor swrap twrap\n}\n",
                    "texture TAXI { source \"taxi cab.bmp\" color } texture CAB { source \"cab.bmp\" twrap }\n");
    const geo::ReadResult r = Read(Crlf(text));
    ASSERT_TRUE(r.ok) << r.what << " / " << r.error;
    ASSERT_EQ(r.file.textures.size(), 2u);
    EXPECT_EQ(r.file.textures[0].name, "TAXI");
    EXPECT_EQ(r.file.textures[0].source, "taxi cab.bmp");
    // color stands in the first block alone and twrap in the second alone, so exact flag values
    // show that neither block takes words from its neighbour.
    EXPECT_EQ(r.file.textures[0].flags, geo::TEXTURE_COLOR);
    EXPECT_EQ(r.file.textures[1].name, "CAB");
    EXPECT_EQ(r.file.textures[1].source, "cab.bmp");
    EXPECT_EQ(r.file.textures[1].flags, geo::TEXTURE_TWRAP);
}

TEST(GeoReader, RefusesDamagedHeadersAndStopsWithNothingReadWithOneMessage) {
    const std::string good = SmallGeo();
    // `what` must match in full, while `why` need only occur in the error, and an empty `why` is
    // found in any text. With 4 vertices the numbers 1 to 4 are valid, so "vx 1 3 5" and "vx 1 3
    // 0" lie just outside at either end. Lowering the header to 3 vertices makes the fourth vx
    // line one too many.
    struct Case {
        std::string text, what, why;
    } cases[] = {
        // No header: every count 0.
        {"vx 1 2 3\n", "Invalid amount of vertices", "Missing \"## Vertices\""},
        {Replaced(good, "## Vertices 4", "## Vertices 100000"), "Invalid amount of vertices", ""},
        {Replaced(good, "## Elements 2", "## Elements 0"), "Invalid amount of faces", ""},
        {Replaced(good, "## Groups 2", "## Groups -1"), "Invalid amount of objects", ""},
        // Counts beyond what the bytes can hold never size a table.
        {Replaced(good, "## Elements 2", "## Elements 99999"), "Invalid amount of faces", ""},
        {Replaced(good, "## Textures 1", "## Textures x"), "Invalid amount of textures", ""},
        {Replaced(good, "## Materials 1", "## Materials -2"), "Invalid amount of materials", ""},
        // A block that fails ends the reading; with no group read whole there is nothing to keep.
        {Replaced(good, "diffuse", "ambient"), "Invalid \"material\" chunk found:", "Missing \"diffuse\" keywords"},
        {Replaced(good, "source", "file"), "Invalid \"texture\" chunk found:", "Missing \"source\" keywords"},
        {Replaced(good, "patch", "patches"), "Invalid \"group\" chunk found:", "Missing \"patch\" keywords"},
        {Replaced(good, "normals {\n\t\t1", "vectors {\n\t\t1"), "Invalid \"facet\" chunk found:", "normals"},
        {Replaced(good, "vx 1 3 4", "vx 1 3 5"), "Invalid \"facet\" chunk found:", "Vertex number 5"},
        {Replaced(good, "vx 1 3 4", "vx 1 3 0"), "Invalid \"facet\" chunk found:", "Vertex number 0"},
        {Replaced(good, "vx 4 5 6", "vx 4 5,5 6"), "Invalid \"vx\" chunk found:", "\"5,5\""},
        {Replaced(good, "res 3", "res 3.5"), "Invalid \"facet\" chunk found:", "\"3.5\""},
        {Replaced(good, "## Vertices 4", "## Vertices 3"), "Invalid \"vx\" chunk found:", "more of them"},
        {good.substr(0, good.find("   1\n   2")), "Invalid \"group\" chunk found:", "The file ends inside"},
    };
    for (const Case& c : cases) {
        const geo::ReadResult r = Read(c.text);
        // ok is false because no group was read whole; the next test covers stops after which
        // something can be kept.
        EXPECT_FALSE(r.ok) << c.what << " " << c.why;
        EXPECT_EQ(r.what, c.what) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    }
}

// A block that fails, or the end of the file before every announced vertex,
// element or group, ends the reading: what was read before is kept, each
// element whole, and the stop says why and what was left out.
TEST(GeoReader, ReadingStoppedEarlyKeepsTheGroupsReadWhole) {
    const std::string good = SmallGeo();
    // The end line decides how a short group count is judged: with it, fewer groups than announced
    // are accepted, as a later test shows; without it the file is incomplete. The case announcing
    // 3 groups needs the second outcome.
    const std::string noEnd = Replaced(good, "\n## EOF\n", "");
    // Groups read before the second facet, which has no normals: X names it.
    const std::string groupsFirst =
        Replaced(Replaced(Replaced(good, "## Groups 2", "## Groups 4"), "normals {\n\t\t1", "vectors {\n\t\t1"),
                 "facet {\n\tres 3\n\tpriority 50\n\tmap 1 1\n\ttile 1.0 1.0\n\tmaterial Default",
                 "group X {\n\tpatch\n\t   1   2\n}\ngroup Y {\n\tpatch\n\t   1\n}\n"
                 "facet {\n\tres 3\n\tpriority 50\n\tmap 1 1\n\ttile 1.0 1.0\n\tmaterial Default");
    // `groups`, `notes` and `facets` state what is left after the stop. In the last case the
    // second facet fails: X lists facets 1 and 2 and is dropped, Y lists facet 1 and stays, and
    // the other 2 of the 4 announced groups are not reached. The case with 5 vertices has no
    // notes, since both of its groups are whole.
    struct Case {
        std::string text, what, why;
        std::vector<std::string> groups;
        std::vector<std::string> notes;
        size_t facets;
    } cases[] = {
        {Replaced(good, "   1   2", "   1   3"),
         "Invalid \"group\" chunk found:",
         "Facet number 3",
         {"BODY_H"},
         {"1 of the 2 groups the header announces were not read"},
         2},
        {Replaced(good, "   1   2", "   1   two"),
         "Invalid \"group\" chunk found:",
         "\"two\"",
         {"BODY_H"},
         {"1 of the 2 groups the header announces were not read"},
         2},
        {good.substr(0, good.find("   1   2")),
         "Invalid \"group\" chunk found:",
         "The file ends inside",
         {"BODY_H"},
         {"1 of the 2 groups the header announces were not read"},
         2},
        {good.substr(0, good.find("group H")),
         "The file is incomplete",
         "Only 1 of the 2 groups",
         {"BODY_H"},
         {"1 of the 2 groups the header announces were not read"},
         2},
        {Replaced(noEnd, "## Groups 2", "## Groups 3"),
         "The file is incomplete",
         "Only 2 of the 3 groups",
         {"BODY_H", "H"},
         {"1 of the 3 groups the header announces were not read"},
         2},
        {Replaced(good, "## Vertices 4", "## Vertices 5"),
         "The file is incomplete",
         "Only 4 of the 5 vertices",
         {"BODY_H", "H"},
         {},
         2},
        {groupsFirst,
         "Invalid \"facet\" chunk found:",
         "normals",
         {"Y"},
         {"2 of the 4 groups the header announces were not read", "the group \"X\", whose facets were not all read"},
         1},
    };
    for (const Case& c : cases) {
        const geo::ReadResult r = Read(c.text);
        // ok tells that something was kept, kind whether the reading got through: a stopped
        // reading with at least one whole group has ok true and kind stopped.
        ASSERT_TRUE(r.ok) << c.what << " " << c.why << ": " << r.what << " " << r.error;
        EXPECT_EQ(r.kind, geo::ReadEnd::stopped) << c.why;
        EXPECT_EQ(r.what, c.what) << c.why;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        std::vector<std::string> names;
        for (const geo::GeoGroup& g : r.file.groups) names.push_back(g.name);
        EXPECT_EQ(names, c.groups) << c.why;
        EXPECT_EQ(r.notes, c.notes) << c.why;
        EXPECT_EQ(r.file.facets.size(), c.facets) << c.why;
        // What was kept is whole: written, it reads back alike.
        const std::string text = geo::WriteGeoText(r.file, "x.geo");
        const geo::ReadResult back = Read(text);
        ASSERT_TRUE(back.ok) << back.what << " " << back.error;
        // The written header announces just what was kept, so the second reading finds no gap to
        // stop at. Both writes get the same name because it goes into the first line.
        EXPECT_EQ(back.kind, geo::ReadEnd::whole);
        EXPECT_EQ(geo::WriteGeoText(back.file, "x.geo"), text);
    }
}

// The tables are sized from the header: materials and textures it announces
// beyond those the file holds stay unused, and the file reads as a whole.
TEST(GeoReader, HeaderAnnouncingMoreMaterialsOrTexturesReadsWhole) {
    const std::string good = SmallGeo();
    // These two counts may exceed what the file holds, whereas 99999 elements are refused in the
    // header test. The tables end with the blocks found, one each, and not with blank entries up
    // to the announced number.
    for (const std::string& text :
         {Replaced(good, "## Textures 1", "## Textures 2"), Replaced(good, "## Materials 1", "## Materials 99999"),
          Replaced(Replaced(good, "## Materials 1", "## Materials 3000"), "## Textures 1", "## Textures 3000")}) {
        const geo::ReadResult r = Read(text);
        ASSERT_TRUE(r.ok) << r.what << " " << r.error;
        EXPECT_EQ(r.kind, geo::ReadEnd::whole);
        EXPECT_EQ(r.file.materials.size(), 1u);
        EXPECT_EQ(r.file.textures.size(), 1u);
        EXPECT_EQ(r.file.groups.size(), 2u);
    }
    // Without the end line every group is there.
    EXPECT_EQ(Read(Replaced(good, "\n## EOF\n", "")).kind, geo::ReadEnd::whole);
}

TEST(GeoReader, EndLineAllowsTheTwoLightGroupsCarExportsAnnounceButNeverWrite) {
    // Older car exports count 18 hierarchy groups and write the 16 of a car.
    const geo::ReadResult r = Read(Replaced(SmallGeo(), "## Groups 2", "## Groups 4"));
    // The header announces 4 groups and the text has 2, but the end line follows them, so the
    // reading is good and no blank groups fill the gap.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.groups.size(), 2u);
    // An empty group is read as one and does not end the reading.
    const std::string empty = Replaced(SmallGeo(), "group BODY_H {\n\tpatch\n\t   1\n   2\n}\n",
                                       "group TLIGHT {\n\tpatch\n\t\n}\ngroup BODY_H {\n\tpatch\n\t   1\n   2\n}\n");
    const geo::ReadResult e = Read(Replaced(empty, "## Groups 2", "## Groups 3"));
    ASSERT_TRUE(e.ok) << e.error;
    ASSERT_EQ(e.file.groups.size(), 3u);
    // The empty group keeps its place, so BODY_H moves to index 1. Leaving out groups without
    // facets is the scene import's task, not the reader's.
    EXPECT_TRUE(e.file.groups[0].facets.empty());
    EXPECT_EQ(e.file.groups[1].name, "BODY_H");
}

TEST(GeoWriter, WritesTheGameLayoutWithCrlf) {
    geo::GeoFile f;
    f.materials.push_back({"Diffuse_Material0", 0.5f, 0.25f, 1.0f});
    // The texture's flags are 0, yet the expected text has "color swrap twrap". The scene export
    // also leaves this field at 0 and so depends on that line.
    f.textures.push_back({"TAXI", "taxi.bmp", 0});
    f.vertices = {{1.5f, 2, -3}, {4, 5, 6}, {7, 8, 9.25f}};
    geo::GeoFacet facet;
    facet.material = "Diffuse_Material0";
    facet.texture = "TAXI";
    facet.flags = geo::FACET_SOLID | geo::FACET_CULL | geo::FACET_ZREAD | geo::FACET_ZWRITE;
    facet.userprops = true;
    // Written from 1 up, these become "vx 2 1 3"; three different numbers would reveal a swapped
    // corner.
    facet.vertex[0] = 1, facet.vertex[1] = 0, facet.vertex[2] = 2;
    facet.s[1] = 0.5f;
    facet.t[2] = 1;
    // Indexes 1, 4 and 7 are the y values of the three corners, so each normals row reads 0 1 0.
    // The lone s and t values above sit at different corners, which tells smap from tmap.
    facet.normal[1] = facet.normal[4] = facet.normal[7] = 1;
    f.facets.push_back(facet);
    geo::GeoGroup group{"DASH", {}};
    // Twelve numbers show the line breaks of a patch list: the first stands alone, ten fill the
    // next line and the last begins a third. All of them are facet 0, written as 1.
    for (int i = 0; i < 12; ++i) group.facets.push_back(0);
    f.groups.push_back(group);
    const std::string expected =
        "## Geo3 C:\\out\\dash.geo\n"
        "## Vertices        3\n## Elements        1\n## Groups          1\n## Materials       1\n"
        "## Textures        1\n\n\n\n"
        "\nmaterial Diffuse_Material0 {\n\tdiffuse          0.500000          0.250000          1.000000\n}\n\n"
        "\ntexture TAXI {\n\tsource \"taxi.bmp\"\n\tcolor swrap twrap \n}\n\n"
        "\nvx     1.500000     2.000000     -3.000000\nvx     4.000000     5.000000     6.000000\n"
        "vx     7.000000     8.000000     9.250000\n"
        "\nfacet {\n\tres      3\n\tpriority 50\n\tmap      1 1\n\ttile    1.000000 1.000000\n"
        "\tmaterial Diffuse_Material0\n\ttexture  TAXI\n\tflags { solid cull zread zwrite }\n"
        "\tuserprops \"shade=false\"\n\tvx 2 1 3\n\tsmap\n\t\t0.000000 0.500000 0.000000\n"
        "\ttmap\n\t\t0.000000 0.000000 1.000000\n\tnormals {\n\t\t0.000000 1.000000 0.000000\n"
        "\t\t0.000000 1.000000 0.000000\n\t\t0.000000 1.000000 0.000000\n\t}\n}\n\n"
        "\ngroup DASH {\n\tpatch\n\t   1\n   1   1   1   1   1   1   1   1   1   1\n   1\n}\n"
        "\n## EOF\n";
    // The name is cut at its line break: "rest" must not reach the file, where it would form a
    // line of its own below the first.
    EXPECT_EQ(geo::WriteGeoText(f, "C:\\out\\dash.geo\nrest"), Crlf(expected));
}

TEST(GeoWriter, WritesDotDecimalsUnderAGermanLocale) {
    // The machine may have the German locale; else it is built from the
    // system's locale sources into a temporary folder.
    const char* name = "de_DE.UTF-8";
    std::string folder;
    // setlocale returns null when the locale is not installed and leaves the current one in force,
    // so building one can be tried next.
    if (!std::setlocale(LC_ALL, name)) {
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE") || !std::filesystem::exists("/usr/bin/localedef"))
            GTEST_SKIP() << "no German locale and no locale sources to build one";
        Files files;
        folder = files.path("locales");
        std::filesystem::create_directories(folder);
        const std::string command = "/usr/bin/localedef -i de_DE -f UTF-8 " + folder + "/" + name + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef could not build " << name;
        // LOCPATH tells the C library where to look for locales. It is set for this one setlocale
        // call and removed before the result is tested, so it does not stay behind when the test
        // is skipped.
        setenv("LOCPATH", folder.c_str(), 1);
        const bool set = std::setlocale(LC_ALL, name) != nullptr;
        unsetenv("LOCPATH");
        if (!set) GTEST_SKIP() << "the built locale could not be set";
    }
    // Guards the test itself: with a point as the decimal sign in force, the checks below would
    // pass without proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    geo::GeoFile f = Read(SmallGeo()).file;
    const std::string text = geo::WriteGeoText(f, "x.geo");
    const geo::ReadResult back = Read(text);
    // The locale belongs to the whole process, so it is put back before the checks, one of which
    // can end the test early. The reading back stays above this line so that it runs under the
    // comma locale too.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("vx     1.000000     2.000000     3.000000\r\n"), std::string::npos);
    EXPECT_NE(text.find("diffuse          0.500000          0.250000"), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);
    ASSERT_TRUE(back.ok) << back.error;
    // A conversion that follows the locale, such as strtof, would stop at the point and give 0
    // instead of 0.625.
    EXPECT_EQ(back.file.facets[0].t[2], 0.625f);
}
