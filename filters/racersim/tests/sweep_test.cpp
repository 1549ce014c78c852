// Damaged files: prefixes and seeded single-byte changes are refused with
// one message and add nothing, or (a prefix past a whole block) bring the
// blocks read before the cut with one message that says so.
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "racersim_fixture.h"
#include "support/filter_sweep.h"

using namespace racertest;

TEST(RacerSweep, DamagedFilesAreRefusedOrKeepWholeBlocksWithAMessage) {
    const Bytes file =
        DofFile({{"Body", "paint", "body.tga", {0.1f, 0.2f, 0.3f, 0.4f}, 1, 1}, {"Glass", "", "", {}, 0, 0}},
                {Triangle(0, 0), Triangle(1, 2)});
    qltest::FilterModule filter(kFilter);
    const qltest::SweepResult r =
        qltest::SweepImport(filter, file, {.fileName = "car.dof", .mutations = 1500, .seed = 3});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
