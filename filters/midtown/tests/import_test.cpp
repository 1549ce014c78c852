// Import through the built filter: the dialog, its counters and options,
// the objects, materials and faces it adds, and damaged files.
#include <QWidget>

#include "dravel_ui/plugin_dialog.h"
#include "midtown/export_dialog.h"
#include "midtown/import_dialog.h"
#include "midtown_fixture.h"
#include "platform/module.h"
#include "support/filter_sweep.h"
#include "support/temp_folders.h"

using namespace geotest;

namespace {

// Feeds small GEO texts to the built filter's import and checks what it adds to the scene, the
// boxes it shows and the value it answers. Most tests start from SmallGeo, change a piece of it
// with Replaced and pass it to the fixture's Import, which queues the dialog, writes car.geo and
// runs the host's import. An answer of kImported means something was added, even if a box reported
// a loss, while 0 covers refusal and cancel alike, so messages and counts tell those apart. The
// host's scene lasts for the whole test, and objects and materials add up over its imports unless
// they are cleared.
struct GeoImport : ::testing::Test {
    qltest::FilterHost host{"midtown.qlf"};
    Files files;

    // The callback before sees the dialog as it opens and can set its boxes; after sees it with
    // the counters filled. The dialog answer is queued first because the import asks for it while
    // it runs.
    DWORD Import(const std::string& text, std::function<void(CPluginDialog&)> before = {},
                 std::function<void(CPluginDialog&)> after = {}) {
        host.prompts().answerDialog(PressImport(std::move(before), std::move(after)));
        return host.importFile(files.write("car.geo", AsBytes(text)));
    }
    tObjectSet& objects() { return host.scene().objects; }
    tMaterials& materials() { return host.scene().engine.materials; }
};

}  // namespace

// Uses a Filter of its own in an inner block, so the test decides when the filter goes and can ask
// about the module afterwards.
TEST(GeoFilter, UnloadsAfterItsDialogsRan) {
    const std::string path = qltest::builtProgramFolder() + "Filters/midtown.qlf";
    {
        // Declared first and so destroyed last: the scene and prompts that worked with the filter
        // are gone before it is released.
        Filter filter;
        Files files;
        qltest::ScriptedPrompts prompts;
        qltest::FilterScene scene;
        prompts.answerDialog(PressImport());
        EXPECT_EQ(filter.Import(files.write("car.geo", AsBytes(SmallGeo())), scene.objects, scene.engine), kImported);
        // Exports the scene the import has just filled, so both dialogs have run by the time the
        // module must unload.
        prompts.answerDialog(PressExport());
        prompts.answer(IDYES);
        EXPECT_EQ(filter.Export(files.path("out.geo"), scene.objects, scene.engine), 0u);
        EXPECT_EQ(prompts.backend().dialogs(),
                  (std::vector<std::string>{midtown::GEO_IMPORT_DIALOG, midtown::GEO_EXPORT_DIALOG}));
        EXPECT_TRUE(platform::isModuleLoaded(path));
    }
    EXPECT_FALSE(platform::isModuleLoaded(path));
}

TEST_F(GeoImport, CountersReachTheHeaderCounts) {
    std::vector<std::string> seen;
    auto after = [&](CPluginDialog& d) {
        // Joins each counter with the label beside it: "4" and "of 4" give "4 of 4". Before the
        // file is read that label is a bare "of".
        for (int k = 0; k < 5; ++k)
            seen.push_back(TextOf(d, midtown::IDC_COUNTERS[k]) + " " + TextOf(d, midtown::IDC_TOTALS[k]));
    };
    auto before = [&](CPluginDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Import GEO settings");
        EXPECT_EQ(TextOf(d, midtown::IDC_COUNTERS[0]), "0");
        EXPECT_EQ(TextOf(d, midtown::IDC_TOTALS[0]), "of");
    };
    ASSERT_EQ(Import(SmallGeo(), before, after), kImported);
    EXPECT_EQ(seen, (std::vector<std::string>{"4 of 4", "2 of 2", "1 of 1", "1 of 1", "2 of 2"}));
    // A good import shows no box at all.
    EXPECT_TRUE(host.prompts().messages().empty());
    // The language table was asked for the dialog's branch.
    bool translated = false;
    // The request may be anywhere among the calls, so the results are gathered over all of them.
    for (const auto& call : host.requests().Calls()) translated |= call.code == SR_TRANSLATE_DIALOG;
    EXPECT_TRUE(translated);
}

