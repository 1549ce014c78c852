#include "ui/numericbar/bar_click.h"

#include "core/scene/scene.h"
#include "dravel/state.h"

std::function<void()> MakeSceneClickAction(CScene& scene, tActiveEditingView activeView,
                                           std::function<void(DWORD, DWORD)> after) {
    return [&scene, activeView = std::move(activeView), after = std::move(after)] {
        tBarClickTarget target;
        if (!activeView || !activeView(target)) return;
        int flags = 0;
        POINT press = target.mouse;
        POINT mouse = target.mouse;
        const DWORD down = scene.OnLButtonDown(target.dc, &flags, &press, &mouse, target.view);
        flags = 0;
        mouse = target.mouse;
        const DWORD up = scene.OnLButtonUp(target.dc, &flags, &press, &mouse, target.view);
        // The click's own words end with it: the shared block keeps no
        // address of them for a timer to read later.
        tProcParams& p = CurrentState.params;
        if (p.mousePoint == &mouse) p.mousePoint = nullptr;
        if (p.keyFlags == &flags) p.keyFlags = nullptr;
        if (after) after(down, up);
    };
}
