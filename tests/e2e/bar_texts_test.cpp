// Every label and button of every bar shown at a new user's first start
// shows its whole text at the default font: the text fits the room its
// control gives it, and no other control of the bar lies over it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/session.h"
#include "e2e/support/text_checks.h"

namespace {

using e2e::FrameDump;

class BarTexts : public ::testing::TestWithParam<e2e::Size> {};

TEST_P(BarTexts, EveryLabelAndButtonOfTheFirstStartShowsItsWholeText) {
    e2e::Session s({GetParam()});
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump first = s.WaitForSettled();
    ASSERT_FALSE(first.texts.empty()) << s.Report();
    const std::string cut = e2e::CutTexts(first);
    EXPECT_TRUE(cut.empty()) << cut;
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, BarTexts, ::testing::Values(e2e::Size{1280, 1024}, e2e::Size{1600, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
