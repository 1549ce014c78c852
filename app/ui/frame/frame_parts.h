// What the main frame is made of: the hosts and services it gives the
// procedure loader and the bar registries, its command registry, menus,
// bars, sheets, status panes and views, its timers, and the state of its
// window.  The frame owns one; its commands and its view host work on it.
#pragma once
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "core/commands/command_registry.h"
#include "core/importexport/import_export.h"
#include "core/loader/frame_services.h"
#include "core/loader/menu_procs.h"
#include "core/periodic/timer_callback_list.h"
#include "core/scenefile/scene_file.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/frame/bar_manager.h"
#include "ui/frame/frame_ids.h"
#include "ui/frame/menu_builder.h"
#include "ui/frame/recent_files.h"
#include "ui/frame/timer_slots.h"
#include "ui/frame/view_grid.h"

namespace qlm {
class CSideToolbox;
}  // namespace qlm

class CAttributesSheet;
class CDirect3D;
class CGlobalSettingsSheet;
class CNumericBar;
class CQlmDoc;
class CSideMenuBar;
class QLabel;
class QToolBar;

namespace platform {
class Profile;
}

namespace qlm {

// The split views' layout the scene file reads and writes.  A scene file
// carries the device flags of the machine that wrote it: the views take
// the program's software setting again after it.
class FrameViewLayout : public tViewLayout {
public:
    FrameViewLayout(qlm::CViewGrid& grid, const bool& softwareForced) : grid_(grid), softwareForced_(softwareForced) {}
    bool GetLayout(qlmViewDescriptor (&views)[4]) override;
    void SetLayout(const qlmViewDescriptor (&views)[4]) override;

private:
    qlm::CViewGrid& grid_;
    const bool& softwareForced_;
};

struct FrameParts {
    // `run` is the frame's command entry, for menus, keys and buttons.
    FrameParts(QMainWindow& window, platform::Profile& appProfile, CDirect3D* renderEngine,
               const std::function<void(int)>& run);
    ~FrameParts();

    platform::Profile& profile;
    CDirect3D* engine;
    CQlmDoc* document = nullptr;
    qlm::CQtMenuHost menuHost;
    qlm::CQtBarHost barHost;
    tFrameServices services;
    qlm::CCommandRegistry commands;
    qlm::CBarManager bars;
    qlm::CMenuProcTable mainMenuProcs{MAINMENU_COMMAND_FIRST};
    qlm::CMenuProcTable popupProcs{POPUPMENU_COMMAND_FIRST};
    CTimerCallbackList callbackList;
    qlm::CTimerSlots timerSlots;
    MenuBuilder menus;
    RecentFileList recent;

    bool localAxes = false;       // the local-axis button set is shown
    bool softwareForced = false;  // Force Software (profile, minimal configuration, command)
    bool shown = false;
    bool closed = false;

    QToolBar* mainToolBar = nullptr;
    std::array<QLabel*, kStatusPaneCount> panes{};
    POINT menuPoint{};  // the pointer point of a main-menu item's call: (0, 0)
    tImportExportHost importExport;
    qlm::CViewGrid viewGrid;
    FrameViewLayout viewLayout{viewGrid, softwareForced};
    CGlobalSettingsSheet* globalSettingsSheet = nullptr;
    CAttributesSheet* attributesSheet = nullptr;
    CSideMenuBar* sideMenuBar = nullptr;
    std::unique_ptr<qlm::CSideToolbox> sideToolbox;  // the loader's view of sideMenuBar
    std::array<CNumericBar*, 3> numericBars{};
};

}  // namespace qlm
