// paddock.qlf and paddockold.qlf under the kit's export sweep: the one
// object chosen, read back through the same filter's import, or a refusal
// that leaves the older file.
#include "support/export_sweep.h"
#include "paddock_fixture.h"

TEST(PaddockFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    for (paddocktest::Generation g : {paddocktest::Generation::V410, paddocktest::Generation::V401}) {
        qltest::FilterHost host(paddocktest::FilterFile(g));
        // MTS 4.01 keeps each part's faces as one strip, in which a window
        // of three numbers with a repeated one is no triangle: a face with
        // a repeated corner has no place in it, as in the scene's own
        // clean-up.  The triangle lists of 4.10 keep every face.
        const qltest::SweepResult r =
            qltest::SweepExport(host, {.fileName = "car.mts",
                                       .writes = qltest::ExportSweepOptions::Writes::firstChosen,
                                       .dropsRepeatedCorners = g == paddocktest::Generation::V401,
                                       .accepted = 0x103});
        EXPECT_TRUE(r.Clean()) << paddocktest::FilterFile(g) << ": " << r.Report();
    }
}
