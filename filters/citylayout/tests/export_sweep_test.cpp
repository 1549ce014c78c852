// citylayout.qlf under the kit's export sweep.  The format's export writes
// an empty file (its import refuses one) for a scene with nothing to write.
#include "support/export_sweep.h"

TEST(CityLayoutFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("citylayout.qlf");
    const qltest::SweepResult r =
        qltest::SweepExport(host, {.fileName = "city.psd", .writesEmptyFile = true, .accepted = 0});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
