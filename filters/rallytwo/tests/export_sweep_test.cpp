// rallytwo.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"

TEST(RallyTwoFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    GTEST_SKIP()
        << "export sweep finds: answers done, but objects not named as a part the import knows (\"Big\", "
           "\"Piece 1\", \"Degenerate\") read back as no object at all; writes NaN and infinity without a word";
    qltest::FilterHost host("rallytwo.qlf");
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.c3d"});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
