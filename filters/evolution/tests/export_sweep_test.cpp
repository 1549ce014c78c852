// evolution.qlf under the kit's export sweep: every scene it answers done
// for reads back through its own import, in both dialects.
#include <gtest/gtest.h>

#include "evolution_fixture.h"
#include "support/export_sweep.h"

TEST(EvolutionFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    for (smf::Dialect dialect : {smf::kEvo1, smf::kEvo2}) {
        qltest::FilterHost host("evolution.qlf");
        auto press = [dialect](platform::ScriptedBackend& b) {
            b.answerDialog(evotest::PressVersion(evotest::ButtonOf(dialect)));
        };
        // A done export and a refusal after its box both answer 0.
        const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.smf",
                                                                 .accepted = 0,
                                                                 .refusalAnswersOne = true,
                                                                 .prepare = press,
                                                                 .prepareImport = press});
        EXPECT_TRUE(r.Clean()) << dialect << ": " << r.Report();
    }
}
