// One tool plug-in placed by the procedure loader into a side toolbox that
// records its buttons, beside a main menu and a pop-up menu, for tests that
// check which buttons a plug-in offers and the handler sets behind them.
// Header only: for test programs that link quillon_core.
//
//   qltest::ToolboxPlacement placed(std::string(QUILLON_BIN_DIR) + "/Plugins/", "reshaper.qlp");
//   ASSERT_EQ(placed.probed, 1);
//   const auto& buttons = placed.toolbox.buttons;
#pragma once
#include <memory>
#include <string>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "core_loader/loader_fakes.h"

namespace qltest {

class ToolboxPlacement {
public:
    ToolboxPlacement(const std::string& folder, const char* file) {
        probed = plugins.ProbePlugin(folder, file);
        services.plugins = &plugins;
        services.menus = &menus;
        services.mainMenu = &mainMenu;
        services.popupMenu = &popupMenu;
        services.toolbox = &toolbox;
        services.scene = &scene;
        loader = std::make_unique<qlm::CProcedureLoader>(services, toolBars, floatBars, mainProcs, popupProcs);
        loader->LoadPluginProcs();
    }
    ToolboxPlacement(const ToolboxPlacement&) = delete;
    ToolboxPlacement& operator=(const ToolboxPlacement&) = delete;

    // The plug-in manager goes last: the scene and the loader's tables go
    // before the plug-in's library does.
    CPluginManager plugins;
    int probed = 0;
    CScene scene;
    FakeMenuHost menus;
    FakeMenu mainMenu;
    FakeMenu popupMenu;
    FakeToolbox toolbox;
    tFrameServices services;
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    qlm::CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    qlm::CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    std::unique_ptr<qlm::CProcedureLoader> loader;
};

}  // namespace qltest
