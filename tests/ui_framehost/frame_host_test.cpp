// The real start-up through the main frame's host, over an empty program
// folder and profile, then a close of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <vector>

#include "core/document/document.h"
#include "core/startup/quillon_app.h"
#include "dravel/state.h"
#include "framehost_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/main_frame_host.h"
#include "ui/frame/view_layout.h"

namespace {

TEST(MainFrameHostTest, StartsShowsTheFrameAndWritesTheLayoutAtClose) {
    CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
    framehosttest::ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = run.host.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->Shown());
    EXPECT_EQ(frame->menuBar()->actions().size(), 5);
    ASSERT_NE(run.host.Document(), nullptr);
    EXPECT_FALSE(run.host.Document()->IsModified());
    EXPECT_FALSE(run.host.Document()->Scene().IsBusy());
    EXPECT_EQ(frame->FloatBars().Count(), 4);  // side toolbox and three numeric bars
    EXPECT_EQ(frame->TimerSlots().Count(), 1);

    EXPECT_TRUE(frame->close());
    run.Stop();
    std::vector<BYTE> data;
    ASSERT_TRUE(run.profile.profile().GetProfileBinary(kViewsSection, kLayoutEntry, data));
    EXPECT_EQ(data.size(), kViewLayoutBytes);
}

}  // namespace
