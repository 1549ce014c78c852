// layoutmemo.qlp as the host probes a float-bar plug-in: the answers and
// entries its one declaration gives.
#include <gtest/gtest.h>

#include "layoutmemo/logic/preset_bar.h"
#include "sdk/version.h"
#include "support/float_bar_fixture.h"

namespace {

class PresetBarExportsTest : public qltest::FloatBarTest {
protected:
    PresetBarExportsTest() : FloatBarTest("layoutmemo.qlp", "ViewsPresetBar") {}
};

TEST_F(PresetBarExportsTest, ProbesAnswerOneFloatBarWithChunks) {
    EXPECT_EQ(Word("Capabilities", 0), QL_VERSION);
    EXPECT_EQ(Word("Supports", 0), SUP_TOOLS | SUP_CHUNKS);
    EXPECT_EQ(Word("DynamicLoading", 0), 0u);
    EXPECT_EQ(Word("GetProcsAmount", 0), 1u);
    EXPECT_EQ(Word("PlaceType", 0), PT_FLOATBAR);
    EXPECT_EQ(Text("GetProcName", 0), "Views Preset Bar");
    EXPECT_EQ(Text("GetMenuFolder", 0), "&View\\Float Bars");
    EXPECT_EQ(Text("GetProcComment", 0), "(null)");
}

TEST_F(PresetBarExportsTest, NoHooksNorBarEntries) {
    EXPECT_EQ(ExportedHooks(), 0u);
    EXPECT_EQ(Entry("Activate"), nullptr);
    EXPECT_EQ(Entry("Deactivate"), nullptr);
    EXPECT_EQ(Entry("OnUnloadFloatBar"), nullptr);
}

// One row of buttons under the combo: the area keeps the template's height.
TEST_F(PresetBarExportsTest, BarKeepsItsHeight) {
    QWidget* made = LoadBar();
    ASSERT_NE(made, nullptr);
    auto* bar = qobject_cast<CRollUpBar*>(made);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Content()->minimumHeight(), bar->Content()->maximumHeight());
    EXPECT_EQ(bar->windowTitle(), layoutmemo::kBarTitle);
}

}  // namespace
