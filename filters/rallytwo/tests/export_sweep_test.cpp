// rallytwo.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"

TEST(RallyTwoFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("rallytwo.qlf");
    // The model holds only objects named as one of its parts ("Body", "LFWhl",
    // ...): a scene of none of them ("Big", "Piece 1", ...) is refused as
    // nothing to export.
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.c3d"});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
