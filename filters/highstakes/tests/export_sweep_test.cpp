// highstakes.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"

TEST(HighStakesFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("highstakes.qlf");
    // The import asks whether to load the damaged parts; Yes adds a hidden
    // "[D]" copy after every part, so the sweep answers No to read back only
    // the parts it wrote.
    const qltest::SweepResult r = qltest::SweepExport(
        host, {.fileName = "car.fce", .prepareImport = [](platform::ScriptedBackend& b) { b.answerMessage(IDNO); }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
