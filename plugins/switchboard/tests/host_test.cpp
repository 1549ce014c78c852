// switchboard.qlp as the program runs it: found by the plug-in manager
// beside a real tool plug-in, its start-up reading the profile and putting
// the key procedure on the key-down list, a key selecting a tool, and its
// close writing the bindings back.
#include <gtest/gtest.h>

#include <cstring>

#include <QWidget>
#include <memory>
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "platform/profile.h"
#include "platform/scripted.h"
#include "qt_app.h"
#include "sdk/eventlists.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/temp_folders.h"
#include "switchboard/logic/hotkeys.h"

namespace {

using namespace switchboard;

// Dispatch is a plain function and cannot reach the fixture, so SetUp publishes the manager here
// and TearDown takes it away.
CPluginManager* gManager = nullptr;
// -1 means nothing was invoked, which keeps that apart from plug-in 0 and procedure 0, the values
// the key test expects.
int gInvokedPlugin = -1, gInvokedProc = -1;
int gShownPage = -1;
// Starting at 99 keeps a sheet that was never shown from looking like an empty key list.
int gKeyProcsWhileShown = 99;
std::unique_ptr<QWidget> gPage;  // the settings sheet owns the pages it is given

// Plays the program's side of the system requests. Arguments arrive as integers holding addresses,
// and answers are written through them.
uintptr_t Dispatch(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    if (code == SR_GET_PLUGINS && gManager) {
        *reinterpret_cast<sPlugin**>(a4) = gManager->Plugins();
        *reinterpret_cast<int*>(a5) = gManager->Count();
        return 1;
    }
    if (code == SR_ADD_SETTINGS_PAGE) {
        gPage.reset(reinterpret_cast<QWidget*>(a4));
        // The page's index in the sheet; the menu command is expected to hand the same 3 back with
        // SR_SHOW_SETTINGS.
        return 3;
    }
    if (code == SR_SHOW_SETTINGS) {
        gShownPage = *reinterpret_cast<int*>(a4);
        // Counted during the request, since the command has put the key procedure back by the time
        // it returns.
        gKeyProcsWhileShown = CurrentState.params.procLists->GetList(EL_KEYDOWN)->Count();
        return IDOK;
    }
    if (code == SR_INVOKE_PROC) {
        gInvokedPlugin = *reinterpret_cast<int*>(a4);
        gInvokedProc = *reinterpret_cast<int*>(a5);
    }
    return 0;
}

class SwitchboardHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.valid());
        // The tests rely on reshaper being plug-in 0 and switchboard plug-in 1; the assertion on
        // Plugin(1) below checks the latter.
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "reshaper.qlp").empty());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "switchboard.qlp").empty());
        gManager = &manager_;
        saved_ = CurrentState.params;
        // The request function and the lists must be in place before discovery, which is given
        // these parameters.
        CurrentState.params.systemRequest = &Dispatch;
        CurrentState.params.procLists = &lists_;
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        ASSERT_EQ(manager_.Count(), 2);
        ASSERT_NE(std::strstr(manager_.Plugin(1)->path, "switchboard.qlp"), nullptr);
        // A copy for calling exports directly, with switchboard's own module as the instance.
        // Later changes to CurrentState.params, such as keyFlags, do not reach it.
        params_ = CurrentState.params;
        params_.pluginInstance = manager_.Plugin(1)->module;
    }
    void TearDown() override {
        // Unloading comes first, while the parameters still point at Dispatch and lists_; the
        // saved ones are put back afterwards.
        manager_.UnloadAll(&CurrentState.params);
        gPage.reset();
        CurrentState.params = saved_;
        gManager = nullptr;
    }
    DWORD Call(const char* name) {
        auto proc = reinterpret_cast<tProcedure>(manager_.Plugin(1)->GetProc(name));
        // A missing export gives a value that no test expects, so it fails the comparison instead
        // of passing for a result of 0.
        return proc ? proc(&params_) : 0xFFFFFFFF;
    }

    platform::ScriptedBackend keys;
    platform::BackendScope scope{&keys};
    qltest::TempProfile profile_;
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    CProcsListSet lists_;
    tProcParams saved_{};
    tProcParams params_{};
};

