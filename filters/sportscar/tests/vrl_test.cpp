// sportscar.qlf through the filter kit: the bytes of a small mesh in both
// header forms, the round trip, hand-made polygons, damaged files, the game
// dialog and the multiple export through batchout.
#include <QAbstractButton>
#include <QDialog>
#include <cmath>
#include <filesystem>

#include "dravel/math.h"
#include "dravel/object.h"
#include "platform/module.h"
#include "sdk/multiexport.h"
#include "sportscar/game_dialog.h"
#include "sportscar/vrl_file.h"
#include "sportscar_fixture.h"
#include "support/batchout_driver.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

using namespace sportscartest;

namespace {}  // namespace

// The text is compared whole, so the number of line breaks before and after the flag's label is
// part of what is checked. Asking for index 1 gives null.
TEST(SportsCarFilter, NamesItsFaceFlag) {
    qltest::FilterModule filter("sportscar.qlf");
    auto meaning = filter.entry<const char* (*)(DWORD)>("MiscellaneousFlagsMeaning");
    EXPECT_STREQ(meaning(0),
                 "SCGT faces properties VRL filter\n\n\n\n\nEnable Transparency through RGBA\n\n\n\n\n\n\n\n");
    EXPECT_EQ(meaning(1), nullptr);
}

// Compares the export with a file laid out by hand, so a writer and a reader that are wrong in the
// same way can't hide each other's mistakes.
TEST(SportsCarFilter, ExportWritesTheLayoutsBytes) {
    for (vrlfile::Game game : {vrlfile::kSportsCarGT, vrlfile::kFormulaOne2000}) {
        qltest::FilterHost host("sportscar.qlf");
        BuildWing(host.scene());
        qltest::TempFiles files;
        EXPECT_EQ(ExportWing(host, files.path("wing.vrl"), game), 0u);
        EXPECT_EQ(files.read("wing.vrl"), WingFile(game)) << game;
        // A refusal also answers 0, so the empty message list is what tells a finished export from
        // a refused one.
        EXPECT_TRUE(host.prompts().messages().empty());
    }
}

// Positions, UVs, materials and each game's flags come back; game 1 keeps
// the vertex normals and the transparency bit, game 2 the two-sided flag.
TEST(SportsCarFilter, RoundTripKeepsTheMesh) {
    // What face 0 is expected to bring back after going out with render flags 0x30 and AF_MISC1
    // set. Game 1 returns 0x10 with the misc flag, game 2 returns 0x30 without it.
    struct Case {
        vrlfile::Game game;
        DWORD flags0;
        bool misc;
    } cases[] = {{vrlfile::kSportsCarGT, 0x10, true}, {vrlfile::kFormulaOne2000, 0x30, false}};
    for (const Case& c : cases) {
        qltest::FilterHost host("sportscar.qlf");
        BuildWing(host.scene());
        qltest::TempFiles files;
        ExportWing(host, files.path("wing.vrl"), c.game);
        // The import goes into a scene of its own, so the exported object stays available for
        // comparison and the imported one is at index 0.
        qltest::FilterScene back;
        // Import opens the game dialog too, so it needs its own answer besides the one ExportWing
        // gave.
        host.prompts().answerDialog(PressGame(ButtonOf(c.game)));
        ASSERT_EQ(host.filter().Import(files.path("wing.vrl"), back.objects, back.engine), kImported);
        ASSERT_EQ(back.objects.count, 1);
        const tObject& o = back.objects.objects[0];
        const tObject& was = host.scene().objects.objects[0];
        EXPECT_STREQ(o.name, "wing.vrl");
        ASSERT_EQ(o.vertices.count, 4);
        ASSERT_EQ(o.faces.count, 2);
        for (int v = 0; v < 4; ++v) {
            // Exact equality holds here because the mirrored axis only changes its sign, once on
            // the way out and once on the way in.
            EXPECT_EQ(o.vertices.items[v].position, was.vertices.items[v].position);
            if (c.game == vrlfile::kSportsCarGT) {
                EXPECT_NEAR(o.vertices.items[v].normal.x, 0.6f, 1e-6);
                EXPECT_NEAR(o.vertices.items[v].normal.y, 0.8f, 1e-6);
            }
        }
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k) {
                // The corner order comes back as it was: the swap made on export is undone by the
                // swap on import. If only one side swapped, face 0 would return as 0, 2, 1.
                EXPECT_EQ(o.faces.items[f].vertexIndex[k], was.faces.items[f].vertexIndex[k]);
                EXPECT_EQ(o.faces.items[f].u[k], was.faces.items[f].u[k]);
                EXPECT_EQ(o.faces.items[f].v[k], was.faces.items[f].v[k]);
            }
        EXPECT_EQ(o.faces.items[0].renderFlags, c.flags0);
        EXPECT_EQ(o.faces.items[0].HasFlag(AF_MISC1) != 0, c.misc);
        EXPECT_EQ(o.faces.items[1].renderFlags, 0u);
        const tMaterialRecord* textured = back.engine.materials.Get(o.faces.items[0].materialIndex);
        ASSERT_NE(textured, nullptr);
        EXPECT_STREQ(textured->name, "Textured Material: wing.bmp");
        if (c.game == vrlfile::kSportsCarGT) {
            const tMaterialRecord* white = back.engine.materials.Get(o.faces.items[1].materialIndex);
            EXPECT_STREQ(white->name, "Colored Material");
            EXPECT_EQ(white->material.diffuse.r, 1.0f);
        }
    }
}

