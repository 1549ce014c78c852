// The export sweep of the filter kit, over sloppy.qlf, whose export breaks
// each rule once: the sweep must name every such run and no other.
#include <algorithm>

#include "support/export_sweep.h"
#include "support/filter_harness.h"

using namespace qltest;

namespace {

std::string SloppyFilter() { return std::string(QUILLON_BIN_DIR) + "/../fixtures/filters/sloppy.qlf"; }

using Match = ExportSweepOptions::Match;

}  // namespace

TEST(ExportSweep, RunsEveryScene) {
    EXPECT_EQ(ExportSweepScenes(),
              (std::vector<std::string>{"empty scene", "only an object without faces",
                                        "an object without faces after one with faces", "65,536+ corners",
                                        "300 objects and materials", "long and hostile names", "NaN and infinity",
                                        "degenerate faces"}));
}

TEST(ExportSweep, CatchesAnExportThatWritesWhatItsImportRefuses) {
    FilterHost host(SloppyFilter());
    ASSERT_NE(host.filter().module(), nullptr);
    const SweepResult r = SweepExport(host, {.match = Match::totalFaces});
    EXPECT_EQ(r.runs, 8u);
    EXPECT_EQ(r.refused, 2u);
    EXPECT_EQ(r.faults, (std::vector<std::string>{
                            "empty scene: answered success, but its import refused the file (no message)",
                            "only an object without faces: answered success, but its import refused the file (no "
                            "message)",
                            "300 objects and materials: refused and showed no message",
                            "long and hostile names: wrote \"escape.txt\" outside the folder it exported into",
                            "NaN and infinity: refused (\"Numbers that are not finite\"), but the older sweep.bin "
                            "changed",
                        }))
        << r.Report();
}

// The counts come back per object unless the options say the format merges
// them; faces with a repeated corner count unless it drops them.
TEST(ExportSweep, ComparesTheFacesOfEachObjectReadBack) {
    FilterHost host(SloppyFilter());
    const SweepResult each = SweepExport(host, {}, {"long and hostile names", "degenerate faces"});
    EXPECT_EQ(each.runs, 2u);
    EXPECT_EQ(each.faults,
              (std::vector<std::string>{
                  "long and hostile names: wrote \"escape.txt\" outside the folder it exported into",
                  "long and hostile names: answered success, but its import read 1 objects of faces {1012} for 11 "
                  "objects of faces {2 8 18 32 50 72 98 128 ...}",
              }))
        << each.Report();
    const SweepResult dropped = SweepExport(host, {.dropsRepeatedCorners = true}, {"degenerate faces"});
    EXPECT_EQ(dropped.faults,
              (std::vector<std::string>{"degenerate faces: answered success, but its import read 1 objects of faces "
                                        "{5} for 1 objects of faces {3}"}))
        << dropped.Report();
}

TEST(ExportSweep, CatchesNonFiniteNumbersWrittenWithoutAWord) {
    FilterHost host(SloppyFilter());
    const SweepResult r = SweepExport(host, {.fileName = "sweep.nan"}, {"NaN and infinity"});
    EXPECT_EQ(r.runs, 1u);
    EXPECT_EQ(r.faults,
              (std::vector<std::string>{"NaN and infinity: answered success over non-finite numbers and said nothing"}))
        << r.Report();
}

// A format whose export writes an empty file says so: each done run must
// have left exactly that.
TEST(ExportSweep, WantsAnEmptyFileWhereTheFormatWritesOne) {
    FilterHost host(SloppyFilter());
    const SweepResult r = SweepExport(host, {.writesEmptyFile = true},
                                      {"empty scene", "only an object without faces", "degenerate faces"});
    EXPECT_EQ(r.runs, 3u);
    EXPECT_EQ(r.faults, (std::vector<std::string>{"degenerate faces: answered success, but wrote 17 bytes where the "
                                                  "format writes an empty file"}))
        << r.Report();
}

// Only the first chosen object, where the format writes one.
TEST(ExportSweep, ComparesTheFirstObjectWhereTheFormatWritesOne) {
    FilterHost host(SloppyFilter());
    using Writes = ExportSweepOptions::Writes;
    const SweepResult r =
        SweepExport(host, {.writes = Writes::firstChosen}, {"an object without faces after one with faces"});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
