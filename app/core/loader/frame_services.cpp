/*
 * Resolves the optional parts of the frame at the moment of each call, so that a missing menu or
 * parameter block leads to a fallback or to no action.
 */
#include "core/loader/frame_services.h"

#include "dravel/state.h"

tProcParams& tFrameServices::Params() { return params ? *params : CurrentState.params; }

tMenuHandle tFrameServices::MainMenuBranch(const std::string& path) {
    if (!menus || !mainMenu) return nullptr;
    return GetMenuBranch(*menus, mainMenu, path, helpTitle);
}

void SetMenuCheck(tFrameServices& services, int id, bool checked) {
    if (!services.menus) return;
    if (tMenuHandle menu = FindMenuOfItem(*services.menus, services.mainMenu, id))
        services.menus->CheckItem(menu, id, checked);
}
