// Tool plug-ins placed as the program places them: probed by a plug-in
// manager, their procedures loaded by the procedure loader into a main menu,
// a side toolbox and toolbars on a frame window, with a scene controller for
// what they do.  Header only: it is for test programs that link quillon_ui
// (the frame's bar host) and include core_loader/loader_fakes.h's menus.
//
//   qltest::SceneStateGuard guard;
//   CScene scene;
//   qltest::PlacedPlugins placed(scene, {"magnet.qlp"});
//   QToolBar* bar = placed.Bar("Snapping Tools");
//   placed.Click(bar, 1);   // as a click on the second button
#pragma once
#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "core_loader/loader_fakes.h"
#include "support/qt_app.h"
#include "ui/bars/qt_bar_host.h"

namespace qltest {

class PlacedPlugins {
public:
    PlacedPlugins(CScene& scene, std::initializer_list<const char*> files) : scene_(scene) {
        for (const char* file : files) probed += plugins.ProbePlugin(std::string(QUILLON_BIN_DIR) + "/Plugins/", file);
        services.plugins = &plugins;
        services.menus = &menus;
        services.mainMenu = &mainMenu;
        services.popupMenu = &popupMenu;
        services.toolbox = &toolbox;
        services.bars = &bars;
        services.scene = &scene;
        loader = std::make_unique<qlm::CProcedureLoader>(services, toolBars, floatBars, mainProcs, popupProcs);
        loader->LoadPluginProcs();
    }
    // The plug-ins' hooks and tools go before their libraries do.
    ~PlacedPlugins() {
        scene_.Tools().ActivateProc(nullptr);
        for (int i = 0; i < plugins.Count(); ++i)
            if (plugins.Plugins()[i].module) scene_.Lists()->RemoveModule(plugins.Plugins()[i].module);
    }
    PlacedPlugins(const PlacedPlugins&) = delete;
    PlacedPlugins& operator=(const PlacedPlugins&) = delete;

    // The registered toolbar with that window text (before translation), or NULL.
    QToolBar* Bar(const char* name) {
        for (int i = 0; i < toolBars.Count(); ++i)
            if (std::string(toolBars.Bar(i)->name) == name) return toolBars.Bar(i)->toolbar;
        return nullptr;
    }
    static QAction* Button(QToolBar* bar, int index) {
        const QList<QAction*> actions = bar ? bar->actions() : QList<QAction*>();
        return index >= 0 && index < actions.size() ? actions[index] : nullptr;
    }
    static qlmProcsSet* Set(QToolBar* bar, int index) {
        QAction* a = Button(bar, index);
        return a ? reinterpret_cast<qlmProcsSet*>(a->property(QL_BUTTON_DATA).toULongLong()) : nullptr;
    }
    // A click on the button: its check flips and the registry handles it.
    static void Click(QToolBar* bar, int index) {
        if (QAction* a = Button(bar, index)) a->trigger();
    }
    // The main-menu procedure whose item has that text, or NULL.
    tMenuProc* MenuProc(const std::string& text) {
        for (int i = 0; i < mainProcs.Count(); ++i)
            if (mainProcs.At(i)->name == text) return mainProcs.At(i);
        return nullptr;
    }

private:
    // The application before the first widget.
    struct tAppFirst {
        tAppFirst() { EnsureQtApp(); }
    } app_;

public:
    int probed = 0;
    QMainWindow frame;
    qlm::CQtBarHost bars{&frame};
    FakeMenuHost menus;
    FakeMenu mainMenu;
    FakeMenu popupMenu;
    FakeToolbox toolbox;
    CPluginManager plugins;
    tFrameServices services;
    CToolBarSet toolBars{services};
    CFloatBarSet floatBars{services};
    qlm::CMenuProcTable mainProcs{MAINMENU_COMMAND_FIRST};
    qlm::CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    std::unique_ptr<qlm::CProcedureLoader> loader;

private:
    CScene& scene_;
};

}  // namespace qltest