TEST_F(GeoImport, BuildsObjectsFacesAndMaterialsOfTheGroups) {
    // A material already in the scene makes the first new index 1 and not 0, which shows that
    // faces are numbered after what was there.
    AddMaterial(host.scene().engine, "Kept", 1, 1, 1);
    const int before = materials().count();
    ASSERT_EQ(Import(SmallGeo()), kImported);
    ASSERT_EQ(objects().count, 1);  // H is a hierarchy group
    const tObject& o = objects().objects[0];
    EXPECT_STREQ(o.name, "BODY_H");
    EXPECT_EQ(o.requireFlags, RQ_REBUILD);
    ASSERT_EQ(o.vertices.count, 4);
    ASSERT_EQ(o.faces.count, 2);
    const tFace& f0 = o.faces.items[0];
    // The first two corners are swapped against the file, and x and z change sign, undoing what
    // the export does.
    const tPOINT& p = o.vertices.items[f0.vertexIndex[0]].position;  // file corner b: vertex 2
    EXPECT_EQ(p.x, -4.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, -6.0f);
    EXPECT_EQ(f0.u[0], 0.2f);
    EXPECT_EQ(f0.u[1], 0.1f);
    // The import takes 1 - v, so 0.375 stands for 0.625 in the file. The tolerance allows for
    // rounding.
    EXPECT_FLOAT_EQ(f0.v[2], 0.375f);
    EXPECT_EQ(f0.renderFlags, 0u);  // cull
    EXPECT_EQ(f0.flags, 0u);
    const tFace& f1 = o.faces.items[1];
    EXPECT_EQ(f1.renderFlags, 2u);  // two-sided
    EXPECT_EQ(f1.flags, 0x30u);     // no antialias, no zread or zwrite
    // Vertex 1 of the file: normals (0, 1, 0) and (1, 0, 0) turned and normalised.
    const tPOINT& n = o.vertices.items[f0.vertexIndex[1]].normal;
    EXPECT_NEAR(n.x, -0.7071f, 1e-4);
    EXPECT_NEAR(n.y, 0.7071f, 1e-4);
    EXPECT_NEAR(n.z, 0.0f, 1e-6);
    // One material per pair, "Default" is the built-in entry.
    ASSERT_EQ(materials().count(), before + 2);
    EXPECT_EQ(f0.materialIndex, before);
    EXPECT_EQ(f1.materialIndex, before + 1);
    const tMaterialRecord& textured = materials().records[size_t(before)];
    EXPECT_STREQ(textured.name, "Textured material: taxi.bmp");
    EXPECT_STREQ(materials().textures.GetName(textured.textureIndex[TS_PRIMARY]), "taxi.bmp");
    // The diffuse colour of the file is kept in the record's ambient colour.
    EXPECT_EQ(textured.material.ambient.g, 0.25f);
    EXPECT_EQ(materials().GetInfo(before).flags, 0x40u);
    EXPECT_STREQ(materials().records[size_t(before + 1)].name, "Color material");
    EXPECT_EQ(materials().records[size_t(before + 1)].textureIndex[TS_PRIMARY], -1);
}

TEST_F(GeoImport, HierarchyGroupsJoinWhenAskedAndPairsAreShared) {
    // Three groups; the same pair twice shares a material, another texture
    // of the same material gives another.
    std::string text = Replaced(SmallGeo(), "## Groups 2", "## Groups 3");
    text = Replaced(text, "## Textures 1", "## Textures 2");
    text = Replaced(text, "vx 1 2 3\n", "texture SPARE {\n\tsource \"spare.bmp\"\n}\nvx 1 2 3\n");
    // Facet numbers in a group are checked against this count, so it must rise to 3 before group L
    // may list facet 3.
    text = Replaced(text, "## Elements 2", "## Elements 3");
    // Names its texture in lower case although the block says SPARE, so the pair is found only if
    // case is ignored.
    const std::string third =
        "facet {\n\tres 3\n\tpriority 50\n\tmap 1 1\n\ttile 1 1\n\tmaterial PAINT\n\ttexture spare\n"
        "\tflags { }\n\tvx 2 3 4\n\tsmap\n\t\t0 0 0\n\ttmap\n\t\t0 0 0\n"
        "\tnormals {\n\t\t0 0 1\n\t\t0 0 1\n\t\t0 0 1\n\t}\n}\n";
    // The new group goes before BODY_H and lists facets 1 and 3. Facet 1 then belongs to several
    // groups and must bring the same material to each.
    text = Replaced(text, "group BODY_H", third + "group L {\n\tpatch\n\t   1 3\n}\ngroup BODY_H");
    ASSERT_EQ(Import(text, [](CPluginDialog& d) { Check(d, midtown::IDC_IGNORE_HIERARCHY, false); }), kImported);
    // L, BODY_H and H in file order; with the box off, the hierarchy groups become objects like
    // the others.
    ASSERT_EQ(objects().count, 3);
    EXPECT_STREQ(objects().objects[0].name, "L");
    EXPECT_STREQ(objects().objects[2].name, "H");
    EXPECT_EQ(materials().count(), 3);  // (paint, TAXI), (default, none), (paint, SPARE)
    EXPECT_EQ(objects().objects[0].faces.items[0].materialIndex, 0);
    // Pairs are numbered by facet and not by group: facet 2 takes index 1 although L does not list
    // it, so facet 3 gets 2.
    EXPECT_EQ(objects().objects[0].faces.items[1].materialIndex, 2);
    EXPECT_EQ(objects().objects[2].faces.items[0].materialIndex, 0);
}

