// pitwall.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"

TEST(PitwallFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("pitwall.qlf");
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.gp4", .accepted = 3, .imported = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
