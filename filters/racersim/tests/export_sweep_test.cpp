// racersim.qlf under the kit's export sweep: the first chosen object, read
// back through its own import, or a refusal that leaves the older file.
#include "support/export_sweep.h"

TEST(RacerExport, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("racersim.qlf");
    const qltest::SweepResult r = qltest::SweepExport(
        host, {.fileName = "car.dof", .writes = qltest::ExportSweepOptions::Writes::firstChosen, .accepted = 256});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
