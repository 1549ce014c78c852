// The pages of the program's settings sheet: the sheet hands them the
// program's profile, a page reads its options from it when first shown in a
// run, keeps them there at the sheet's OK and drops them at Cancel; the
// About page is such a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/program_profile.h"
#include "platform/profile.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/settings/about_page.h"
#include "ui/settings/property_sheet.h"

namespace {

using qlm::CPropertySheet;

constexpr qlm::tProfileEntry kOption = qlm::profile_entries::kNormalsAuto;

// A page with one option (an integer) and the calls it got, in order.
class OptionPage : public qlm::CSettingsPage {
public:
    OptionPage() : CSettingsPage(4242, "Option") {}
    std::vector<std::string> calls;
    int shown = -1;  // the option as the page shows it
    int chosen = -1;

protected:
    void Load(const platform::Profile& profile) override {
        calls.push_back("Load");
        shown = chosen = qlm::ReadProfileInt(profile, kOption);
    }
    void Store(platform::Profile& profile) override {
        calls.push_back("Store");
        qlm::WriteProfileInt(profile, kOption, chosen);
    }
    void Discard() override {
        calls.push_back("Discard");
        chosen = shown;
    }
};

struct SheetRun {
    int result;
    const char* expectedCalls[2];
    int stored;  // the option in the profile file after the run
};

TEST(SettingsPage, TheSheetsOkKeepsThePagesChoiceAndCancelDropsIt) {
    qltest::EnsureQtApp();
    const SheetRun runs[] = {{IDOK, {"Load", "Store"}, 1}, {IDCANCEL, {"Load", "Discard"}, 0}};
    for (const SheetRun& run : runs) {
        SCOPED_TRACE(run.result);
        qltest::TempProfile temp;
        qltest::ScriptedPrompts prompts;
        CGlobalSettingsSheet sheet(nullptr, &temp.profile());
        auto* page = new OptionPage;
        const int index = sheet.AppendSettingsPage(page);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(page->Profile(), &temp.profile());
        sheet.SetActivePage(index);
        prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, run.result, [&](QObject*) {
                                  EXPECT_EQ(page->calls, std::vector<std::string>{"Load"});
                                  EXPECT_EQ(page->shown, 0);
                                  page->chosen = 1;
                                  return run.result;
                              }});
        EXPECT_EQ(sheet.DoModal(), run.result);
        EXPECT_EQ(page->calls, (std::vector<std::string>{run.expectedCalls[0], run.expectedCalls[1]}));
        platform::Profile reopened(temp.path());
        EXPECT_EQ(qlm::ReadProfileInt(reopened, kOption), run.stored);
        EXPECT_EQ(reopened.HasEntry(kOption.section, kOption.key), run.result == IDOK);
    }
}

TEST(SettingsPage, APageNotShownInTheRunGetsNeitherOkNorCancel) {
    qltest::EnsureQtApp();
    qltest::TempProfile temp;
    qltest::ScriptedPrompts prompts;
    CGlobalSettingsSheet sheet(nullptr, &temp.profile());
    auto* page = new OptionPage;
    sheet.AppendSettingsPage(page);
    sheet.SetActivePage(0);
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDOK, nullptr});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(page->calls.empty());
    EXPECT_FALSE(temp.profile().HasEntry(kOption.section, kOption.key));
}

TEST(SettingsPage, TheAboutPageIsTheSheetsFirstSettingsPageAndOkKeepsNothing) {
    qltest::EnsureQtApp();
    qltest::TempProfile temp;
    qltest::ScriptedPrompts prompts;
    CGlobalSettingsSheet sheet(nullptr, &temp.profile());
    auto* about = dynamic_cast<CAboutPage*>(sheet.Page(0));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(static_cast<qlm::CSettingsPage*>(about)->Profile(), &temp.profile());
    EXPECT_EQ(about->objectName(), "100");
    EXPECT_EQ(about->windowTitle(), "About");
    int asked = 0;
    about->plugins = [&asked] {
        ++asked;
        return static_cast<CPluginManager*>(nullptr);
    };
    int askedAtSetUp = 0;
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDOK, [&](QObject*) {
                              // The page's set-up wrote the counters.
                              askedAtSetUp = asked;
                              return IDOK;
                          }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_GE(askedAtSetUp, 1);
    EXPECT_EQ(about->CounterText(0), "0");
    EXPECT_TRUE(temp.profile().Sections("").empty());
}

}  // namespace
