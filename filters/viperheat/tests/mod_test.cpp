// viperheat.qlf through the filter kit: the bytes of a small car, hand-made
// files read, the round trip, damaged files, and the game dialog.
#include <QAbstractButton>
#include <QDialog>
#include <filesystem>
#include <limits>

#include "dravel/math.h"
#include "dravel/object.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "viperheat/game_dialog.h"
#include "viperheat/mod_file.h"
#include "viperheat_fixture.h"

using namespace viperheattest;

namespace {

// Exports the first object over an older car.mod, as Viper Racing, where the
// export must refuse: it answers 0, the older file stays whole and one box
// says why; its text is returned.
std::string RefusedExportText(qltest::FilterHost& host) {
    qltest::TempFiles files;
    const std::string path = files.write("car.mod", Bytes{'o', 'l', 'd'});
    qltest::SelectOnExport(host, {.select = {0}});
    host.prompts().answerDialog(PressGame(viperheat::IDC_VIPER_RACING));
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_EQ(files.read("car.mod"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(host.prompts().texts().size(), 1u);
    return host.prompts().texts().empty() ? std::string() : host.prompts().texts()[0];
}

}  // namespace

// Each game's bytes (the transparency bit in byte 16 for Viper Racing, in
// byte 17 for Nascar Heat); the unselected group of the chosen car is
// written, the other car is not.
TEST(ViperHeatFilter, ExportWritesTheLayoutsBytes) {
    for (int button : {viperheat::IDC_VIPER_RACING, viperheat::IDC_NASCAR_HEAT}) {
        qltest::FilterHost host("viperheat.qlf");
        BuildCar(host.scene());
        qltest::TempFiles files;
        ASSERT_EQ(ExportCar(host, files.path("car.mod"), button), kExported);
        EXPECT_EQ(files.read("car.mod"),
                  CarFile(button == viperheat::IDC_VIPER_RACING ? viperheat::kViperRacing : viperheat::kNascarHeat))
            << button;
        EXPECT_TRUE(host.prompts().messages().empty());
        for (int i = 0; i < host.scene().objects.count; ++i)
            EXPECT_FALSE(host.scene().objects.objects[i].Selected()) << i;
    }
}

// Positions, normals, UVs, materials, names, flag 0x20 and the
// transparency come back from a Nascar Heat file; flags 0x30 are written as
// face bits 5, which read back without face flags.
TEST(ViperHeatFilter, RoundTripKeepsTheCarButFlag0x10) {
    qltest::FilterHost host("viperheat.qlf");
    BuildCar(host.scene());
    qltest::TempFiles files;
    ASSERT_EQ(ExportCar(host, files.path("Car.MOD"), viperheat::IDC_NASCAR_HEAT), kExported);
    qltest::FilterScene back;
    host.prompts().answerDialog(PressGame(viperheat::IDC_NASCAR_HEAT));
    ASSERT_EQ(host.filter().Import(files.path("Car.MOD"), back.objects, back.engine), kImported);
    ASSERT_EQ(back.objects.count, 3);
    const char* names[3] = {"car[0]", "car[2]", "car:lamp"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(back.objects.objects[i].name, names[i]);
    const tObject& was = host.scene().objects.objects[0];
    for (int i = 0; i < 2; ++i) {
        const tObject& o = back.objects.objects[i];
        ASSERT_EQ(o.vertices.count, 3);
        ASSERT_EQ(o.faces.count, 1);
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(o.vertices.items[v].position, was.vertices.items[v].position);
            EXPECT_EQ(o.vertices.items[v].normal, was.vertices.items[v].normal);
            EXPECT_EQ(o.faces.items[0].vertexIndex[v], v);
            EXPECT_EQ(o.faces.items[0].u[v], was.faces.items[0].u[v]);
            EXPECT_EQ(o.faces.items[0].v[v], was.faces.items[0].v[v]);
        }
        EXPECT_FALSE(o.Hidden());
    }
    EXPECT_EQ(back.objects.objects[0].faces.items[0].renderFlags, 0x20u);
    EXPECT_EQ(back.objects.objects[1].faces.items[0].renderFlags, 0u);
    // One material per part, in part order: group 2's plain part first.
    ASSERT_EQ(back.engine.materials.count(), 2);
    EXPECT_STREQ(back.engine.materials.Get(0)->name, "Textured Material: null.tga");
    EXPECT_STREQ(back.engine.materials.Get(1)->name, "Textured Material: body.tga");
    EXPECT_EQ(back.engine.materials.Get(0)->alpha.kind, 0);
    EXPECT_EQ(back.engine.materials.Get(1)->alpha.kind, 1);
    EXPECT_EQ(back.objects.objects[0].faces.items[0].materialIndex, 1);
    const tObject& lamp = back.objects.objects[2];
    EXPECT_EQ(GetMatrixPosition(lamp.matrix), (tPOINT{1, 2, 3}));
    EXPECT_EQ(GetMatrixXVector(lamp.matrix), (tPOINT{0, 0, 1}));
    EXPECT_EQ(GetMatrixZVector(lamp.matrix), (tPOINT{-1, 0, 0}));
    EXPECT_EQ(lamp.vertices.count, 6);
    EXPECT_EQ(lamp.faces.count, 8);
}

// Hand-made files: the header word at 12 is not compared, a part without
// ".tex" names ".tga", byte 16 gives the two face flags, groups 12 and up
// arrive hidden, a marker stands alone.
TEST(ViperHeatFilter, ReadsHandMadeFiles) {
    struct FaceBits {
        uint8_t byte16;
        DWORD flags;
    } table[] = {{0, 0x20}, {1, 0}, {4, 0x30}, {5, 0}};
    Bytes vertices, parts, triangles;
    for (uint16_t k = 0; k < 4; ++k) {
        for (int c = 0; c < 3; ++c) vertices = Cat({vertices, Vertex(float(c), 0, float(k), 0, 1, 0, 0.5f, 0.25f)});
        parts = Cat({parts, Part(k == 1 ? "WHEEL" : "Tyre.TEX", table[k].byte16, 0, k < 2 ? 3 : 12, uint16_t(3 * k),
                                 uint16_t(3 * k + 3), k, uint16_t(k + 1))});
        triangles = Cat({triangles, Triangle(uint16_t(3 * k), uint16_t(3 * k + 2), uint16_t(3 * k + 1))});
    }
    const Bytes file = Cat({Header(0xDEADBEEF), Counts(12, 4, 4, 1), vertices, parts, triangles,
                            Marker("exhaust", {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0})});
    qltest::FilterHost host("viperheat.qlf");
    qltest::TempFiles files;
    host.prompts().answerDialog(CloseGame());
    ASSERT_EQ(host.importFile(files.write("c:\\Cars\\Viper.mod", file)), kImported);
    tObjectSet& o = host.scene().objects;
    ASSERT_EQ(o.count, 3);
    EXPECT_STREQ(o.objects[0].name, "viper[3]");
    EXPECT_STREQ(o.objects[1].name, "viper[12]");
    EXPECT_STREQ(o.objects[2].name, "viper:exhaust");
    EXPECT_FALSE(o.objects[0].Hidden());
    EXPECT_TRUE(o.objects[1].Hidden());
    ASSERT_EQ(o.objects[0].faces.count, 2);
    ASSERT_EQ(o.objects[1].faces.count, 2);
    for (int k = 0; k < 4; ++k) {
        const tFace& f = o.objects[k / 2].faces.items[k % 2];
        EXPECT_EQ(f.renderFlags, table[k].flags) << k;
        EXPECT_EQ(f.materialIndex, k);
        EXPECT_EQ(f.vertexIndex[1], 3 * (k % 2) + 2);
        EXPECT_EQ(f.v[0], 0.25f);
    }
    EXPECT_STREQ(host.scene().engine.materials.Get(1)->name, "Textured Material: .tga");
    EXPECT_STREQ(host.scene().engine.materials.Get(0)->name, "Textured Material: tyre.tga");
    EXPECT_EQ(o.objects[0].vertices.items[1].position, (tPOINT{-1, 0, 0}));
    EXPECT_EQ(GetMatrixPosition(o.objects[2].matrix), (tPOINT{-5, 0, 0}));
    EXPECT_TRUE(host.prompts().messages().empty());
}

// Files the layout does not allow are refused with their message.
TEST(ViperHeatFilter, RefusesFilesOutsideTheLayout) {
    const Bytes triangle =
        Cat({Vertex(0, 0, 0, 0, 1, 0, 0, 0), Vertex(1, 0, 0, 0, 1, 0, 0, 0), Vertex(0, 0, 1, 0, 1, 0, 0, 0)});
    struct Case {
        const char* name;
        Bytes file;
        const char* text;
    } cases[] = {
        {"version", Cat({Magic("0SER"), Magic("FNIM"), U32(2), U32(0), Magic("!IGM"), Counts(0, 0, 0, 0)}),
         "Invalid file header."},
        {"vertex count", Cat({Header(), Counts(32000, 0, 0, 0)}), "Invalid Mesh descriptor."},
        {"negative count", Cat({Header(), Counts(0xFFFFFFFF, 0, 0, 0)}), "Invalid Mesh descriptor."},
        {"part count", Cat({Header(), Counts(0, 1000, 0, 0)}), "Invalid Mesh descriptor."},
        {"index outside its part",
         Cat({Header(), Counts(3, 1, 1, 0), triangle, Part("a.tex", 1, 0, 0, 0, 2, 0, 1), Triangle(0, 1, 2)}),
         "has a triangle outside its vertices"},
        {"group 100",
         Cat({Header(), Counts(3, 1, 1, 0), triangle, Part("a.tex", 1, 0, 100, 0, 3, 0, 1), Triangle(0, 1, 2)}),
         "group number above 99"},
        {"range", Cat({Header(), Counts(3, 1, 1, 0), triangle, Part("a.tex", 1, 0, 0, 0, 4, 0, 1), Triangle(0, 1, 2)}),
         "names vertices"},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("viperheat.qlf");
        qltest::TempFiles files;
        host.prompts().answerDialog(CloseGame());
        EXPECT_EQ(host.importFile(files.write("bad.mod", c.file)), 0u) << c.name;
        ASSERT_EQ(host.prompts().texts().size(), 1u) << c.name;
        EXPECT_NE(host.prompts().texts()[0].find(c.text), std::string::npos) << c.name << host.prompts().texts()[0];
        EXPECT_EQ(host.scene().objects.count, 0) << c.name;
    }
}

TEST(ViperHeatFilter, DamagedFilesAreRefusedWithOneMessage) {
    qltest::FilterModule filter("viperheat.qlf");
    const qltest::SweepResult r = qltest::SweepImport(
        filter, CarFile(), {.fileName = "car.mod", .mutations = 1500, .prepare = [](platform::ScriptedBackend& b) {
                                b.answerDialog(PressGame(viperheat::IDC_VIPER_RACING));
                            }});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GE(r.refused, CarFile().size());
}

// The dialog's buttons; closing it writes the preset game, Viper Racing;
// cancelling the object choice leaves an existing target as it was.
TEST(ViperHeatFilter, ClosingTheGameDialogWritesViperRacingAndCancelLeavesTheTarget) {
    qltest::FilterHost host("viperheat.qlf");
    BuildCar(host.scene());
    qltest::TempFiles files;
    const std::string path = files.write("car.mod", Bytes{'o', 'l', 'd'});
    qltest::SelectOnExport(host, {.answer = IDCANCEL});
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_EQ(files.read("car.mod"), (Bytes{'o', 'l', 'd'}));
    qltest::SelectOnExport(host, {.select = {0}});
    host.prompts().answerDialog(
        {viperheat::MOD_GAME_DIALOG, 2, [](QObject* d) {
             auto* dialog = static_cast<CPluginDialog*>(d);
             EXPECT_EQ(dialog->windowTitle().toStdString(), "Chose MOD file format:");
             EXPECT_EQ(dialog->ControlAs<QAbstractButton>(viperheat::IDC_VIPER_RACING)->text(), "Viper Racing");
             EXPECT_EQ(dialog->ControlAs<QAbstractButton>(viperheat::IDC_NASCAR_HEAT)->text(), "Nascar Heat");
             dialog->reject();
             return dialog->result();
         }});
    EXPECT_EQ(host.exportFile(path), kExported);
    EXPECT_EQ(files.read("car.mod"), CarFile(viperheat::kViperRacing));
    EXPECT_EQ(files.names(), std::vector<std::string>{"car.mod"});
}

// A selected object that names no group with faces and no marker would
// write a car the import refuses: the export says why and keeps the older
// file.  A long file name still gives group marks.
TEST(ViperHeatFilter, NamesWithoutAGroupAreRefusedAndLongFileNamesKeepTheirMarks) {
    qltest::FilterHost host("viperheat.qlf");
    tObject longName = Triangle3(std::string(300, 'n').c_str(), 0, 0);
    host.scene().objects.AddObject(&longName);
    const std::string text = RefusedExportText(host);
    EXPECT_NE(text.find("names no group"), std::string::npos) << text;

    // A file name too long for an object name with its mark is cut to fit.
    const std::string stem(260, 'c');
    EXPECT_EQ(viperheat::ImportBaseName("/cars/" + stem + ".mod") + "[99]",
              std::string(OBJECT_NAME_SIZE - 1 - 4, 'c') + "[99]");
}

// A group object holding a number that is not finite (NaN or infinity) is
// refused by name before anything is written: the game reads no NaN, and the
// older file stays whole.
TEST(ViperHeatFilter, NumbersThatAreNotFiniteAreRefusedByName) {
    const struct Case {
        const char* what;
        void (*spoil)(tObject&);
    } cases[] = {
        {"position", [](tObject& o) { o.vertices.items[1].position.y = std::numeric_limits<float>::quiet_NaN(); }},
        {"normal", [](tObject& o) { o.vertices.items[0].normal.z = std::numeric_limits<float>::infinity(); }},
        {"texture coordinate", [](tObject& o) { o.faces.items[0].v[2] = -std::numeric_limits<float>::infinity(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qltest::FilterHost host("viperheat.qlf");
        tObject good = Triangle3("car[0]", 0, 0x20), bad = Triangle3("car[2]", 0, 0x20);
        c.spoil(bad);
        host.scene().objects.AddObject(&good);
        host.scene().objects.AddObject(&bad);
        const std::string text = RefusedExportText(host);
        EXPECT_NE(text.find("car[2]"), std::string::npos) << text;
        EXPECT_NE(text.find("not finite"), std::string::npos) << text;
    }
}

// With nothing selected the question comes; No ends the export.
TEST(ViperHeatFilter, NoSelectionAsksAndNoEnds) {
    qltest::FilterHost host("viperheat.qlf");
    BuildCar(host.scene());
    qltest::TempFiles files;
    qltest::SelectOnExport(host, {});
    host.prompts().answer(IDNO);
    EXPECT_EQ(host.exportFile(files.path("car.mod")), 0u);
    ASSERT_EQ(host.prompts().texts().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("Can't find any selected object."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files.path("car.mod")));
}

// A file whose records give no object (a tail lost to zeros leaves parts
// without triangles) is damaged: its message, 0, nothing added.
TEST(ViperHeatFilter, AFileThatBuildsNothingIsRefusedWithItsMessage) {
    const Bytes triangle =
        Cat({Vertex(0, 0, 0, 0, 1, 0, 0, 0), Vertex(1, 0, 0, 0, 1, 0, 0, 0), Vertex(0, 0, 1, 0, 1, 0, 0, 0)});
    const struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"no records", Cat({Header(), Counts(0, 0, 0, 0)})},
        {"part and triangle lost to zeros", Cat({Header(), Counts(3, 1, 1, 0), triangle, Zeros(32 + 8)})},
        {"a part without triangles", Cat({Header(), Counts(3, 1, 0, 0), triangle, Part("a.tex", 1, 0, 0, 0, 3, 0, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qltest::FilterHost host("viperheat.qlf");
        qltest::TempFiles files;
        host.prompts().answerDialog(CloseGame());
        EXPECT_EQ(host.importFile(files.write("cut.mod", c.file)), 0u);
        ASSERT_EQ(host.prompts().texts().size(), 1u);
        EXPECT_EQ(host.prompts().texts()[0].rfind("Error importing/exporting file: Invalid Mesh descriptor.", 0), 0u)
            << host.prompts().texts()[0];
        EXPECT_EQ(host.scene().objects.count, 0);
        EXPECT_EQ(host.scene().engine.materials.count(), 0);
    }
    // A marker alone is a car's worth of content.
    qltest::FilterHost host("viperheat.qlf");
    qltest::TempFiles files;
    host.prompts().answerDialog(CloseGame());
    const Bytes marker = Cat({Header(), Counts(0, 0, 0, 1), Marker("lamp", {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3})});
    EXPECT_EQ(host.importFile(files.write("lamp.mod", marker)), kImported);
    EXPECT_EQ(host.scene().objects.count, 1);
}

// With nothing in the scene there is nothing to choose: one message, no
// object dialog, no question asked again.
TEST(ViperHeatFilter, EmptySceneSaysSoOnceAndStops) {
    qltest::FilterHost host("viperheat.qlf");
    qltest::TempFiles files;
    int chooserCalls = 0;
    host.requests().Respond(SR_SELECT_OBJECTS, [&chooserCalls](const qltest::RequestCall&) {
        return uintptr_t(++chooserCalls < 5 ? 1 : IDCANCEL);  // an endless Yes ends here
    });
    // The question's default answer is Yes.
    EXPECT_EQ(host.exportFile(files.path("car.mod")), 0u);
    EXPECT_EQ(chooserCalls, 0);
    ASSERT_EQ(host.prompts().texts().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("The scene holds no object to export."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files.path("car.mod")));
}
