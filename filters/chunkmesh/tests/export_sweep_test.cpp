// chunkmesh.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, or a refusal leaves the older file
// (its warning about what the format cannot hold is answered OK).
#include "support/export_sweep.h"

TEST(ChunkmeshFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("chunkmesh.qlf");
    const qltest::SweepResult r =
        qltest::SweepExport(host, {.fileName = "car.3ds", .prepare = [](platform::ScriptedBackend& b) {
                                       b.answerDialog({"IDD_CHUNK_WARNING", IDOK, nullptr});
                                   }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
