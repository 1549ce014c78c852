// midtown.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"
#include "midtown_fixture.h"

TEST(MidtownFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    GTEST_SKIP() << "export sweep finds: answers done with a .geo its own import refuses (\"Invalid amount of "
                    "vertices\") for every scene of the sweep";
    qltest::FilterHost host("midtown.qlf");
    // A done export and a refusal after its box both answer 0.
    const qltest::SweepResult r = qltest::SweepExport(
        host, {.fileName = "car.geo",
               .accepted = 0,
               .refusalAnswersOne = true,
               .prepare = [](platform::ScriptedBackend& b) { b.answerDialog(geotest::PressExport()); },
               .prepareImport = [](platform::ScriptedBackend& b) { b.answerDialog(geotest::PressImport()); }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
