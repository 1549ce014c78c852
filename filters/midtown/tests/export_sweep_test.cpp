// midtown.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"
#include "midtown_fixture.h"

TEST(MidtownFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("midtown.qlf");
    // The file holds only objects named as the game's parts ("BODY",
    // "BODY_H", ...): a scene of none of them is refused as nothing to
    // export.  A done export and a refusal after its box both answer 0; a done import
    // answers 0x80000, so that a batch of files stops after the first.
    const qltest::SweepResult r = qltest::SweepExport(
        host, {.fileName = "car.geo",
               .accepted = 0,
               .imported = geotest::kImported,
               .refusalAnswersOne = true,
               .prepare = [](platform::ScriptedBackend& b) { b.answerDialog(geotest::PressExport()); },
               .prepareImport = [](platform::ScriptedBackend& b) { b.answerDialog(geotest::PressImport()); }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
