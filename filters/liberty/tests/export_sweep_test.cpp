// liberty.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"
#include "liberty_fixture.h"

TEST(LibertyFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("liberty.qlf");
    // A done export and a refusal after its box both answer 3.
    const qltest::SweepResult r = qltest::SweepExport(
        host,
        {.fileName = "car.dff", .accepted = 3, .refusalAnswersOne = true, .prepare = [](platform::ScriptedBackend& b) {
             b.answerDialog(libtest::PressMode(1000));
         }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
