// CMainFrame: the program's one top-level window.  It holds the main menu,
// the main toolbar, the five-pane status bar, the editing views (a
// CViewGrid), the side toolbox and the numeric bars, the bars' registries
// and places (a CBarManager), the timer slots with the periodic callbacks,
// and runs the closing sequence.  The document talks to it as its IDocumentFrame, and the
// scene file reads and writes the views' layout through tViewLayout.
#pragma once
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/command_registry.h"
#include "core/document/document_frame.h"
#include "core/importexport/import_export.h"
#include "core/loader/floatbar_set.h"
#include "core/loader/frame_services.h"
#include "core/loader/menu_procs.h"
#include "core/loader/toolbar_set.h"
#include "core/periodic/timer_callback_list.h"
#include "core/scenefile/scene_file.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/frame/bar_manager.h"
#include "ui/frame/frame_view_host.h"
#include "ui/frame/timer_slots.h"
#include "ui/frame/view_grid.h"
#include "ui/frame/view_layout.h"

class CDirect3D;
class CLanguageTable;
class CNumericBar;
class CQLMView;
class CQlmDoc;
class CAttributesSheet;
class CGlobalSettingsSheet;
class CSideMenuBar;
class CSideToolbox;
class QLabel;
class QMenu;
class QToolBar;

namespace platform {
class Profile;
}

constexpr int kStatusPaneCount = 5;
constexpr int kTickPeriodMs = 30;
constexpr int ID_APP_EXIT_ITEM = 57665;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_RECENT_FILE_FIRST = 57616;
constexpr int kRecentFileCount = 5;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP_CONTENTS = 57670;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
// M has an accelerator whose command nothing handles: the key is taken.
constexpr int ID_ACCELERATOR_M = 4330;
// The command of an accelerator's action (apart from the menu items' ids).
constexpr const char* kAcceleratorIdProperty = "qlAcceleratorId";

class CMainFrame : public QMainWindow, public IDocumentFrame, public tViewLayout {
    friend class CFrameViewHost;

public:
    CMainFrame(platform::Profile& profile, CDirect3D* engine);
    ~CMainFrame() override;

    // The program's frame (NULL while there is none).
    static CMainFrame* Instance();

    // Menus, toolbar, status bar, views (layout from the profile) and the
    // render engine's initialisation (retried once in the minimal
    // configuration).  False when the engine could not be initialised.
    bool Create();
    void SetDocument(CQlmDoc* document);
    CQlmDoc* Document() const { return document_; }
    void SetLanguage(CLanguageTable* language) { services_.language = language; }

    // Start-up steps.
    void CreateSettingsSheets();
    void CreateSideMenuBar();
    void CreateNumericBars();
    void RegisterBuiltinBars();
    void LoadPluginProcs(CPluginManager& plugins);
    // Toolbar places and visibility from the profile.
    void LoadToolBarLayout();

    // Every command of the menus, toolbar and accelerators.
    void OnCommand(int id);
    void OnTimer(int id);
    // Starts a window timer in the next slot; its id, or 0.
    int AddTimer(tTimerSlotCallback callback, int periodMs);
    // Stops timer `id` and frees its slot; false when the slot was free.
    bool KillTimer(int id);

    // The closing sequence; false when the user cancelled (nothing changed).
    bool RunClose();
    // The plug-ins' unload pass at the end of closing (default: the
    // application's plug-in manager).
    std::function<void()> unloadPlugins;

    // ---- views ----
    // The frame's active view (NULL when none); activation is refused while
    // a modal dialog runs.
    CQLMView* ActiveView() const;
    void ActivateView(CQLMView* view, bool notify = true);
    CQLMView* FullScreenView() const { return viewGrid_.FullScreenView(); }
    bool IsFullScreen() const { return viewGrid_.IsFullScreen(); }
    int FullScreenPane() const { return viewGrid_.FullScreenPane(); }
    // The views showing the 3D view type (only the full-screen view in
    // full-screen mode) are redrawn or disabled.
    void Redraw3DViews();
    void Disable3DViews();
    void LayoutViews();

    // ---- frame commands ----
    void OnFullScreen();
    void OnAttributes();
    // The global settings sheet at `page`: its modal result, 2 without a sheet.
    int ShowSettingsSheet(int page);
    CGlobalSettingsSheet* GlobalSettingsSheet() const { return globalSettingsSheet_; }
    CAttributesSheet* AttributesSheet() const { return attributesSheet_; }
    // The edit-mode buttons' checks from the edit mode, the level buttons'
    // from the tool level.
    void UpdateEditModeButtons();
    void OnUpdateLevelButtons();
    bool LocalAxesShown() const { return localAxes_; }
    // The main menu's texts through the language table.
    void LocaliseMenu();
    // The recent-file list of the File menu (newest first, at most five).
    void AddRecentFile(const std::string& path);
    const std::vector<std::string>& RecentFiles() const { return recentFiles_; }

    // ---- parts, for the host and tests ----
    CQLMView* View(int pane) const { return viewGrid_.View(pane); }
    QLabel* Pane(int pane) const { return panes_[static_cast<size_t>(pane)]; }
    QAction* FindAction(int id) const;
    // The frame's commands by id (the document's are in its own registry).
    const CCommandRegistry& Commands() const { return commands_; }
    QToolBar* MainToolBar() const { return mainToolBar_; }
    CSideMenuBar* SideMenuBar() const { return sideMenuBar_; }
    CSideToolbox* SideToolbox() const { return sideToolbox_.get(); }
    CNumericBar* NumericBar(int n) const { return numericBars_[static_cast<size_t>(n)]; }
    CToolBarSet& ToolBars() { return bars_.ToolBars(); }
    CFloatBarSet& FloatBars() { return bars_.FloatBars(); }
    CMenuProcTable& MainMenuProcs() { return mainMenuProcs_; }
    CTimerCallbackList& CallbackList() { return callbackList_; }
    const CTimerSlots& TimerSlots() const { return timerSlots_; }
    tFrameServices& Services() { return services_; }
    // The program's profile.
    platform::Profile& AppProfile() { return profile_; }
    bool Shown() const { return shown_; }
    // Shows the window for the first time where the profile's "Main Window"
    // section left it, inside the screen; maximized and filling the screen
    // (where a window manager may maximise it) when the profile says so or
    // holds no placement.
    void ShowAtStart();

