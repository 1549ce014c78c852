// Damaged files: every prefix and seeded single-byte changes are refused
// with one message and add nothing (the import still answers 1, so that a
// batch goes on), for each generation.
#include "paddock_fixture.h"
#include "support/filter_sweep.h"

using namespace paddocktest;

namespace {

class PaddockSweep : public ::testing::TestWithParam<Generation> {};

}  // namespace

TEST_P(PaddockSweep, DamagedFilesAreRefusedCleanly) {
    const Bytes file = GoodFile(GetParam());
    ASSERT_FALSE(file.empty());
    qltest::FilterModule filter(FilterFile(GetParam()));
    const qltest::SweepResult r =
        qltest::SweepImport(filter, file,
                            // The reader believes every count: parts whose index data gives no
                            // window of three distinct corners make an object of no faces.
                            {.fileName = "car.mts", .mutations = 1500, .seed = 7, .refusalAnswersOne = true});
    EXPECT_TRUE(r.Clean()) << r.Report();
    EXPECT_GE(r.refused, file.size()) << "every prefix is refused";
}

// A file of the other generation is refused by its own message.
TEST_P(PaddockSweep, OtherGenerationIsRefusedWithItsMessage) {
    const Generation g = GetParam();
    const Generation other = g == Generation::V410 ? Generation::V401 : Generation::V410;
    const Bytes file = GoodFile(other);
    Files files;
    qltest::FilterHost host(FilterFile(g));
    EXPECT_EQ(host.importFile(files.write("car.mts", file)), 1u);
    EXPECT_EQ(host.scene().objects.count, 0);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    const auto& box = host.prompts().messages()[0];
    EXPECT_EQ(box.caption, "Wrong file - car.mts");
    EXPECT_EQ(box.style, 0x40u);
    EXPECT_EQ(box.text, g == Generation::V410
                            ? "This file is not a MTS 4.10 file and you can't import it with this plugin.\n\n"
                              "Use the F1-2001 MTS 4.01 plugin to import this file."
                            : "This file is not a MTS 4.01 file and you can't import it with this plugin.\n\n"
                              "Only F1-2001 MTS 4.01 files are supported.");
}

INSTANTIATE_TEST_SUITE_P(Generations, PaddockSweep, ::testing::Values(Generation::V410, Generation::V401),
                         [](const auto& info) { return info.param == Generation::V410 ? "Mts410" : "Mts401"; });
