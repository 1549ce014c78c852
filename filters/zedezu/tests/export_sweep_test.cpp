// zedezu.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older files.
#include "support/export_sweep.h"

TEST(ZedezuFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("zedezu.qlf");
    // A path with ".fff" writes the one chosen object as a mesh.  Export
    // answers 0x103 whatever it did: a refusal is its box and the older
    // file left as it was.
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.fff",
                                                             .writes = qltest::ExportSweepOptions::Writes::firstChosen,
                                                             .accepted = 0x103,
                                                             .refusalAnswersOne = true});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
