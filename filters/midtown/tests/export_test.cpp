// Export through the built filter: the modes over the standard names, the
// missing-objects question, materials and textures, exact bytes, and the
// scene read back.
#include <QCheckBox>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "dravel_ui/plugin_dialog.h"
#include "midtown/export_dialog.h"
#include "midtown/geo_reader.h"
#include "midtown_fixture.h"

using namespace geotest;

namespace {

// Drives the built filter's export with scripted answers and judges it by the file it leaves, the
// boxes it shows and, in two tests, the scene the import builds from that file. A test fills the
// host's scene, queues its answers for the dialog and the question, and only then exports, because
// the prompts are answered while the export runs. Most tests go through the fixture's Export,
// which reads car.geo back into a GeoFile; the byte test compares the text itself. Scene, prompts
// and folder belong to the fixture, so a test that exports several times must clear or allow for
// what the earlier runs left.
struct GeoExport : ::testing::Test {
    qltest::FilterHost host{"midtown.qlf"};
    Files files;
    // Initialised from files, so it has to stay declared after it.
    std::string path = files.path("car.geo");

    // Adds a quad of four vertices and two faces. The first face takes materialA and the second
    // materialB, both indexes into the engine's material records.
    void Add(const char* name, int materialA = 0, int materialB = 0) {
        tObject quad = MakeQuad(name, materialA, materialB);
        host.scene().objects.AddObject(&quad);
    }
    // Exports with the check boxes set as `checks` (id, on); true when a
    // file was written and read back into `file`.
    bool Export(std::vector<std::pair<int, bool>> checks, geo::GeoFile& file,
                std::function<void(CPluginDialog&)> more = {}) {
        // The lambda runs later, inside exportFile, so it holds copies of checks and more. The
        // boxes are set before more runs, which lets more look at controls as the boxes leave
        // them.
        host.prompts().answerDialog(PressExport([checks, more](CPluginDialog& d) {
            for (auto [id, on] : checks) Check(d, id, on);
            if (more) more(d);
        }));
        // A written file and a refusal both answer 0, so the return value cannot tell them apart.
        // What lies at the path afterwards has to.
        EXPECT_EQ(host.exportFile(path), 0u);
        if (!std::filesystem::exists(path)) return false;
        const Bytes bytes = files.read("car.geo");
        const geo::ReadResult r = geo::ReadGeoFile(bytes);
        // The check does not stop the test, and file is filled even when reading failed. Callers
        // therefore wrap Export in ASSERT_TRUE before they look at the groups.
        EXPECT_TRUE(r.ok) << r.what << " " << r.error;
        file = r.file;
        return r.ok;
    }
    // Gives the text of the first missing-objects question since the messages were last cleared,
    // or an empty string when none was asked. After a second export it would still return the
    // first one's text.
    std::string Question() {
        for (const auto& m : host.prompts().messages())
            if (m.caption == "Exporting...") return m.text;
        return {};
    }
};

// Keeps the file's order, so comparing the result checks the order of the groups as well as their
// names.
std::vector<std::string> GroupNames(const geo::GeoFile& f) {
    std::vector<std::string> names;
    for (const auto& g : f.groups) names.push_back(g.name);
    return names;
}

// The name must match exactly, case included. The pointer leads into f and lasts only until f is
// filled again; nullptr means that no group has the name.
const geo::GeoGroup* FindGroup(const geo::GeoFile& f, const std::string& name) {
    for (const auto& g : f.groups)
        if (g.name == name) return &g;
    return nullptr;
}

// The sixteen groups that a rebuild appends after the objects in car, cop and track mode, in file
// order. Traffic and trailer mode have lists of their own in ModesChooseTheirEntries.
const std::vector<std::string> kCarHierarchy = {
    "H",      "WHL_H",    "M",         "WHL_M",     "L",        "WHL_L",     "VL",        "TLIGHT",
    "RLIGHT", "HLIGHT_H", "HLIGHT0_H", "HLIGHT1_H", "HLIGHT_M", "HLIGHT0_M", "HLIGHT1_M", "HLIGHT_L"};

}  // namespace

