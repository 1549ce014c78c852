// The harness itself: the program comes up on its own X server with an empty
// profile, the screen can be read, and Alt+X ends it cleanly, writing the
// profile.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>

#include "e2e/support/session.h"

namespace {

TEST(Session, StartsTheProgramReadsTheScreenAndQuitsCleanly) {
    e2e::Session s(e2e::SessionOptions{{1280, 1024}});
    ASSERT_FALSE(std::filesystem::exists(s.ProfilePath()));
    ASSERT_TRUE(s.Start()) << s.Report();
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "Untitled - Quillon");
    const std::optional<e2e::ScreenImage> screen = s.Screenshot();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 1280);
    EXPECT_EQ(screen->height, 1024);
    const e2e::FrameDump dump = s.ReadDump();
    ASSERT_EQ(dump.views.size(), 4u) << s.Report();
    EXPECT_EQ(dump.window.title, "Untitled[*] - Quillon");
    ASSERT_TRUE(s.Quit()) << s.Report();
    EXPECT_FALSE(s.Running());
    EXPECT_TRUE(std::filesystem::exists(s.ProfilePath()));
}

// A stopped program cannot answer: its last dump is not taken as current,
// and once it runs again the next dump answers.
TEST(Session, OnlyTheRunningProgramAnswersForAFreshDump) {
    e2e::Session s(e2e::SessionOptions{{1280, 1024}});
    ASSERT_TRUE(s.Start()) << s.Report();
    const e2e::FrameDump before = s.FreshDump();
    ASSERT_GT(before.answer, 0) << s.Report();
    ASSERT_EQ(::kill(s.ProgramPid(), SIGSTOP), 0);
    const e2e::FrameDump stalled = s.FreshDump(std::chrono::milliseconds(1500));
    EXPECT_LE(stalled.answer, before.answer);
    ASSERT_EQ(::kill(s.ProgramPid(), SIGCONT), 0);
    const e2e::FrameDump after = s.FreshDump();
    EXPECT_GT(after.answer, stalled.answer) << s.Report();
    EXPECT_EQ(after.body, before.body);
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
