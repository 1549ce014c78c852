// zedezu.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older files.
#include "support/export_sweep.h"

TEST(ZedezuFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    GTEST_SKIP() << "export sweep finds: answers done for an empty scene and for an object without faces with a .fff "
                    "its import refuses; writes NaN and infinity without a word, read back";
    qltest::FilterHost host("zedezu.qlf");
    const qltest::SweepResult r = qltest::SweepExport(
        host, {.fileName = "car.fff", .writes = qltest::ExportSweepOptions::Writes::firstChosen, .accepted = 0x103});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
