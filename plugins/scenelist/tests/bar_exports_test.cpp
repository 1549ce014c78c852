// scenelist.qlp as the host probes a float-bar plug-in: the answers and
// entries its one declaration gives, and the kit's bar giving up height.
#include <gtest/gtest.h>

#include "common/floatbar.h"
#include "common/floatbar_hooks.h"
#include "scenelist/logic/objects_bar.h"
#include "sdk/version.h"
#include "support/float_bar_fixture.h"

namespace {

// The prefix has to match the whole label once spaces and dots are dropped: a misspelt or
// shortened one is refused, and so is a misspelt hook name below.
static_assert(toolcommon::IsExportPrefixOf("ViewsPresetBar", "Views Preset Bar"));
static_assert(toolcommon::IsExportPrefixOf("MoveObject", "Move Object..."));
static_assert(!toolcommon::IsExportPrefixOf("Objekts", "Objects"));
static_assert(!toolcommon::IsExportPrefixOf("Object", "Objects"));
static_assert(toolcommon::FloatBarHookBit("OnSceneRebuild") == HM_SCENE_REBUILD);
static_assert(toolcommon::FloatBarHookBit("OnDeviceChanged") == 0x8000000);
static_assert(toolcommon::IsFloatBarEntry("OnUnloadFloatBar") && !toolcommon::IsFloatBarEntry("OnSceneRebild"));

class ObjectsBarExportsTest : public qltest::FloatBarTest {
protected:
    ObjectsBarExportsTest() : FloatBarTest("scenelist.qlp", "Objects") {}
};

// The expected values repeat the arguments of the plug-in's export declaration, so a change there
// must be made here too.
TEST_F(ObjectsBarExportsTest, ProbesAnswerOneFloatBar) {
    EXPECT_EQ(Word("Capabilities", 0), QL_VERSION);
    EXPECT_EQ(Word("Supports", 0), SUP_TOOLS);
    EXPECT_EQ(Word("DynamicLoading", 0), 0u);
    EXPECT_EQ(Word("GetProcsAmount", 0), 1u);
    EXPECT_EQ(Word("PlaceType", 0), PT_FLOATBAR);
    EXPECT_EQ(Text("GetProcName", 0), "Objects");
    // Index 1 is past the single procedure and gets a placeholder text instead of a name.
    EXPECT_EQ(Text("GetProcName", 1), "(null)");
    EXPECT_EQ(Text("GetMenuFolder", 0), "&View\\Float Bars");
    EXPECT_EQ(Text("GetProcComment", 0), "Objects controller: visibility, selection and name\n");
}

TEST_F(ObjectsBarExportsTest, EntriesAreTheRebuildHookAndActivate) {
    EXPECT_EQ(ExportedHooks(), HM_SCENE_REBUILD);
    EXPECT_NE(Entry("Activate"), nullptr);
    // Only what the declaration lists is exported, so the host finds no entry for these two.
    EXPECT_EQ(Entry("Deactivate"), nullptr);
    EXPECT_EQ(Entry("OnUnloadFloatBar"), nullptr);
}

TEST_F(ObjectsBarExportsTest, BarIsMadeHiddenOnceForIndexZero) {
    auto load = Export<tOnLoadFloatBarProc>(ql_export::OnLoadFloatBar);
    ASSERT_NE(load, nullptr);
    QWidget* none = nullptr;
    // An index other than 0 is refused with 0, and the out pointer stays untouched.
    EXPECT_EQ(load(1, &none, frame_.get(), nullptr, module_), 0u);
    EXPECT_EQ(none, nullptr);
    QWidget* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), frame_.get());
    EXPECT_FALSE(bar->isVisible());
}

// A bar of the template's height does not hold the dock at that height: its
// area gives up height down to its least height, never grows past the
// template.
TEST(FloatBarKit, AreaShrinksByDefaultAndDownToItsLeastHeight) {
    qltest::EnsureQtApp();
    QWidget frame;
    // A stack object with a Qt parent: declared after the frame, it is destroyed first and leaves
    // the parent's child list, so the frame does not delete it again.
    toolcommon::CFloatBar bar(&frame, 900, "Kit", QSize(120, 200));
    EXPECT_EQ(bar.Content()->minimumHeight(), 0);
    EXPECT_EQ(bar.Content()->maximumHeight(), 200);
    bar.SetLeastHeight(150);
    EXPECT_EQ(bar.Content()->minimumHeight(), 150);
    // Limits are clamped to the range 0 to the template's height: 500 becomes 200, and -3 becomes
    // 0.
    bar.SetLeastHeight(500);
    EXPECT_EQ(bar.Content()->minimumHeight(), 200);
    bar.SetLeastHeight(-3);
    EXPECT_EQ(bar.Content()->minimumHeight(), 0);

    // The real bar sets a least height that leaves its list 120 pixels, so it can shrink but not
    // to nothing.
    scenelist::CObjectsBar objects(&frame);
    EXPECT_LT(objects.Content()->minimumHeight(), objects.Content()->maximumHeight());
    EXPECT_GT(objects.Content()->minimumHeight(), 0);
}

}  // namespace