TEST_F(GeoImport, FullTexturePathsOnlyAfterTheWarningIsAnsweredYes) {
    struct Case {
        int answer;
        DWORD result;
        // Yes keeps the full path, no still imports but with the bare file name, and cancel ends
        // the import with nothing added.
        const char* texture;
    } cases[] = {{IDYES, kImported, "C:\\cars\\taxi.bmp"}, {IDNO, kImported, "taxi.bmp"}, {IDCANCEL, 0, nullptr}};
    QWidget mainWindow;
    for (const Case& c : cases) {
        // Emptied for each case, so that record 0 below is the one this import made.
        host.scene().engine.materials.DeleteAll();
        host.prompts().backend().setMainWindow(&mainWindow);
        host.prompts().answer(c.answer);
        EXPECT_EQ(Import(SmallGeo(), [](CPluginDialog& d) { Check(d, midtown::IDC_IGNORE_PATH, false); }), c.result);
        const auto* box = host.prompts().last();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption, "Import warning:");
        EXPECT_EQ(box->style, unsigned(MB_ICONQUESTION | MB_YESNOCANCEL));
        if (c.texture) {
            EXPECT_STREQ(materials().textures.GetName(materials().records[0].textureIndex[TS_PRIMARY]), c.texture);
        } else {
            EXPECT_EQ(materials().count(), 0);
        }
    }
    // Without a main window the import does not ask and ends.
    host.prompts().backend().setMainWindow(nullptr);
    // The boxes of the cases above are still listed, so the test compares the count before and
    // after instead of expecting none.
    const size_t boxes = host.prompts().messages().size();
    EXPECT_EQ(Import(SmallGeo(), [](CPluginDialog& d) { Check(d, midtown::IDC_IGNORE_PATH, false); }), 0u);
    EXPECT_EQ(host.prompts().messages().size(), boxes);
}

