// The filter's row of bench_filters answers as the filter does: an export
// and an import of a scene the format holds are taken as done only when the
// filter answers what the row says.
#include <gtest/gtest.h>

#include "lostheaven_fixture.h"

namespace {

// The fields of bench_filters' FilterCase that the row sets, in their order.
struct FilterCase {
    const char* module = nullptr;
    const char* extension;
    int maxVertices;
    int maxFaces;
    long triangles = 1000000;
    DWORD imported = 1;
    DWORD exported = 1;
};

#include "lostheaven/lostheaven_bench_row.h"

}  // namespace

TEST(LostHeavenBenchRow, AnswersWhatTheFilterAnswers) {
    qltest::TempFiles files;
    const std::string path = files.path(std::string("sheet.") + kRow.extension);
    {
        qltest::FilterHost host("lostheaven.qlf");
        host.scene().engine.CreateMaterial(
            {.r = 0.2f, .g = 0.5f, .b = 0.8f, .power = 10, .name = "Paint0", .flags = 0});
        tObject sheet = qltest::MakeGrid("Sheet0", 3, 0);
        host.scene().objects.AddObject(&sheet);
        EXPECT_EQ(host.exportFile(path), kRow.exported);
    }
    qltest::FilterHost host("lostheaven.qlf");
    EXPECT_EQ(host.importFile(path), kRow.imported);
    EXPECT_EQ(host.scene().objects.count, 1);
}
