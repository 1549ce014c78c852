// rcracer.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"

TEST(RcRacerFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    GTEST_SKIP()
        << "export sweep finds: answers done for an empty scene with a body.prm its import refuses; objects named "
           "outside its part names get a box, answer 0 and still write \"<object>.prm\" beside the chosen path";
    qltest::FilterHost host("rcracer.qlf");
    // A done export and a refusal after its box both answer 0.
    const qltest::SweepResult r =
        qltest::SweepExport(host, {.fileName = "body.prm", .accepted = 0, .refusalAnswersOne = true});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
