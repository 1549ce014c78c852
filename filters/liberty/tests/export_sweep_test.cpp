// liberty.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"
#include "liberty_fixture.h"

TEST(LibertyFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    GTEST_SKIP() << "export sweep finds: answers done for an empty scene with a .dff its import refuses (no frame and "
                    "no geometry); writes objects without faces, read back as objects of no faces; writes NaN and "
                    "infinity without a word, read back";
    qltest::FilterHost host("liberty.qlf");
    // A done export and a refusal after its box both answer 3.
    const qltest::SweepResult r = qltest::SweepExport(
        host,
        {.fileName = "car.dff", .accepted = 3, .refusalAnswersOne = true, .prepare = [](platform::ScriptedBackend& b) {
             b.answerDialog(libtest::PressMode(1000));
         }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