    // ---- ISceneFrame / IDocumentFrame ----
    void SetPaneText(int pane, const char* text) override;
    void RedrawViews() override;
    void EndTool() override;
    void DisableNumericBars() override;
    void SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) override;
    std::string UndoLabel() override { return undoText_; }
    std::string RedoLabel() override { return redoText_; }
    void SetModified(bool modified) override;
    bool IsShown() override { return shown_; }
    void ResetViews() override;
    void ReleaseActiveTool() override;
    void MarkActiveViewActive() override;
    void RefreshLevelButtons() override { OnUpdateLevelButtons(); }
    void RefreshEditModeButtons() override { UpdateEditModeButtons(); }
    IMenuHost* MenuHost() override { return &menuHost_; }
    tMenuHandle MainMenu() override;
    tViewLayout* ViewLayout() override { return this; }
    void DeviceFlagChanged(DWORD flag, int on) override;

    // ---- tViewLayout ----
    bool GetLayout(qlmViewDescriptor (&views)[4]) override;
    void SetLayout(const qlmViewDescriptor (&views)[4]) override;
    tViewDescriptors Layout() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildViews();
    // The views and the render engine; false when the engine failed twice.
    bool CreateClient();
    // Software rendering is a setting of the whole program, but every view
    // mirrors the engine's device flags and gives them back when it draws:
    // each view's copy carries the setting.
    void ApplySoftwareFlagToViews();
    void BuildPopupMenu();
    QAction* AddItem(QMenu* menu, int id, const char* text);
    void AddAccelerator(int id, const QKeySequence& keys);
    QAction* AddButton(int id, const char* text, bool checkable);
    // The frame's commands: the bars' and menus' own, then the editing-state
    // ones; the document's come after them (its own registry).
    void RegisterCommands();
    void RegisterFrameCommands();
    // A document command, run while enabled; the file then goes to the
    // recent-file list when it was opened or saved under a new name.
    void RunDocumentCommand(int id);
    void ToggleToolboxDocking();
    void OnModeCommand(int id);
    void OnAlwaysActive();
    void OnEditModeCommand(int id);
    void ShowAxisSet(bool local);
    void OnLevelCommand(int id);
    void OnTexturesBrowser();
    void OnMaterialEditor();
    void OnDataBrowser();
    void OnCustomToolButton(int id);
    void OnAbout();
    void OnContextHelp();
    // F6 / Shift+F6: the next or previous split view becomes the active one.
    void ActivateNextPane(bool previous);
    void SetButtonChecked(int id, bool checked);
    void LoadRecentFiles();
    void SaveRecentFiles();
    void RebuildRecentMenu();
    void UpdateCommandStates();
    // The float bars where the profile left them (once), then the periodic tick.
    void RestoreFloatBars();
    void StartAutoSave();
    void RunMainMenuProc(int id);
    void RunImportExport(int id);
    // Calls one entry of a menu procedure (its stored entry, or for a dynamic
    // plug-in the entry found by name + suffix while the plug-in is loaded).
    DWORD CallMenuEntry(const tMenuProc& proc, tProcedure stored, const char* suffix, tProcParams& params);
    // Activate of a command item; a check item's mark toggled, then Activate
    // when it is now checked, else Deactivate.
    DWORD RunMenuProc(const tMenuProc& proc, QAction* action, tProcParams& params);
    // After a menu procedure: the scene notified and updated, the result
    // flags applied, the views redrawn (a main-menu item repaints the bars
    // before its result flags are applied).
    void FinishMenuProc(DWORD r, bool mainMenu);
    void SaveConfiguration();
    void UpdateTitle();
    void BindToolboxTools();

    platform::Profile& profile_;
    CDirect3D* engine_;
    CQlmDoc* document_ = nullptr;
    CQtMenuHost menuHost_;
    CQtBarHost barHost_;
    tFrameServices services_;
    CCommandRegistry commands_;
    CBarManager bars_;
    CMenuProcTable mainMenuProcs_{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs_{POPUPMENU_COMMAND_FIRST};
    CTimerCallbackList callbackList_;
    CTimerSlots timerSlots_;

    QToolBar* mainToolBar_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    std::array<QLabel*, kStatusPaneCount> panes_{};
    CFrameViewHost viewHost_{*this};
    tImportExportHost importExport_;
    CViewGrid viewGrid_;
    CGlobalSettingsSheet* globalSettingsSheet_ = nullptr;
    CAttributesSheet* attributesSheet_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::vector<std::string> recentFiles_;
    std::string editMenuText_ = "&Edit";
    std::string undoText_ = "&Undo";
    std::string redoText_ = "&Redo";
    bool localAxes_ = false;       // the local-axis button set is shown
    bool softwareForced_ = false;  // Force Software (profile, minimal configuration, command)
    CSideMenuBar* sideMenuBar_ = nullptr;
    std::unique_ptr<CSideToolbox> sideToolbox_;  // the loader's view of sideMenuBar_
    std::array<CNumericBar*, 3> numericBars_{};

    bool shown_ = false;
    bool closed_ = false;
};
