// midtowntwo.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import.
#include "support/export_sweep.h"
#include "midtowntwo_fixture.h"

TEST(MidtownTwoFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("midtowntwo.qlf");
    // A done export and a refusal after its box both answer 0.
    const qltest::SweepResult r = qltest::SweepExport(
        host,
        {.fileName = "car.pkg", .accepted = 0, .refusalAnswersOne = true, .prepare = [](platform::ScriptedBackend& b) {
             b.answerDialog(mm2test::ExportAnswer());
         }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
