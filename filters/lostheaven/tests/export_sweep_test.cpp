// lostheaven.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import.
#include "support/export_sweep.h"

TEST(LostHeavenFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("lostheaven.qlf");
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.4ds", .accepted = 3, .imported = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
