// rcracer.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include <map>

#include "support/export_sweep.h"

TEST(RcRacerFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    // The export writes each group of objects to its base name followed by
    // ".prm" in the chosen folder, whatever file was chosen, and lists them
    // in the side file beside them: each scene is exported to the file its
    // first object makes (blanks become '_'), and the import of that file
    // reads back every file the side file lists.
    const std::map<std::string, std::string> fileOf = {
        {"empty scene", "body.prm"},
        {"only an object without faces", "Empty.prm"},
        {"an object without faces after one with faces", "Body.prm"},
        {"65,536+ corners", "Big.prm"},
        {"300 objects and materials", "Piece_1.prm"},
        {"long and hostile names", "..prm"},
        {"NaN and infinity", "Bad_numbers.prm"},
        {"degenerate faces", "Degenerate.prm"},
    };
    for (const std::string& scene : qltest::ExportSweepScenes()) {
        ASSERT_TRUE(fileOf.count(scene)) << scene;
        qltest::FilterHost host("rcracer.qlf");
        // A done export and a refusal after its box both answer 0.
        const qltest::SweepResult r = qltest::SweepExport(
            host, {.fileName = fileOf.at(scene), .besides = {"ql_model.inf"}, .accepted = 0, .refusalAnswersOne = true},
            {scene});
        EXPECT_TRUE(r.Clean()) << r.Report();
    }
}