// In a game 1 file the face normals follow the same map as the vertex
// normals: each points to the side of its corners' normals.
TEST(SportsCarFilter, FaceNormalsAgreeWithTheirCornersNormals) {
    qltest::FilterHost host("sportscar.qlf");
    qltest::AddMaterial(host.scene().engine, "White", 1, 1, 1);
    tObject hood = qltest::MakeGrid("Hood", 4);
    hood.UpdateNormals();
    hood.Select();
    host.scene().objects.AddObject(&hood);
    qltest::TempFiles files;
    ExportWing(host, files.path("hood.vrl"), vrlfile::kSportsCarGT);
    // Read with the file reader instead of the filter's import, since the test is about the
    // normals as they are stored, before any mapping back to the scene.
    const vrlfile::ReadResult r = vrlfile::ReadVrlFile(files.read("hood.vrl"), vrlfile::kSportsCarGT);
    ASSERT_TRUE(r.ok) << r.error;
    const vrlfile::File& f = r.file;
    ASSERT_EQ(f.polygons.size(), size_t(hood.faces.count));
    int against = 0;
    for (const auto& polygon : f.polygons) {
        // Face normals and vertex normals share one list. A polygon names its normal directly,
        // while a vertex goes through its start in the index list.
        const auto& n = f.normals[polygon[vrlfile::kNormalIndex]];
        for (uint32_t c = 0; c < 3; ++c) {
            const uint32_t v = f.cornerVertex[polygon[vrlfile::kFirstCorner] + c];
            // Takes the first normal in the vertex's own list, so it relies on the export giving
            // every vertex at least one.
            const auto& m = f.normals[f.normalIndexes[f.normalStarts[v]]];
            // Counts a corner as against when the dot product isn't above zero, so perpendicular
            // or zero-length normals fail as well as opposed ones.
            against += n[0] * m[0] + n[1] * m[1] + n[2] * m[2] > 0 ? 0 : 1;
        }
    }
    EXPECT_EQ(against, 0);
}

