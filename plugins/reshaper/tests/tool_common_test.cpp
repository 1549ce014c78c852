// The services every tool plug-in links: the module record, the cursor set-up
// and the help box.  (This binary has a record of its own, apart from the
// plug-ins it loads.)
#include <gtest/gtest.h>

#include <QObject>

#include "common/help_box.h"
#include "common/tool_module.h"
#include "platform/cursor.h"
#include "support/scripted_prompts.h"

namespace {

int drawn = 0;
void DrawDot(toolcommon::tCursorCanvas& c) {
    ++drawn;
    c.Plot(3, 4);
}
const toolcommon::tToolCursorResource kCursors[] = {{101, 3, 4, DrawDot}};

TEST(ToolCommon, CursorSetUpWaitsForTheRecordThenFillsIdleAndRightSlots) {
    qlmProcsSet set = {};
    EXPECT_EQ(toolcommon::SetToolCursors(&set), 0u);
    EXPECT_EQ(set.cursorIdle, nullptr);
    EXPECT_EQ(toolcommon::LoadToolCursor(101), nullptr);

    toolcommon::RecordToolModule(kCursors, 1);
    EXPECT_EQ(toolcommon::SetToolCursors(nullptr), 0u);
    EXPECT_EQ(toolcommon::SetToolCursors(&set), 0u);
    ASSERT_NE(set.cursorIdle, nullptr);
    for (QLCursor c :
         {set.cursorIdleShift, set.cursorIdleCtrl, set.cursorRight, set.cursorRightShift, set.cursorRightCtrl})
        EXPECT_EQ(c, set.cursorIdle);
    EXPECT_EQ(set.cursorLeft, nullptr);
    const platform::CursorDescription* d = platform::cursorDescription(set.cursorIdle);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hotX, 3);
    EXPECT_EQ(d->hotY, 4);
    // The ink is black with a white rim on a clear ground.
    EXPECT_EQ(d->argb[4 * 32 + 3], 0xFF000000u);
    EXPECT_EQ(d->argb[4 * 32 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(d->argb[0], 0u);
    // Drawn once, whatever the number of loads.
    toolcommon::SetToolCursors(&set);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(toolcommon::LoadToolCursor(102), nullptr);
}

TEST(ToolCommon, HelpBoxNeedsTheMainWindow) {
    qltest::ScriptedPrompts prompts;
    EXPECT_EQ(toolcommon::ShowHelpBox("Title:", "Text"), 0);
    EXPECT_TRUE(prompts.messages().empty());
    QObject window;
    prompts.backend().setMainWindow(&window);
    prompts.answer(IDOK);
    EXPECT_EQ(toolcommon::ShowHelpBox("Title:", "Text"), IDOK);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "Title:");
    EXPECT_EQ(prompts.messages()[0].style, MB_OK | MB_ICONINFORMATION);
    prompts.backend().setMainWindow(nullptr);
}

}  // namespace
