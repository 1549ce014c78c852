// The multiple-export entries of viperheat.qlf, driven by the real
// batchout.qlp: one file per car, grouped by the "%file%[*]" mask.
#include <QAbstractButton>
#include <QDialog>

#include "dravel/object.h"
#include "platform/module.h"
#include "sdk/multiexport.h"
#include "support/batchout_driver.h"
#include "support/filter_harness.h"
#include "viperheat/game_dialog.h"

namespace {

// Keeps set order, so comparing the result with a list checks the count, the spelling and the
// order of the objects at once.
std::vector<std::string> Names(const tObjectSet& set) {
    std::vector<std::string> names;
    for (int i = 0; i < set.count; ++i) names.push_back(set.objects[i].name);
    return names;
}

}  // namespace

// The argument of each entry is a format index: 0 is Viper Racing, 1 is Nascar Heat. Index 2 is
// one past the end, where the info must be 0 and the title null.
TEST(ViperHeatMultipleExport, OffersBothGames) {
    qltest::FilterModule filter("viperheat.qlf");
    auto info = filter.entry<DWORD (*)(DWORD)>("MultipleExportInfo");
    auto title = filter.entry<const char* (*)(DWORD)>("MultipleExportTitle");
    auto hint = filter.entry<const char* (*)(DWORD)>("MultipleExportHint");
    auto mask = filter.entry<const char* (*)(DWORD)>("MultipleExportMask");
    // A missing entry comes back null, so the test stops here before calling through it.
    ASSERT_TRUE(info && title && hint && mask);
    EXPECT_EQ(info(0), 308u);
    EXPECT_EQ(info(1), 308u);
    EXPECT_EQ(info(2), 0u);
    EXPECT_STREQ(title(0), "Viper Racing MOD");
    EXPECT_STREQ(title(1), "Nascar Heat MOD");
    EXPECT_EQ(title(2), nullptr);
    EXPECT_STREQ(mask(1), "%file%[*]");
    EXPECT_NE(std::string(hint(0)).find("will be exported into single file."), std::string::npos);
    EXPECT_NE(platform::moduleExportAs<tMultipleExportEntry>(filter.module(), "MultipleExportViperRacingMOD"), nullptr);
    EXPECT_NE(platform::moduleExportAs<tMultipleExportEntry>(filter.module(), "MultipleExportNascarHeatMOD"), nullptr);
}

// Three cars (one of two groups) to three files, each importing again to
// the same objects; with an opaque material the games' files are alike (a
// transparent one takes face bit 0 in Viper Racing files).
TEST(ViperHeatMultipleExport, ThreeCarsToThreeFilesThroughBatchout) {
    for (const char* title : {"Viper Racing MOD", "Nascar Heat MOD"}) {
        qltest::FilterScene scene;
        scene.engine.materials.Get(qltest::AddMaterial(scene.engine, "Paint", 1, 1, 1, 1, "paint.tga"))->alpha.kind = 0;
        for (const char* name : {"alpha[0]", "beta[0]", "beta[1]", "gamma[3]"}) {
            tObject quad = qltest::MakeQuad(name);
            // Only one face gets the flag, so flags lost or swapped between faces would show. 0x20
            // survives the round trip, while 0x30 would read back as 0.
            quad.faces.items[1].renderFlags = 0x20;
            quad.Select();
            scene.objects.AddObject(&quad);
        }
        qltest::BatchoutDriver run("viperheat.qlf");
        run.Export(scene.objects, scene.engine, title);
        EXPECT_TRUE(run.Messages().empty());
        // Four objects give three files, because beta[0] and beta[1] share the name before the
        // bracket. The import loop below opens these files, hence the assert.
        ASSERT_EQ(run.OutFiles(), (std::vector<std::string>{"alpha.mod", "beta.mod", "gamma.mod"})) << title;
        const std::map<std::string, std::vector<std::string>> expected = {
            {"alpha", {"alpha[0]"}}, {"beta", {"beta[0]", "beta[1]"}}, {"gamma", {"gamma[3]"}}};
        for (const auto& [car, names] : expected) {
            // A new host for each file keeps the objects of the previous car out of the name
            // comparison.
            qltest::FilterHost host("viperheat.qlf");
            // The same button answers for files of both titles, which works because the opaque
            // material makes their bytes alike.
            host.prompts().answerDialog({viperheat::MOD_GAME_DIALOG, 1, [](QObject* d) {
                                             d->findChild<QAbstractButton*>("1000")->click();
                                             return 1;
                                         }});
            ASSERT_EQ(host.importFile(run.OutPath(car + ".mod")), 1u) << car;
            const tObjectSet& back = host.scene().objects;
            // Must hold before the loop: it proves that each name looked up below exists in the
            // source scene.
            ASSERT_EQ(Names(back), names) << car;
            for (int i = 0; i < back.count; ++i) {
                // Matched by name because the indices differ: gamma[3] is object 0 in its own file
                // but object 3 in the scene.
                const tObject& was = scene.objects.objects[scene.objects.FindObject(back.objects[i].name)];
                const tObject& o = back.objects[i];
                ASSERT_EQ(o.faces.count, was.faces.count);
                for (int f = 0; f < o.faces.count; ++f)
                    for (int c = 0; c < 3; ++c) {
                        // Compared corner by corner through the indices, so vertices may be
                        // renumbered. The mirrored x cancels out exactly: 2 is written as -2 and
                        // read as 2.
                        EXPECT_EQ(o.vertices.items[o.faces.items[f].vertexIndex[c]].position,
                                  was.vertices.items[was.faces.items[f].vertexIndex[c]].position);
                        EXPECT_EQ(o.faces.items[f].u[c], was.faces.items[f].u[c]);
                        EXPECT_EQ(o.faces.items[f].renderFlags, was.faces.items[f].renderFlags);
                    }
            }
        }
    }
}
