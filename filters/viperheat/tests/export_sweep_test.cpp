// viperheat.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, or a refusal leaves the older file.
#include "support/export_sweep.h"
#include "viperheat_fixture.h"

TEST(ViperHeatFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("viperheat.qlf");
    const qltest::SweepResult r =
        qltest::SweepExport(host, {.fileName = "car.mod",
                                   .accepted = viperheattest::kExported,
                                   .imported = viperheattest::kImported,
                                   .prepare = [](platform::ScriptedBackend& b) {
                                       b.answerDialog(viperheattest::PressGame(viperheat::IDC_VIPER_RACING));
                                   }});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
