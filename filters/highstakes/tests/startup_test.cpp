// highstakes.qlf at the program's start-up: found in Filters/ beside the
// real sightline.qlp in Plugins/, both started by the plug-in manager; the
// filter's unit is then in sightline's list of units.
#include <gtest/gtest.h>

#include <QListWidget>
#include <memory>

#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/state.h"
#include "dravel_ui/property_page.h"
#include "fennick/direct3d.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

CPluginManager* gManager = nullptr;
QWidget* gUnitsPage = nullptr;

// PostSystemRequest as far as the start-up goes: the settings page is kept,
// plug-ins' codes go to their servers, the rest answers 0.
uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    if (code == SR_ADD_SETTINGS_PAGE) {
        gUnitsPage = reinterpret_cast<QWidget*>(a4);
        return 0;
    }
    tSystemRequest handler = gManager ? gManager->FindSystemRequest(code) : nullptr;
    return handler ? handler(code, a2, a3, a4, a5) : 0;
}

TEST(HighstakesStartup, TheUnitIsInSightlinesListAfterStartUp) {
    qltest::TempProfile home;
    qltest::ScriptedPrompts prompts;
    qltest::TempProgramFolder folder;
    ASSERT_TRUE(folder.valid());
    ASSERT_FALSE(folder.copyPlugin("Filters", "highstakes.qlf").empty());
    ASSERT_FALSE(folder.copyPlugin("Plugins", "sightline.qlp").empty());

    CPluginManager manager;
    gManager = &manager;
    CDirect3D engine;
    tProcParams& params = CurrentState.params;
    const tProcParams saved = params;
    params.systemRequest = &Dispatch;
    params.engine = &engine;
    DiscoverPlugins(manager, folder.path(), nullptr, &params);
    ASSERT_EQ(manager.Count(), 2);
    manager.SafeLoadAll(&params);

    ASSERT_NE(gUnitsPage, nullptr);
    std::unique_ptr<QWidget> page(gUnitsPage);  // the host's sheet owns the page
    page->show();
    qobject_cast<CPropertyPage*>(page.get())->OnInitDialog();  // as the sheet fills it at its opening
    auto* list = page->findChild<QListWidget*>("1000");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Generic Quillon unit", "NFS4 meters"}));

    manager.UnloadAll(&params);
    page.reset();
    gUnitsPage = nullptr;
    gManager = nullptr;
    params = saved;
}

}  // namespace