TEST_F(GeoImport, RefusalsShowOneBoxAndAddNothing) {
    // The unknown material sits in the second facet and is reported as face #1, so this message
    // counts from zero. The empty text has no header and fails at the first count, the vertices.
    struct Case {
        std::string text;
        const char* what;
        const char* detail;
        unsigned style;
    } cases[] = {
        {Replaced(SmallGeo(), "material Default", "material chrome"),
         "Can not build textures/materials correlation table.", "Invalid material or texture name found in face #1",
         MB_ICONEXCLAMATION},
        {Replaced(SmallGeo(), "diffuse", "colour"), "Invalid \"material\" chunk found:", "diffuse", MB_ICONEXCLAMATION},
        {"", "Invalid amount of vertices", "100.000 is maximum", MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        host.prompts().backend().clear();
        EXPECT_EQ(Import(c.text), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.what;
        const std::string& text = host.prompts().messages()[0].text;
        EXPECT_NE(text.find(c.what), std::string::npos) << text;
        EXPECT_NE(text.find(c.detail), std::string::npos) << text;
        EXPECT_EQ(host.prompts().messages()[0].style, c.style);
        // Nothing is cleared from the scene between the cases, so a single object or material left
        // by any refusal would show here.
        EXPECT_EQ(objects().count, 0);
        EXPECT_EQ(materials().count(), 0);
    }
    // A missing file.
    host.prompts().backend().clear();
    host.prompts().answerDialog(PressImport());
    // Calls the host directly, because the fixture's Import would first write the file that has to
    // be missing.
    EXPECT_EQ(host.importFile(files.path("none.geo")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can not open the file\nPossible caused by: Invalid file attributes");
    EXPECT_EQ(host.prompts().messages()[0].style, unsigned(MB_ICONHAND));
    // Cancel imports nothing and shows nothing.
    host.prompts().backend().clear();
    // Built by hand since PressImport presses the import button. Cancel answers 0 as a refusal
    // does, and only the missing box tells them apart.
    host.prompts().answerDialog({midtown::GEO_IMPORT_DIALOG, IDCANCEL, {}});
    EXPECT_EQ(host.importFile(files.write("car.geo", AsBytes(SmallGeo()))), 0u);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(objects().count, 0);
}

// A header that announces more materials and textures than the file holds
// imports as the good file does: the spare entries stay unused.
TEST_F(GeoImport, SpareMaterialsAndTexturesOfTheHeaderStayUnused) {
    std::string text = Replaced(SmallGeo(), "## Materials 1", "## Materials 3");
    text = Replaced(text, "## Textures 1", "## Textures 2");
    ASSERT_EQ(Import(text), kImported);
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(objects().count, 1);
    EXPECT_STREQ(objects().objects[0].name, "BODY_H");
    EXPECT_EQ(objects().objects[0].faces.count, 2);
    // The textured pair and the default one, as in the good file: records are made for pairs that
    // facets use, not for entries the header announces.
    EXPECT_EQ(materials().count(), 2);
}

// A block that fails ends the reading, not the import: the groups read
// before it come in whole, and one box says why and what was left out.
TEST_F(GeoImport, ReadingStoppedByABlockImportsWhatWasReadBeforeIt) {
    // Both damages hit the second group, once by a facet number beyond the two elements and once
    // by ending the text just before the facet list. BODY_H has been read whole by then.
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {Replaced(SmallGeo(), "   1   2", "   1   3"), "Facet number 3 is not one of the file's 2 elements"},
        {SmallGeo().substr(0, SmallGeo().find("   1   2")), "The file ends inside the chunk"},
    };
    for (const Case& c : cases) {
        host.prompts().backend().clear();
        // The objects of the first case stay in the scene, so the second looks for its own at the
        // index counted here.
        const int before = objects().count;
        // The answer is the same as for a whole file, so the box alone tells the user that a group
        // is missing.
        ASSERT_EQ(Import(c.text), kImported) << c.why;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.why;
        EXPECT_EQ(host.prompts().messages()[0].text,
                  std::string("Error importing/exporting file: Invalid \"group\" chunk found:\nPossible caused by: ") +
                      c.why +
                      "\nWhat was read before it is imported; left out:\n1 of the 2 groups the header announces were "
                      "not read")
            << c.why;
        EXPECT_EQ(host.prompts().messages()[0].style, unsigned(MB_ICONEXCLAMATION));
        ASSERT_EQ(objects().count, before + 1) << c.why;
        EXPECT_STREQ(objects().objects[before].name, "BODY_H");
        EXPECT_EQ(objects().objects[before].faces.count, 2);
    }
}

TEST(GeoSweep, EveryCutOrChangedByteIsRefusedCleanlyOrImports) {
    Filter filter;
    qltest::SweepOptions options;
    options.fileName = "sweep.geo";
    options.accepted = kImported;
    // Each import opens the dialog, so a press of its button has to be queued for it.
    options.prepare = [](platform::ScriptedBackend& prompts) { prompts.answerDialog(PressImport()); };
    const std::string text = SmallGeo();
    // Runs once with LF and once with CR LF, since the line ends move every offset and give the
    // damage other places to fall.
    for (const std::string& file : {text, Crlf(text)}) {
        // Every prefix that holds no group whole is refused; a longer one keeps the group read.
        const qltest::SweepOptions defaults;
        // Leaves the prefixes as the only damage, so that the number of refusals can be foretold
        // exactly.
        options.mutations = options.countChanges = options.doubledRuns = options.nonFinite = 0;
        qltest::SweepResult r = qltest::SweepImport(filter, AsBytes(file), options);
        EXPECT_TRUE(r.Clean()) << r.Report();
        // Looks for the brace that closes the first group, the last one before "group H". If it
        // stands at offset p, the prefixes of length 0 to p lack it and are refused, which makes p
        // + 1; the next longer one holds a whole group and imports.
        EXPECT_EQ(r.refused, file.rfind('}', file.find("group H")) + 1) << r.Report();
        // The second run turns this round: no prefixes, but changed bytes and counts, for which no
        // exact number of refusals is known.
        options.prefixes = false;
        options.mutations = 1500;
        options.countChanges = defaults.countChanges;
        options.nonFinite = defaults.nonFinite;
        options.doubledRuns = defaults.doubledRuns;
        r = qltest::SweepImport(filter, AsBytes(file), options);
        EXPECT_TRUE(r.Clean()) << r.Report();
        // Guards against a run whose damage never reached anything the import checks.
        EXPECT_GT(r.refused, 0u);
        // The options outlive the loop pass, so prefixes go back on for the second text; the other
        // kinds are set to zero at the top.
        options.prefixes = true;
    }
}
