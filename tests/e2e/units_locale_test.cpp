// The Units page of the settings on a German desktop, as a user meets it
// under openbox: the stored unit's coefficient shows in the form the page
// reads back ("1.0600"), and "Update unit properties" without an edit, then
// OK, keeps the stored coefficient (10600) at the exit.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"
#include "platform/profile.h"

namespace {

using e2e::FrameDump;

constexpr const char* kSheet = "Quillon Global Settings";
constexpr const char* kUnit = "Plugins settings\\sightline\\Unit0";
constexpr int kCoefficient = 1004;  // the page's coefficient field
constexpr int kUpdate = 1010;       // "Update unit properties"

bool GermanLocaleInstalled() {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool there = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, before.c_str());
    return there;
}

const e2e::DumpItem* PageTab(const FrameDump& d, const std::string& text) {
    for (const e2e::DumpItem& tab : d.pageTabs)
        if (tab.owner == kSheet && tab.text == text) return &tab;
    return nullptr;
}

TEST(UnitsOnAGermanDesktop, TheCoefficientShowsAsItReadsBackAndAnUpdateWithoutAnEditKeepsIt) {
    if (!GermanLocaleInstalled()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/deps.sh makes it)";
    e2e::Session s({.screen = {1600, 1000}, .windowManager = true},
                   {.launcher = {}, .environment = {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"}});
    {
        platform::Profile profile(s.ProfilePath());
        profile.WriteProfileInt("Plugins settings\\sightline\\Units", "Total Units", 1);
        profile.WriteProfileString(kUnit, "FullName", "Arena meters");
        profile.WriteProfileString(kUnit, "ShortName", "am");
        profile.WriteProfileInt(kUnit, "coefficient", 10600);
        profile.WriteProfileInt(kUnit, "flags", 3);  // kept, and the display unit
        ASSERT_TRUE(profile.Flush());
    }
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    ASSERT_TRUE(s.PickMenu("Options", {"Settings..."})) << s.Report();
    const unsigned long sheet = s.WaitForWindow("^Quillon Global Settings$");
    ASSERT_TRUE(sheet) << s.Report();
    s.Focus(sheet);
    FrameDump d = s.WaitForDump([](const FrameDump& f) { return PageTab(f, "Units") != nullptr; });
    const e2e::DumpItem* tab = PageTab(d, "Units");
    ASSERT_TRUE(tab) << s.Report();
    s.Click(tab->rect.Centre().x, tab->rect.Centre().y);
    d = s.WaitForDump([](const FrameDump& f) {
        const e2e::DumpControl* c = f.Control(kSheet, kCoefficient);
        return c && c->exposed && !c->text.empty();
    });
    const e2e::DumpControl* coefficient = d.Control(kSheet, kCoefficient);
    ASSERT_TRUE(coefficient) << s.Report();
    EXPECT_EQ(coefficient->text, "1.0600");

    ASSERT_TRUE(e2e::ClickControl(s, kSheet, kUpdate));
    d = s.WaitForSettled();
    ASSERT_TRUE(d.Control(kSheet, kCoefficient)) << s.Report();
    EXPECT_EQ(d.Control(kSheet, kCoefficient)->text, "1.0600");
    ASSERT_TRUE(e2e::ClickControl(s, "OK"));
    // The update redraws through a change notice, so the exit asks about
    // the untouched scene: no save.
    s.Key("alt+x");
    ASSERT_TRUE(s.WaitForWindow("^Quillon$")) << s.Report();
    s.WaitForDump([](const FrameDump& f) { return f.Control("Quillon", "&No") != nullptr; });
    ASSERT_TRUE(e2e::ClickControl(s, "&No"));
    ASSERT_TRUE(s.WaitForExit()) << s.Report();

    platform::Profile kept(s.ProfilePath());
    EXPECT_EQ(kept.GetProfileInt(kUnit, "coefficient", 0), 10600);
    EXPECT_EQ(kept.GetProfileString(kUnit, "FullName", ""), "Arena meters");
}

}  // namespace
