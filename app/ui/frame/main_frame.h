// CMainFrame: the program's one top-level window, made of its parts
// (frame_parts.h: menus, toolbar, status panes, views, side toolbox, numeric
// bars, bar registries, timers), with its commands in its command registry
// (frame_command_handlers.h).  It creates the parts, dispatches commands and
// timers and runs the closing sequence; the document talks to it as its
// IDocumentFrame.
#pragma once
#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "core/document/document_frame.h"
#include "ui/frame/frame_parts.h"
#include "ui/frame/frame_view_host.h"
#include "ui/read_progress_dialog.h"

class CLanguageTable;
class CPluginManager;
class CQLMView;

class CMainFrame : public QMainWindow, public IDocumentFrame {
public:
    CMainFrame(platform::Profile& profile, CDirect3D* engine);
    ~CMainFrame() override;

    // Menus, toolbar, status bar, views (layout from the profile) and the
    // render engine's initialisation (retried once in the minimal
    // configuration).  False when the engine could not be initialised.
    bool Create();
    void SetDocument(CQlmDoc* document);
    CQlmDoc* Document() const { return parts_.document; }
    void SetLanguage(CLanguageTable* language) { parts_.services.language = language; }

    // Start-up steps; the last one places the toolbars as the profile says.
    void CreateSettingsSheets();
    void CreateSideMenuBar();
    void CreateNumericBars();
    void RegisterBuiltinBars();
    void LoadPluginProcs(CPluginManager& plugins);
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
    // The closing sequence without its questions, for a session that ends
    // without the user (SIGTERM, SIGHUP): an unsaved scene is kept as the
    // auto-save copy (core/startup/kept_scene.h), never in its own file.
    void EndSession();
    // The plug-ins' unload pass at the end of closing (default: the
    // application's plug-in manager).
    std::function<void()> unloadPlugins;

    // ---- views (activation is refused while a modal dialog runs) ----
    CQLMView* ActiveView() const { return parts_.viewGrid.ActiveView(); }
    void ActivateView(CQLMView* view, bool notify = true) { parts_.viewGrid.Activate(view, notify); }
    CQLMView* View(int pane) const { return parts_.viewGrid.View(pane); }
    CQLMView* FullScreenView() const { return parts_.viewGrid.FullScreenView(); }
    bool IsFullScreen() const { return parts_.viewGrid.IsFullScreen(); }
    int FullScreenPane() const { return parts_.viewGrid.FullScreenPane(); }
    void Redraw3DViews();
    void Disable3DViews();
    void LayoutViews();

    // ---- frame commands ----
    void OnAttributes();
    // The global settings sheet at `page`: its modal result, 2 without a sheet.
    int ShowSettingsSheet(int page);
    // The edit-mode buttons' checks from the edit mode, the level buttons'
    // from the tool level.
    void UpdateEditModeButtons();
    void OnUpdateLevelButtons();
    bool LocalAxesShown() const { return parts_.localAxes; }
    // The main menu's texts through the language table.
    void LocaliseMenu();
    // The recent-file list of the File menu (newest first, at most five).
    void AddRecentFile(const std::string& path) { parts_.recent.Add(path); }
    const std::vector<std::string>& RecentFiles() const { return parts_.recent.Files(); }
    // "<document title>[*] - Quillon".
    void UpdateTitle();

    // ---- parts, for the host and tests ----
    QLabel* Pane(int pane) const { return parts_.panes[static_cast<size_t>(pane)]; }
    QAction* FindAction(int id) const;
    QToolBar* MainToolBar() const { return parts_.mainToolBar; }
    CSideMenuBar* SideMenuBar() const { return parts_.sideMenuBar; }
    qlm::CSideToolbox* SideToolbox() const { return parts_.sideToolbox.get(); }
    CNumericBar* NumericBar(int n) const { return parts_.numericBars[static_cast<size_t>(n)]; }
    CGlobalSettingsSheet* GlobalSettingsSheet() const { return parts_.globalSettingsSheet; }
    CAttributesSheet* AttributesSheet() const { return parts_.attributesSheet; }
    CToolBarSet& ToolBars() { return parts_.bars.ToolBars(); }
    CFloatBarSet& FloatBars() { return parts_.bars.FloatBars(); }
    qlm::CMenuProcTable& MainMenuProcs() { return parts_.mainMenuProcs; }
    CTimerCallbackList& CallbackList() { return parts_.callbackList; }
    const qlm::CTimerSlots& TimerSlots() const { return parts_.timerSlots; }
    tFrameServices& Services() { return parts_.services; }
    platform::Profile& AppProfile() { return parts_.profile; }
    bool Shown() const { return parts_.shown; }
    // The first show, where the profile's "Main Window" section left the window.
    void ShowAtStart() { parts_.bars.ShowAtStart(); }

    // ---- ISceneFrame / IDocumentFrame ----
    void SetPaneText(int pane, const char* text) override;
    void RedrawViews() override;
    void EndTool() override { ReleaseActiveTool(); }
    void DisableNumericBars() override;
    void SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) override;
    std::string UndoLabel() override { return parts_.menus.UndoText(); }
    std::string RedoLabel() override { return parts_.menus.RedoText(); }
    void SetModified(bool modified) override;
    bool IsShown() override { return parts_.shown; }
    void ResetViews() override;
    void ReleaseActiveTool() override;
    void MarkActiveViewActive() override;
    void RefreshLevelButtons() override { OnUpdateLevelButtons(); }
    void RefreshEditModeButtons() override { UpdateEditModeButtons(); }
    IMenuHost* MenuHost() override { return &parts_.menuHost; }
    tMenuHandle MainMenu() override;
    tViewLayout* ViewLayout() override { return &parts_.viewLayout; }
    void DeviceFlagChanged(DWORD flag, int on) override;
    bool ShowProgress(const std::string& text, uint64_t done, uint64_t total) override {
        return readProgress_.Step(text, done, total);
    }
    void EndProgress() override { readProgress_.Close(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildStatusBar();
    // The views and the render engine; false when the engine failed twice.
    bool CreateClient();
    // Every view's copy of the engine's device flags carries the program's
    // software setting (a view gives its flags back to the engine when it draws).
    void ApplySoftwareFlagToViews() { parts_.viewGrid.ApplySoftwareFlag(parts_.softwareForced); }
    // A document command, run while enabled; the file then goes to the
    // recent-file list when it was opened or saved under a new name.
    void RunDocumentCommand(int id);
    void StartAutoSave();
    // The closing sequence after the save question: bars, profile, plug-ins.
    void FinishClose();
    void SaveConfiguration();
    void BindToolboxTools();

    qlm::FrameParts parts_;
    qlm::CFrameViewHost viewHost_{*this, parts_};
    qlm::CReadProgressDialog readProgress_{this};
};