TEST_F(SwitchboardHostTest, StoredKeySelectsTheToolAndIsWrittenBackAtClose) {
    const std::string section = std::string(kBaseSection) + "Modify...\\Move";
    {
        platform::Profile p;
        p.WriteProfileInt(section.c_str(), "HasHotKeys", 1);
        // Bits 24 and 25 set and both modifier bytes 0, so the packed value is 0x0300004D.
        p.WriteProfileInt(section.c_str(), kJustSelect, 0x03000000 | 'M');  // M, enabled, selecting
        p.WriteProfileInt(kBaseSection, "Active", 1);
        // No loaded plug-in offers this tool; its section is there to check that the close
        // rebuilds the base section.
        p.WriteProfileInt((std::string(kBaseSection) + "Gone\\Tool").c_str(), "HasHotKeys", 1);
    }
    EXPECT_EQ(Call("HotKeysLoaderPre"), 0x2000u);
    CProcsList* keyList = lists_.GetList(EL_KEYDOWN);
    ASSERT_NE(keyList, nullptr);

    int key = 'M';
    CurrentState.params.keyFlags = &key;
    lists_.ProcessPre(EL_KEYDOWN, &CurrentState.params);
    EXPECT_EQ(gInvokedPlugin, 0) << "reshaper is the first plug-in";
    EXPECT_EQ(gInvokedProc, 0) << "Move is its first procedure";

    EXPECT_EQ(Call("HotKeysOFF"), 0u);
    gInvokedPlugin = -1;
    // Set again so that the second press does not depend on what the first one left in the
    // variable.
    key = 'M';
    lists_.ProcessPre(EL_KEYDOWN, &CurrentState.params);
    EXPECT_EQ(gInvokedPlugin, -1) << "off the key list";
    Call("HotKeysON");

    EXPECT_EQ(Call("HotKeysLoaderPost"), 0u);
    // A fresh Profile, so the values checked are those the close stored.
    platform::Profile back;
    EXPECT_EQ(back.GetProfileInt(section.c_str(), kJustSelect, 0), 0x03000000 | 'M');
    EXPECT_EQ(back.GetProfileInt(kBaseSection, "Active", 0), 1);
    EXPECT_FALSE(back.HasSection((std::string(kBaseSection) + "Gone").c_str()))
        << "a tool that no longer exists is dropped";
}

// The menu command shows the sheet at the page, with the key procedure off
// the key list meanwhile.  It reports no change (no redraw either): the
// page touches no scene data, and the host counts a redraw as a change.
TEST_F(SwitchboardHostTest, MenuCommandShowsThePageAndReportsNoChangeInPlaceOfARedraw) {
    // Qt needs an application object before a widget is made, and the start-up call makes the
    // page.
    switchboard::test::EnsureApp();
    {
        platform::Profile p;
        p.WriteProfileInt(kBaseSection, "Active", 1);
    }
    Call("HotKeysLoaderPre");
    ASSERT_NE(gPage, nullptr);
    EXPECT_EQ(gPage->objectName(), "21000");
    // Taken after start-up, so the count includes the key procedure that must be gone while the
    // sheet is shown.
    const int before = lists_.GetList(EL_KEYDOWN)->Count();
    EXPECT_EQ(Call("HotKeysActivate"), PR_NONE);
    EXPECT_EQ(gShownPage, 3);
    EXPECT_EQ(gKeyProcsWhileShown, before - 1);
    EXPECT_EQ(lists_.GetList(EL_KEYDOWN)->Count(), before);
    Call("HotKeysLoaderPost");
}

}  // namespace
