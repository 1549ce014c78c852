// Every label and button of every bar shown at a new user's first start
// shows its whole text at the default font: the text fits the room its
// control gives it, and no other control of the bar lies over it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::ToString;

// A button has a control record beside its text record.
bool SameControl(const e2e::DumpControl& c, const e2e::DumpText& t) {
    return c.className == t.className && ToString(c.rect) == ToString(t.rect);
}

// What is cut or covered, one line each (empty when every text is whole).
std::string CutTexts(const FrameDump& d) {
    std::ostringstream out;
    for (const e2e::DumpText& t : d.texts) {
        const std::string name = "\"" + t.text + "\" (" + t.className + ") of " + t.owner + " " + ToString(t.rect);
        if (t.needWidth > t.roomWidth || t.needHeight > t.roomHeight)
            out << name << " needs " << t.needWidth << "x" << t.needHeight << ", has " << t.roomWidth << "x"
                << t.roomHeight << "\n";
        for (const e2e::DumpText& other : d.texts)
            if (&other < &t && other.owner == t.owner && other.rect.Intersects(t.rect))
                out << name << " and \"" << other.text << "\" " << ToString(other.rect) << " lie over each other\n";
        for (const e2e::DumpControl& c : d.controls)
            if (c.owner == t.owner && !SameControl(c, t) && c.className.find("Scroll") == std::string::npos &&
                c.rect.Intersects(t.rect))
                out << name << " lies under " << c.className << " " << ToString(c.rect) << "\n";
    }
    return out.str();
}

class BarTexts : public ::testing::TestWithParam<e2e::Size> {};

TEST_P(BarTexts, EveryLabelAndButtonOfTheFirstStartShowsItsWholeText) {
    e2e::Session s({GetParam()});
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump first = s.WaitForSettled();
    ASSERT_FALSE(first.texts.empty()) << s.Report();
    const std::string cut = CutTexts(first);
    EXPECT_TRUE(cut.empty()) << cut;
    ASSERT_TRUE(s.Quit()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, BarTexts, ::testing::Values(e2e::Size{1280, 1024}, e2e::Size{1600, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
