// sportscar.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, for both games.
#include "support/export_sweep.h"
#include "sportscar_fixture.h"

using namespace sportscartest;

TEST(SportsCarFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    for (vrlfile::Game game : {vrlfile::kSportsCarGT, vrlfile::kFormulaOne2000}) {
        qltest::FilterHost host("sportscar.qlf");
        auto press = [game](platform::ScriptedBackend& b) { b.answerDialog(PressGame(ButtonOf(game))); };
        // A done export and a refusal both answer 0.
        const qltest::SweepResult r =
            qltest::SweepExport(host, {.fileName = "car.vrl",
                                       .writes = qltest::ExportSweepOptions::Writes::firstChosen,
                                       .accepted = 0,
                                       .imported = kImported,
                                       .refusalAnswersOne = true,
                                       .prepare = press,
                                       .prepareImport = press});
        EXPECT_TRUE(r.Clean()) << game << ": " << r.Report();
    }
}