// A five-corner polygon is a fan of three faces; two red polygons with flags
// 36 share one colour material; negative UVs arrive positive.
TEST(SportsCarFilter, ReadsFansAndColours) {
    vrlfile::File f;
    f.lead = vrlfile::DefaultLead(vrlfile::kSportsCarGT);
    // The points (0, 0), (1, 1), (2, 4), (3, 9) and (4, 16) lie on a parabola. No three are in
    // line, so no triangle of the fan is flat. Every vertex starts at entry 0 of the index list,
    // which shows that the lists may overlap.
    for (int i = 0; i < 5; ++i) {
        f.positions.push_back({float(i), float(i * i), 0, 0});
        f.normalStarts.push_back(0);
        f.normalCounts.push_back(1);
        f.normalIndexes.push_back(0);
    }
    f.normals.push_back({0, 0, 1, 0});
    // Corners 0 to 4 belong to the five-corner polygon. Corners 5 to 7 belong to the triangle and
    // name vertices 0, 1 and 2 again.
    for (uint32_t c = 0; c < 8; ++c) {
        f.cornerVertex.push_back(c < 5 ? c : c - 5);
        f.cornerU.push_back(-0.5f);
        f.cornerV.push_back(0.25f);
    }
    // The first two words are the corner count and the first corner, so the second polygon starts
    // at corner 5. In the colour 0x0000FF the low byte is red, as the diffuse check at the end
    // shows.
    f.polygons.push_back({5, 0, 0, 0, 0, 0x0000FF, 0, 36, 0});
    f.polygons.push_back({3, 5, 0, 0, 0, 0x0000FF, 0, 36, 0});
    qltest::FilterHost host("sportscar.qlf");
    qltest::TempFiles files;
    host.prompts().answerDialog(PressGame(sportscar::IDC_SPORTS_CAR_GT));
    ASSERT_EQ(host.importFile(files.write("fan.vrl", vrlfile::WriteVrlFile(f))), kImported);
    const tObject& o = host.scene().objects.objects[0];
    // Five corners give 5 - 2 = 3 faces and the triangle gives one more.
    ASSERT_EQ(o.faces.count, 4);
    // Every triangle of the fan keeps corner 0 and takes the next two in reverse, since mirroring
    // z turns the winding round.
    const int expected[3][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(o.faces.items[k].vertexIndex[c], expected[k][c]);
    EXPECT_EQ(o.faces.items[0].u[0], 0.5f);
    // Face 3 comes from the second polygon, so this compares materials across polygons and not
    // within one fan.
    EXPECT_EQ(o.faces.items[0].materialIndex, o.faces.items[3].materialIndex);
    ASSERT_EQ(host.scene().engine.materials.count(), 1);
    const tMaterialRecord* red = host.scene().engine.materials.Get(0);
    EXPECT_EQ(red->material.diffuse.r, 1.0f);
    EXPECT_EQ(red->material.diffuse.g, 0.0f);
}

// Runs the wing of each game through the import sweep, with the game dialog answered for every
// try. The sweep must find nothing amiss in either header form.
TEST(SportsCarFilter, DamagedFilesAreRefusedWithOneMessage) {
    qltest::FilterModule filter("sportscar.qlf");
    for (vrlfile::Game game : {vrlfile::kSportsCarGT, vrlfile::kFormulaOne2000}) {
        const Bytes file = WingFile(game);
        const qltest::SweepResult r = qltest::SweepImport(
            filter, file, {.fileName = "wing.vrl", .mutations = 1500, .prepare = [game](platform::ScriptedBackend& b) {
                               b.answerDialog(PressGame(ButtonOf(game)));
                           }});
        EXPECT_TRUE(r.Clean()) << r.Report();
        // At least one refusal for each byte of the file, 712 for game 1 and 852 for game 2. The
        // texture name is the last thing in the file, so even a file one byte short fails its
        // bounds check.
        EXPECT_GE(r.refused, file.size()) << game;
    }
}

// A mesh of no polygon is no object: the import refuses such a file with
// one message and adds nothing (no object, no material), and the export
// refuses an object without faces, keeping an older file whole.
TEST(SportsCarFilter, AMeshWithoutPolygonsIsRefusedBothWays) {
    for (vrlfile::Game game : {vrlfile::kSportsCarGT, vrlfile::kFormulaOne2000}) {
        SCOPED_TRACE(game);
        vrlfile::File f;
        f.game = game;
        f.lead = vrlfile::DefaultLead(game);
        f.positions.push_back({1, 2, 3, 0});
        // Game 1 files hold one start and one count per position, so both lists need an entry
        // here. A count of 0 passes the list checks, which leaves the missing polygons as the only
        // reason to refuse.
        if (game == vrlfile::kSportsCarGT) {
            f.normalStarts.push_back(0);
            f.normalCounts.push_back(0);
        }
        // With a texture in the file, the material count of 0 below shows that the refusal comes
        // before any material is added.
        f.textures.push_back("wheel");
        qltest::TempFiles files;
        {
            qltest::FilterHost host("sportscar.qlf");
            host.prompts().answerDialog(PressGame(ButtonOf(game)));
            EXPECT_EQ(host.importFile(files.write("empty.vrl", vrlfile::WriteVrlFile(f))), 0u);
            EXPECT_EQ(host.scene().objects.count, 0);
            EXPECT_EQ(host.scene().engine.materials.count(), 0);
            ASSERT_EQ(host.prompts().messages().size(), 1u);
            EXPECT_NE(host.prompts().messages()[0].text.find("no polygon"), std::string::npos);
        }
        // A fresh host, so that the message count below covers the export alone.
        qltest::FilterHost out("sportscar.qlf");
        tObject flat("Flat", 3, 0);
        out.scene().objects.AddObject(&flat);
        const std::string path = files.write("flat.vrl", Bytes{'o', 'l', 'd'});
        // The flat object was not selected in the scene, so the choice names it by index.
        qltest::SelectOnExport(out, {.select = {0}});
        out.prompts().answerDialog(PressGame(ButtonOf(game)));
        EXPECT_EQ(out.exportFile(path), 0u);
        EXPECT_EQ(files.read("flat.vrl"), (Bytes{'o', 'l', 'd'}));
        ASSERT_EQ(out.prompts().messages().size(), 1u);
        EXPECT_NE(out.prompts().messages()[0].text.find("has no faces"), std::string::npos);
    }
}

// Cancelling the dialog (import or export) or the object choice reads and
// writes nothing; an existing target stays as it was.
TEST(SportsCarFilter, CancelLeavesTheTargetUntouched) {
    qltest::FilterHost host("sportscar.qlf");
    BuildWing(host.scene());
    qltest::TempFiles files;
    const std::string path = files.write("wing.vrl", Bytes{'o', 'l', 'd'});
    qltest::SelectOnExport(host, {});
    // Serves the export and the import below, so the title and both button texts are checked in
    // each direction before the dialog is turned away.
    auto close = [](QObject* d) {
        auto* dialog = static_cast<CPluginDialog*>(d);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Import/Export format type:");
        EXPECT_EQ(dialog->ControlAs<QAbstractButton>(sportscar::IDC_SPORTS_CAR_GT)->text(), "Sport Cars GT (SCGT)");
        EXPECT_EQ(dialog->ControlAs<QAbstractButton>(sportscar::IDC_FORMULA_ONE_2000)->text(),
                  "Formula One 2000 (F1-2000)");
        dialog->reject();
        return dialog->result();
    };
    host.prompts().answerDialog({sportscar::VRL_GAME_DIALOG, 2, close});
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_EQ(files.read("wing.vrl"), (Bytes{'o', 'l', 'd'}));
    // This time the object choice itself is cancelled; the target must survive that as well.
    qltest::SelectOnExport(host, {.answer = IDCANCEL});
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_EQ(files.read("wing.vrl"), (Bytes{'o', 'l', 'd'}));
    // The folder holds the old file and nothing else, so no partly written or temporary file is
    // left behind. This has to come before in.vrl is written below.
    EXPECT_EQ(files.names(), std::vector<std::string>{"wing.vrl"});

    qltest::FilterScene back;
    host.prompts().answerDialog({sportscar::VRL_GAME_DIALOG, 2, close});
    // The file is a whole, readable one, so the answer 0 can only come from the cancelled dialog.
    // A cancel is also silent: no message may have come from any of the three runs.
    EXPECT_EQ(host.filter().Import(files.write("in.vrl", WingFile(vrlfile::kSportsCarGT)), back.objects, back.engine),
              0u);
    EXPECT_EQ(back.objects.count, 0);
    EXPECT_TRUE(host.prompts().messages().empty());
}

// The titles and entry names are compared letter for letter, and the batchout test below picks an
// export by its title, so a changed spelling has to change in both tests. Index 2 answers 0
// because only 0 and 1 are offered.
TEST(SportsCarMultipleExport, OffersBothGames) {
    qltest::FilterModule filter("sportscar.qlf");
    auto info = filter.entry<DWORD (*)(DWORD)>("MultipleExportInfo");
    auto title = filter.entry<const char* (*)(DWORD)>("MultipleExportTitle");
    auto hint = filter.entry<const char* (*)(DWORD)>("MultipleExportHint");
    // Checked before the calls, as calling a null entry would crash the test instead of failing
    // it.
    ASSERT_TRUE(info && title && hint);
    EXPECT_EQ(info(0), 60u);
    EXPECT_EQ(info(1), 60u);
    EXPECT_EQ(info(2), 0u);
    EXPECT_STREQ(title(0), "Sports Car GT VRL");
    EXPECT_STREQ(title(1), "Forumla One 2000 VRL");
    EXPECT_STREQ(hint(0), "Select object(s) for exporting.");
    for (const char* entry : {"MultipleExportSportsCarGTVRL", "MultipleExportForumlaOne2000VRL"})
        EXPECT_NE(platform::moduleExportAs<tMultipleExportEntry>(filter.module(), entry), nullptr) << entry;
}

// Three chosen objects to three files through batchout.qlp; each imports
// again to the same mesh; the unchosen object is not written.
TEST(SportsCarMultipleExport, ThreeObjectsToThreeFilesThroughBatchout) {
    struct Case {
        const char* title;
        vrlfile::Game game;
    } cases[] = {{"Sports Car GT VRL", vrlfile::kSportsCarGT}, {"Forumla One 2000 VRL", vrlfile::kFormulaOne2000}};
    for (const Case& c : cases) {
        qltest::FilterScene scene;
        qltest::AddMaterial(scene.engine, "Textured Material: paint.bmp", 1, 1, 1, 1, "paint.bmp");
        const char* names[4] = {"Nose", "tail", "Roof", "Spare"};
        for (int i = 0; i < 4; ++i) {
            // Each object gets a different size argument, so a mesh written under another object's
            // name shows up in the counts below.
            tObject grid = qltest::MakeGrid(names[i], i + 1);
            for (int f = 0; f < grid.faces.count; ++f) grid.faces.items[f].renderFlags = 0x20;
            // Spare stays unselected and must not appear among the files.
            if (i < 3) grid.Select();
            scene.objects.AddObject(&grid);
        }
        qltest::BatchoutDriver run("sportscar.qlf");
        run.Export(scene.objects, scene.engine, c.title);
        EXPECT_TRUE(run.Messages().empty());
        // File names are the object names in lower case. The expected list is alphabetical, so
        // roof comes before tail although the scene has them the other way round.
        ASSERT_EQ(run.OutFiles(), (std::vector<std::string>{"nose.vrl", "roof.vrl", "tail.vrl"})) << c.title;
        for (int i = 0; i < 3; ++i) {
            std::string file = names[i];
            // The cast keeps a negative char from reaching std::tolower, whose behaviour is
            // undefined for such values.
            for (char& ch : file) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            file += ".vrl";
            qltest::FilterHost host("sportscar.qlf");
            host.prompts().answerDialog(PressGame(ButtonOf(c.game)));
            ASSERT_EQ(host.importFile(run.OutPath(file)), kImported) << file;
            const tObject& o = host.scene().objects.objects[0];
            // Objects were added in the order of names, so index i is the original of the file
            // built from names[i].
            const tObject& was = scene.objects.objects[i];
            // The imported object takes its name from the file, so it is nose.vrl and not Nose.
            EXPECT_EQ(o.name, file);
            ASSERT_EQ(o.vertices.count, was.vertices.count);
            ASSERT_EQ(o.faces.count, was.faces.count);
            for (int v = 0; v < o.vertices.count; ++v)
                EXPECT_EQ(o.vertices.items[v].position, was.vertices.items[v].position);
            for (int f = 0; f < o.faces.count; ++f)
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(o.faces.items[f].vertexIndex[k], was.faces.items[f].vertexIndex[k]);
                    EXPECT_EQ(o.faces.items[f].u[k], was.faces.items[f].u[k]);
                }
        }
    }
}

// The lambda goes through ExportWing, so each failing path gets its own object choice and dialog
// answer.
TEST(SportsCarFilter, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("sportscar.qlf");
    BuildWing(host.scene());
    qltest::ExpectWriteFailuresReported(
        host.prompts(), "wing.vrl", "invalid file attributes or share violation.",
        [&](const std::string& path) { return ExportWing(host, path, vrlfile::kSportsCarGT); });
}
