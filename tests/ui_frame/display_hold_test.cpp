// The X display reached before Qt's connection: only when Qt takes the xcb
// platform, tried again while no server answers, given up on a name that
// cannot work.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ui/display_hold.h"

namespace {

using Clock = std::chrono::steady_clock;

struct tPlatformCase {
    const char* environment;  // QT_QPA_PLATFORM
    std::vector<std::string> arguments;
    bool xcb;
};

TEST(DisplayHold, IsTakenOnlyWhenQtWillConnectToTheXDisplay) {
    const std::vector<tPlatformCase> cases = {
        {nullptr, {}, true},
        {"", {}, true},
        {"xcb", {}, true},
        {"xcb;offscreen", {}, true},
        {"xcb:nograb", {}, true},
        {"offscreen", {}, false},
        {"wayland;xcb", {}, false},
        {"offscreen", {"-platform", "xcb"}, true},
        {nullptr, {"-platform", "offscreen"}, false},
        {nullptr, {"scene.qlm", "-platform"}, true},  // nothing named after it
    };
    for (const tPlatformCase& c : cases) {
        std::vector<char*> argv = {const_cast<char*>("quillon")};
        for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(qlm::TakesXcbPlatform(c.environment, int(argv.size()), argv.data()), c.xcb)
            << (c.environment ? c.environment : "(unset)") << " with " << c.arguments.size() << " arguments";
    }
}

TEST(DisplayHold, NamesTheDisplayArgumentBeforeTheEnvironment) {
    std::vector<char*> argv = {const_cast<char*>("quillon"), const_cast<char*>("-display"), const_cast<char*>(":7")};
    EXPECT_STREQ(qlm::DisplayName(int(argv.size()), argv.data()), ":7");
}

TEST(DisplayHold, WaitsForADisplayThatDoesNotAnswerAndGivesUpOnANameThatCannotWork) {
    // No server listens on this display: tried again until the patience is used.
    const auto begin = Clock::now();
    qlm::CDisplayHold absent(":947", std::chrono::milliseconds(400));
    const auto waited = Clock::now() - begin;
    EXPECT_FALSE(absent.Reached());
    EXPECT_GT(absent.Tries(), 2);
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(5));

    // A name that does not parse stays so: one try.
    qlm::CDisplayHold unparsable("not a display", std::chrono::seconds(30));
    EXPECT_FALSE(unparsable.Reached());
    EXPECT_EQ(unparsable.Tries(), 1);
}

}  // namespace