TEST_F(GeoExport, CarModeWritesPickedObjectsAndRebuiltHierarchy) {
    Add("BODY_H");
    Add("roof");  // no part of a car
    // Lower case and the bracketed tail must not matter: this object comes out as WHL0_H and is
    // not reported missing.
    Add("whl0_h[front left]");
    geo::GeoFile f;
    host.prompts().answer(IDYES);
    ASSERT_TRUE(Export({}, f));
    const std::string q = Question();
    // WHL0_H is in the scene, so the list steps from BODY_VL straight to WHL1_H.
    const std::string start =
        "These objects are missing or named incorrectly:\n\tBODY_M\n\tBODY_L\n\tBODY_VL\n\tWHL1_H";
    EXPECT_EQ(q.rfind(start, 0), 0u) << q;
    // The line breaks inside these strings matter. Without the closing one, "\n\tBODY" would be
    // found in the BODY_M line and "\n\tH" in any hierarchy name. H itself is not missing, since
    // the rebuild makes it.
    for (const char* absent :
         {"\n\tH\n", "\n\tWHL0_H", "\n\tWHL4_H", "\n\tTLLIGHT2", "\n\tBODY\n", "\n\tROOF", "\n\tDASH"})
        EXPECT_EQ(q.find(absent), std::string::npos) << absent;
    EXPECT_NE(q.find("\n\tTLLIGHT1\n"), std::string::npos);
    // Fifteen characters are the line break and the fourteen of "Export anyway?", so nothing may
    // follow the question.
    EXPECT_EQ(q.substr(q.size() - 15), "\nExport anyway?");
    // The advice to turn on the rebuild belongs to exports that have it off; here it is on by
    // default.
    EXPECT_EQ(q.find("Rebuild Hierarchi"), std::string::npos);

    std::vector<std::string> expected = {"BODY_H", "WHL0_H"};
    expected.insert(expected.end(), kCarHierarchy.begin(), kCarHierarchy.end());
    EXPECT_EQ(GroupNames(f), expected);
    // Two picked objects and sixteen hierarchy groups; empty hierarchy groups count too.
    EXPECT_EQ(f.header.groups, 18);  // the groups written
    // Two quads of four vertices. Hierarchy groups list facets again and add no geometry of their
    // own.
    EXPECT_EQ(f.header.vertices, 8);
    EXPECT_EQ(FindGroup(f, "BODY_H")->facets, (std::vector<int32_t>{0, 1}));
    // H collects the facets of both _H parts, 0 and 1 from the body and 2 and 3 from the wheel,
    // while WHL_H takes the wheel's alone.
    EXPECT_EQ(FindGroup(f, "H")->facets, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(FindGroup(f, "WHL_H")->facets, (std::vector<int32_t>{2, 3}));
    // No light object is in the scene, yet its hierarchy group is written, with no facets.
    EXPECT_TRUE(FindGroup(f, "TLIGHT")->facets.empty());
    ASSERT_EQ(f.facets.size(), 4u);
    // Corners are written in the order 1, 0, 2 and numbered from one in the file, so this corner
    // stands there as 6 and the reader gives 5.
    EXPECT_EQ(f.facets[2].vertex[0], 4 + 1);  // second object's corner 1, after the first's four vertices
    for (const auto& facet : f.facets) EXPECT_EQ(facet.flags, 0x3Fu);
}

// Its import passes over an empty group, so an object without faces is not
// written: the question names its part as missing.
TEST_F(GeoExport, AnObjectWithoutFacesIsNotPickedAndIsNamedAsMissing) {
    Add("BODY_H");
    const tObject empty = qltest::MakeFaceless("BODY_M");
    host.scene().objects.AddObject(&empty);
    geo::GeoFile f;
    host.prompts().answer(IDYES);
    ASSERT_TRUE(Export({}, f));
    // With BODY_H present, BODY_M heads the list although an object of that name is in the scene.
    EXPECT_EQ(Question().rfind("These objects are missing or named incorrectly:\n\tBODY_M\n", 0), 0u) << Question();
    EXPECT_EQ(FindGroup(f, "BODY_M"), nullptr);
    EXPECT_EQ(f.header.vertices, 4);
    // The rebuilt M group is still there and merely empty, unlike BODY_M, which has no group at
    // all.
    EXPECT_EQ(FindGroup(f, "M")->facets, (std::vector<int32_t>{}));
}

TEST_F(GeoExport, WithoutRebuildTheHierarchyNamesArePickedAndNoLeavesTheOldFile) {
    Add("H");
    Add("BODY_H");
    const Bytes old = AsBytes("old contents");
    files.write("car.geo", old);
    host.prompts().answer(IDNO);
    // Queued by hand instead of through Export, which would find the old file at the path and try
    // to read it as a GEO file.
    host.prompts().answerDialog(PressExport([](CPluginDialog& d) { Check(d, midtown::IDC_REBUILD, false); }));
    EXPECT_EQ(host.exportFile(path), 0u);
    geo::GeoFile f;
    const std::string q = Question();
    // With the rebuild off, hierarchy names are looked up among the scene's objects like other
    // parts: WHL_H is reported missing, and H is not because the scene has it.
    EXPECT_NE(q.find("\n\tWHL_H\n"), std::string::npos) << q;
    EXPECT_EQ(q.find("\n\tH\n"), std::string::npos);
    EXPECT_NE(q.find("\nYou should checkmark \"Rebuild Hierarchi\" and try again. \nExport anyway?"),
              std::string::npos);
    // Answering no must leave the file byte for byte as it was, so it may not be opened for
    // writing before the question is answered.
    EXPECT_EQ(files.read("car.geo"), old);

    host.prompts().answer(IDYES);
    // A file already lies at the path, so its presence proves nothing here; that it reads as GEO
    // and holds the two groups shows it was replaced.
    ASSERT_TRUE(Export({{midtown::IDC_REBUILD, false}}, f));
    EXPECT_EQ(GroupNames(f), (std::vector<std::string>{"H", "BODY_H"}));
    EXPECT_EQ(f.header.groups, 2);
}

TEST_F(GeoExport, ModesChooseTheirEntries) {
    // One scene serves every case, so a difference between the files comes from the check boxes
    // alone.
    for (const char* name : {"DASH", "ROOF", "BODY_H", "TRAILER_H", "WHL_H", "BLUELIGHT", "SLIGHT_LEFTFRONT"})
        Add(name);
    // Objects follow the mode's entry order, not the scene's: the trailer without rebuild writes
    // WHL_H before TRAILER_H, which was added first. Dashboard wins when traffic is checked as
    // well. Track writes BODY_H twice, once as the car's part and once in the run of standard
    // names, which leaves out TRAILER_H; its seven groups and the sixteen of the hierarchy make
    // 23.
    struct Case {
        const char* mode;
        std::vector<std::pair<int, bool>> checks;
        std::vector<std::string> objects;    // object groups, in entry order
        std::vector<std::string> hierarchy;  // the groups after them
    } cases[] = {
        {"dashboard", {{midtown::IDC_DASHBOARD, true}}, {"DASH", "ROOF"}, {}},
        {"dashboard, traffic", {{midtown::IDC_DASHBOARD, true}, {midtown::IDC_TRAFFIC, true}}, {"DASH", "ROOF"}, {}},
        {"car", {}, {"BODY_H"}, kCarHierarchy},
        {"cop", {{midtown::IDC_COP, true}}, {"BODY_H", "BLUELIGHT"}, kCarHierarchy},
        {"traffic",
         {{midtown::IDC_TRAFFIC, true}},
         {"BODY_H", "SLIGHT_LEFTFRONT"},
         {"H", "WHL_H", "M", "WHL_M", "L", "WHL_L", "VL", "TLIGHT", "RLIGHT", "SLIGHT0", "SLIGHT1", "HLIGHT_H",
          "HLIGHT0_H", "HLIGHT1_H", "HLIGHT_M", "HLIGHT0_M", "HLIGHT1_M", "HLIGHT_L"}},
        {"trailer",
         {{midtown::IDC_TRAILER, true}},
         {"TRAILER_H"},
         {"H", "TWHL_H", "M", "TWHL_M", "L", "TWHL_L", "VL", "TLIGHT", "RLIGHT", "HLIGHT_H", "HLIGHT0_H", "HLIGHT1_H",
          "HLIGHT_M", "HLIGHT0_M", "HLIGHT1_M", "HLIGHT_L"}},
        {"trailer without rebuild",
         {{midtown::IDC_TRAILER, true}, {midtown::IDC_REBUILD, false}},
         {"WHL_H", "TRAILER_H"},
         {}},
        // Track: one more entry for every object of a standard name, in object order.
        {"track",
         {{midtown::IDC_TRACK, true}},
         {"BODY_H", "DASH", "ROOF", "BODY_H", "WHL_H", "BLUELIGHT", "SLIGHT_LEFTFRONT"},
         kCarHierarchy},
    };
    for (const Case& c : cases) {
        // Drops the messages and answers of the case before. Whether a mode asks about missing
        // objects depends on its entries, so a yes is queued for each and may stay unused.
        host.prompts().backend().clear();
        host.prompts().allowUnusedAnswers();
        host.prompts().answer(IDYES);
        geo::GeoFile f;
        ASSERT_TRUE(Export(c.checks, f)) << c.mode;
        std::vector<std::string> expected = c.objects;
        expected.insert(expected.end(), c.hierarchy.begin(), c.hierarchy.end());
        EXPECT_EQ(GroupNames(f), expected) << c.mode;
        EXPECT_EQ(f.header.groups, int(expected.size())) << c.mode;
        // A test of the beginning only, so that "dashboard, traffic" counts as a dashboard too.
        const bool dashboard = std::string(c.mode).rfind("dashboard", 0) == 0;
        for (const auto& facet : f.facets) {
            // Dashboard facets lose the shade flag and carry a userprops line instead; the other
            // modes do the reverse. ExactBytesOfASmallScene shows the line as shade=false.
            EXPECT_EQ((facet.flags & geo::FACET_SHADE) != 0, !dashboard) << c.mode;
            EXPECT_EQ(facet.userprops, dashboard) << c.mode;
        }
        if (std::string(c.mode) == "traffic") {
            // The rebuilt SLIGHT0 must point at the very facets of the left front light.
            EXPECT_EQ(FindGroup(f, "SLIGHT0")->facets, FindGroup(f, "SLIGHT_LEFTFRONT")->facets);
        }
    }
}

TEST_F(GeoExport, MaterialsByColourTexturesBySource) {
    CDirect3D& engine = host.scene().engine;
    // The four records are chosen to cross: the first two share a colour but not a source, the
    // first and last share a source but not a colour, and Glass has no texture.
    AddMaterial(engine, "Paint", 0.5f, 0.25f, 1.0f, 1.0f, "C:\\art\\taxi.tga");
    AddMaterial(engine, "Paint again", 0.5f, 0.25f, 1.0f, 1.0f, "taxi.tga");
    AddMaterial(engine, "Glass", 0.1f, 0.2f, 0.3f);
    AddMaterial(engine, "Same texture", 0.9f, 0.9f, 0.9f, 1.0f, "C:\\art\\taxi.tga");
    Add("DASH", 0, 1);
    Add("ROOF", 2, 3);
    host.prompts().allowUnusedAnswers();
    host.prompts().answer(IDYES).answer(IDYES);
    geo::GeoFile f;
    ASSERT_TRUE(Export({{midtown::IDC_DASHBOARD, true}}, f));
    // Four records hold three colours, so three materials are written. They are numbered in the
    // file and do not take the scene's names.
    ASSERT_EQ(f.materials.size(), 3u);
    EXPECT_EQ(f.materials[0].name, "Diffuse_Material0");
    EXPECT_EQ(f.materials[2].name, "Diffuse_Material2");
    EXPECT_EQ(f.facets[1].material, "Diffuse_Material0");  // same colour
    // Sources are compared as whole strings: the full path is used by two records and written
    // once, while the bare taxi.tga is a second texture.
    ASSERT_EQ(f.textures.size(), 2u);
    EXPECT_EQ(f.textures[0].name, "TAXI");
    EXPECT_EQ(f.textures[0].source, "C:\\art\\taxi.tga");
    EXPECT_EQ(f.textures[1].source, "taxi.tga");
    // Facets 2 and 3 are the faces of ROOF, with Glass and "Same texture".
    EXPECT_EQ(f.facets[2].texture, "");  // no texture line
    EXPECT_EQ(f.facets[3].texture, "TAXI");

    // Forced folder, matte texture and extension.
    host.prompts().answer(IDYES);
    ASSERT_TRUE(
        Export({{midtown::IDC_DASHBOARD, true}, {midtown::IDC_FORCE_PATH, true}, {midtown::IDC_FORCE_MATTE, true}}, f));
    // Again two, but not the same two: under the forced folder both taxi sources become one path,
    // and the matte texture for the untextured Glass face is the second.
    ASSERT_EQ(f.textures.size(), 2u);
    EXPECT_EQ(f.textures[0].source, std::string(midtown::GEO_DEFAULT_TEXTURE_FOLDER) + "taxi.tga");
    EXPECT_EQ(f.facets[2].texture, "COLOR");
    EXPECT_EQ(f.textures[1].source, std::string(midtown::GEO_DEFAULT_TEXTURE_FOLDER) + "color.bmp");
    host.prompts().answer(IDYES);
    ASSERT_TRUE(Export({{midtown::IDC_DASHBOARD, true}, {midtown::IDC_FORCE_EXTENSION, true}}, f,
                       [](CPluginDialog& d) { EXPECT_EQ(TextOf(d, midtown::IDC_EXTENSION), "TIF"); }));
    // With the extension forced, both sources come out as taxi.TIF without a folder and so merge
    // into one texture.
    ASSERT_EQ(f.textures.size(), 1u);
    EXPECT_EQ(f.textures[0].source, "taxi.TIF");
}

// The import finds a facet's texture by the first entry of its name (ignoring
// case, names cut after 255 characters): each distinct source gets a name of
// its own, so every face comes back with its own texture file.
TEST_F(GeoExport, SourcesOfOneStemGetNamesOfTheirOwn) {
    // Two characters of folder, 249 of stem and four of extension make 255. The stems of both
    // sources are equal, so any mark that tells the names apart must also fit within the limit.
    const std::string longStem(249, 'x');  // a source of 255 characters, as much as the import keeps
    // In the second case the stem wheel_2 is in the scene from the start, so a name made for a
    // further wheel must not fall on it. WHEEL.png differs from the others only in case, which the
    // import ignores.
    const struct {
        const char* what;
        std::vector<std::string> sources;  // of the faces of DASH (2) and ROOF (2), one each
        std::vector<std::string> files;    // the textures the import gives them, paths dropped
    } cases[] = {
        {"two folders", {"a\\wheel.bmp", "b\\wheel.tga"}, {"wheel.bmp", "wheel.tga"}},
        {"three sources and a taken suffix",
         {"wheel_2.bmp", "a\\wheel.bmp", "b\\wheel.tga", "c\\WHEEL.png"},
         {"wheel_2.bmp", "wheel.bmp", "wheel.tga", "WHEEL.png"}},
        {"long names", {"a\\" + longStem + ".bmp", "b\\" + longStem + ".tga"}, {longStem + ".bmp", longStem + ".tga"}},
    };
    for (const auto& c : cases) {
        // Objects and materials both start empty, because Add below names materials by indexes
        // counted from 0.
        host.scene().objects.DeleteSet();
        CDirect3D& engine = host.scene().engine;
        engine.materials.DeleteAll();
        for (size_t i = 0; i < c.sources.size(); ++i)
            AddMaterial(engine, ("Paint " + std::to_string(i)).c_str(), 0.5f, 0.5f, 0.5f, 1.0f, c.sources[i].c_str());
        // Clamps the indexes to the sources there are. Two sources give the faces 0, 1, 1, 1 and
        // four give 0, 1, 2, 3, so each source is used by at least one face.
        const int last = int(c.sources.size()) - 1;
        Add("DASH", 0, std::min(1, last));
        Add("ROOF", std::min(2, last), last);
        host.prompts().allowUnusedAnswers();
        host.prompts().answer(IDYES);
        geo::GeoFile f;
        ASSERT_TRUE(Export({{midtown::IDC_DASHBOARD, true}}, f)) << c.what;
        ASSERT_EQ(f.textures.size(), c.sources.size()) << c.what;
        for (const geo::GeoTexture& t : f.textures) {
            EXPECT_LE(t.name.size(), 255u) << c.what;
            // The name stands bare in the texture line of a facet and before the brace of its
            // block, so a blank, quote or brace in it would break the reading.
            EXPECT_EQ(t.name.find_first_of(" \t\r\n\"{}"), std::string::npos) << c.what << ": " << t.name;
        }

        // A scene of its own, so that what is compared came from the file and not from the
        // exported scene.
        qltest::FilterScene back;
        host.prompts().answerDialog(PressImport());
        ASSERT_EQ(host.filter().Import(path, back.objects, back.engine), kImported) << c.what;
        ASSERT_EQ(back.objects.count, 2) << c.what;
        std::vector<std::string> files;
        for (int o = 0; o < 2; ++o)
            for (int i = 0; i < 2; ++i) {
                const tFace& face = back.objects.objects[o].faces.items[i];
                const int texture = back.engine.materials.records[size_t(face.materialIndex)].textureIndex[TS_PRIMARY];
                const char* name = back.engine.materials.textures.GetName(texture);
                // A face that lost its texture gives an empty entry, which then fails the
                // comparison.
                files.push_back(name ? name : "");
            }
        // Only neighbours are merged: wheel.bmp, wheel.tga, wheel.tga, wheel.tga becomes the two
        // expected names, while a face that took an earlier texture again would stay in the list
        // and fail.
        files.erase(std::unique(files.begin(), files.end()), files.end());
        EXPECT_EQ(files, c.files) << c.what;
    }
}

TEST_F(GeoExport, DialogStartsAsTheGameExpects) {
    // The checks run inside the open dialog, before export is pressed, since its controls can be
    // read only there.
    host.prompts().answerDialog(PressExport([](CPluginDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Export GEO settings");
        EXPECT_TRUE(d.ControlAs<QCheckBox>(midtown::IDC_REBUILD)->isChecked());
        EXPECT_FALSE(d.ControlAs<QCheckBox>(midtown::IDC_DASHBOARD)->isChecked());
        EXPECT_EQ(TextOf(d, midtown::IDC_MATTE), "color.bmp");
        EXPECT_EQ(TextOf(d, midtown::IDC_PATH), midtown::GEO_DEFAULT_TEXTURE_FOLDER);
        auto* edit = d.Control(midtown::IDC_MATTE);
        EXPECT_FALSE(edit->isEnabled());
        // The edit field follows its box both ways, and the box is left off as it was found.
        Check(d, midtown::IDC_FORCE_MATTE, true);
        EXPECT_TRUE(edit->isEnabled());
        Check(d, midtown::IDC_FORCE_MATTE, false);
        EXPECT_FALSE(edit->isEnabled());
    }));
    host.prompts().answer(IDNO);
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GeoExport, ExactBytesOfASmallScene) {
    AddMaterial(host.scene().engine, "Paint", 0.5f, 0.25f, 1.0f, 1.0f, "taxi.bmp");
    tObject dash("DASH", 3, 1);
    // The three positions differ in every coordinate, so the expected text shows that x and z
    // change sign and y does not: (1, 2, 3) is written as -1, 2, -3.
    dash.vertices.items[0].MakeVertex(tPOINT{1, 2, 3}, tPOINT{0, 1, 0});
    dash.vertices.items[1].MakeVertex(tPOINT{-4, 5, -6.5f}, tPOINT{0, 0, 1});
    dash.vertices.items[2].MakeVertex(tPOINT{0.5f, 0, 1}, tPOINT{1, 0, 0});
    tFace& face = dash.faces.items[0];
    face.MakeFace(0, 1, 2);
    face.u[0] = 0.25f, face.u[1] = 0.5f, face.u[2] = 1;
    // The file holds 1 - v in the corner order 1, 0, 2, so 0, 0.75, 1 is written as 0.25, 1, 0.
    // The u values are only reordered, to 0.5, 0.25, 1.
    face.v[0] = 0, face.v[1] = 0.75f, face.v[2] = 1;
    face.renderFlags = 2;
    face.SetFlag(0x10);
    host.scene().objects.AddObject(&dash);
    host.prompts().allowUnusedAnswers();
    host.prompts().answer(IDYES);
    geo::GeoFile f;
    ASSERT_TRUE(Export({{midtown::IDC_DASHBOARD, true}}, f));
    // The first line repeats the path the export was given, so the text has to be built at run
    // time. The corner line "2 1 3" is the order 1, 0, 2 counted from one. Normals follow the same
    // order, and turning a zero x or z gives a negative zero, which prints as -0.000000.
    const std::string expected =
        "## Geo3 " + path +
        "\n## Vertices        3\n## Elements        1\n## Groups          1\n"
        "## Materials       1\n## Textures        1\n\n\n\n"
        "\nmaterial Diffuse_Material0 {\n\tdiffuse          0.500000          0.250000          1.000000\n}\n\n"
        "\ntexture TAXI {\n\tsource \"taxi.bmp\"\n\tcolor swrap twrap \n}\n\n"
        "\nvx     -1.000000     2.000000     -3.000000\nvx     4.000000     5.000000     6.500000\n"
        "vx     -0.500000     0.000000     -1.000000\n"
        "\nfacet {\n\tres      3\n\tpriority 50\n\tmap      1 1\n\ttile    1.000000 1.000000\n"
        "\tmaterial Diffuse_Material0\n\ttexture  TAXI\n\tflags { solid zread zwrite }\n"
        "\tuserprops \"shade=false\"\n\tvx 2 1 3\n\tsmap\n\t\t0.500000 0.250000 1.000000\n"
        "\ttmap\n\t\t0.250000 1.000000 0.000000\n\tnormals {\n\t\t-0.000000 0.000000 -1.000000\n"
        "\t\t-0.000000 1.000000 -0.000000\n\t\t-1.000000 0.000000 -0.000000\n\t}\n}\n\n"
        "\ngroup DASH {\n\tpatch\n\t   1\n\n}\n"
        "\n## EOF\n";
    // Compared as raw bytes with the lines ended by CR LF, so a change of line ends fails as well.
    EXPECT_EQ(AsText(files.read("car.geo")), Crlf(expected));
}

TEST_F(GeoExport, ReadsBackTheSameScene) {
    CDirect3D& engine = host.scene().engine;
    AddMaterial(engine, "Paint", 0.5f, 0.25f, 1.0f, 1.0f, "taxi.bmp");
    AddMaterial(engine, "Rubber", 0.1f, 0.1f, 0.1f);
    tObject body = qltest::MakeGrid("BODY_H", 4, 0);
    host.scene().objects.AddObject(&body);
    // The materials are given in reverse, so a reading that ignored the material of each face
    // would show.
    Add("WHL0_H", 1, 0);
    host.prompts().allowUnusedAnswers();
    host.prompts().answer(IDYES);
    host.prompts().answerDialog(PressExport());
    host.exportFile(path);

    qltest::FilterScene back;
    host.prompts().answerDialog(PressImport());
    ASSERT_EQ(host.filter().Import(path, back.objects, back.engine), kImported);
    const tObjectSet& a = host.scene().objects;
    const tObjectSet& b = back.objects;
    // The file also holds the rebuilt hierarchy groups; the import leaves them out by default, so
    // two objects return.
    ASSERT_EQ(b.count, 2);
    for (int o = 0; o < 2; ++o) {
        const tObject& x = a.objects[o];
        const tObject& y = b.objects[o];
        EXPECT_STREQ(y.name, x.name);
        ASSERT_EQ(y.faces.count, x.faces.count);
        for (int i = 0; i < x.faces.count; ++i)
            for (int c = 0; c < 3; ++c) {
                const tFace& fx = x.faces.items[i];
                const tFace& fy = y.faces.items[i];
                // Compared corner by corner through the vertex indexes, so the import may number
                // its vertices differently. The order of corners must still match, which holds
                // because export and import swap the first two alike.
                const tPOINT& px = x.vertices.items[fx.vertexIndex[c]].position;
                const tPOINT& py = y.vertices.items[fy.vertexIndex[c]].position;
                EXPECT_EQ(py.x, px.x);
                EXPECT_EQ(py.y, px.y);
                EXPECT_EQ(py.z, px.z);
                EXPECT_EQ(fy.u[c], fx.u[c]);
                // Taking 1 - v on the way out and again on the way in can round, so v gets a
                // tolerance. Position and u must return exactly.
                EXPECT_FLOAT_EQ(fy.v[c], fx.v[c]);
                const tMaterialRecord& mx = engine.materials.records[size_t(fx.materialIndex)];
                const tMaterialRecord& my = back.engine.materials.records[size_t(fy.materialIndex)];
                EXPECT_EQ(my.material.ambient.r, mx.material.ambient.r);
                EXPECT_EQ(my.material.ambient.b, mx.material.ambient.b);
                const int tx = mx.textureIndex[TS_PRIMARY], ty = my.textureIndex[TS_PRIMARY];
                EXPECT_EQ(ty < 0, tx < 0);
                // An index of -1 means no texture, so names are looked up only where both sides
                // have one.
                if (tx >= 0 && ty >= 0) {
                    EXPECT_STREQ(back.engine.materials.textures.GetName(ty), engine.materials.textures.GetName(tx));
                }
            }
    }
}

TEST_F(GeoExport, RefusedExportsShowOneBoxAndWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(tObjectSet&)> scene;
        std::string path;
        const char* text;
        unsigned style;
    } cases[] = {
        {"beyond the format's counts",
         [](tObjectSet& s) {
             // 317 times 317 is 100489, just over the maximum of 100.000 vertices that the import
             // names in its own refusal.
             tObject big = qltest::MakeGrid("BODY_H", 316);  // 317 x 317 vertices
             s.AddObject(&big);
         },
         path, "Can not write the file\nPossible caused by: the scene's standard objects hold 100489 vertices",
         MB_ICONEXCLAMATION},
        {"a corner without vertex",
         [](tObjectSet& s) {
             tObject quad = MakeQuad("BODY_H");
             // A quad has the vertices 0 to 3, so 9 points outside the object.
             quad.faces.items[1].vertexIndex[2] = 9;
             s.AddObject(&quad);
         },
         path, "uses a vertex it does not have", MB_ICONEXCLAMATION},
        {"no object named as a part",
         [](tObjectSet& s) {
             tObject quad = MakeQuad("Roof rack");
             s.AddObject(&quad);
         },
         path, "Can not write the file\nPossible caused by: there is nothing to export", MB_ICONEXCLAMATION},
        {"a position that is not a number",
         [](tObjectSet& s) {
             tObject quad = MakeQuad("BODY_H");
             quad.vertices.items[2].position.y = std::numeric_limits<float>::quiet_NaN();
             s.AddObject(&quad);
         },
         path, "BODY_H", MB_ICONEXCLAMATION},
        {"a folder that is not there",
         [](tObjectSet& s) {
             // The object itself is fine, so the refusal comes from opening the file, with another
             // text and icon than the refusals over content.
             tObject quad = MakeQuad("BODY_H");
             s.AddObject(&quad);
         },
         files.path("none/car.geo"),
         "Error importing/exporting file: Error rewriting file\nPossible caused by: Invalid Attributes or file already "
         "open",
         MB_ICONQUESTION},
    };
    for (const Case& c : cases) {
        host.scene().objects.DeleteSet();
        host.prompts().backend().clear();
        c.scene(host.scene().objects);
        // The rebuild is off and a yes is queued, so a missing-objects question cannot be what
        // stops the export.
        host.prompts().answerDialog(PressExport([](CPluginDialog& d) { Check(d, midtown::IDC_REBUILD, false); }));
        host.prompts().answer(IDYES);
        EXPECT_EQ(host.exportFile(c.path), 0u);
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.name;
        std::vector<std::string> boxes;
        // Counts only the filter's own boxes; the question about missing objects has the caption
        // "Exporting...".
        for (const auto& m : host.prompts().messages())
            if (m.caption == "Filter message:") boxes.push_back(m.text);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_NE(boxes[0].find(c.text), std::string::npos) << boxes[0];
        // Looks at the last message of all, so the refusal must also be the final thing shown.
        EXPECT_EQ(host.prompts().messages().back().style, c.style) << c.name;
    }
}
