// testdrive.qlf under the kit's export sweep: the first chosen object, read
// back through its own import, or a refusal that leaves the older file.
#include "support/export_sweep.h"

TEST(TestDriveFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("testdrive.qlf");
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.body.dat",
                                                             .writes = qltest::ExportSweepOptions::Writes::firstChosen,
                                                             .accepted = 256,
                                                             .imported = 3,
                                                             // Nothing to export answers the word of a done export.
                                                             .refusalAnswersOne = true});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
