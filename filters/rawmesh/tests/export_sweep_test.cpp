// rawmesh.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file
// (the generation question gets its default answer).
#include "support/export_sweep.h"
#include "rawmesh_fixture.h"

TEST(BinFormat, ExportSweepReadsBackWhatItWritesOrRefuses) {
    qltest::FilterHost host("rawmesh.qlf");
    const qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.bin",
                                                             .writes = qltest::ExportSweepOptions::Writes::firstChosen,
                                                             .accepted = rawmeshtest::kExported,
                                                             .imported = rawmeshtest::kImported});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
