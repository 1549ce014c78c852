/*
 * Runs the main window from construction to closing. Create builds the menus, toolbar, status
 * panes, views and engine; separate start-up steps then add the sheets, side bar, numeric bars and
 * plug-in procedures. Commands try the frame's registry first and the document second, while Qt
 * timers are mapped to slots whose callbacks return flags that decide what is redrawn. Two flags
 * steer the whole: redraws, view layout and timer callbacks wait for `shown`, set by the first
 * show event, and `closed` keeps the closing sequence from running twice.
 */
#include "ui/frame/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/language/language_table.h"
#include "core/loader/menu_host.h"
#include "core/loader/proc_loader.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/result_actions.h"
#include "core/settings/program_profile.h"
#include "core/startup/debug_log.h"
#include "core/startup/kept_scene.h"
#include "core/startup/quillon_app.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/plugin.h"
#include "sdk/procsset.h"
#include "sdk/results.h"
#include "ui/commands/frame_commands.h"
#include "ui/frame/frame_command_handlers.h"
#include "ui/frame/frame_dump.h"
#include "ui/frame/main_toolbar.h"
#include "ui/frame/menu_proc_calls.h"
#include "ui/frame/side_toolbox.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui/settings/about_page.h"
#include "ui/settings/property_sheet.h"
#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

using qlm::CMenuProcTable;
using qlm::CProcedureLoader;
using qlm::CQtMenuHost;
using qlm::CSideToolbox;
using qlm::CTimerSlots;

namespace {

constexpr DWORD kMinimalDeviceFlags = 0x422;

using tAutoSaveProc = DWORD (*)(DWORD);

// The program's own exported AutoSave, found by name in its module as a
// plug-in would find it; the document's entry when the export is missing.
tTimerSlotCallback AutoSaveCallback() {
    // The exported function takes a plain DWORD, so the wrapper passes 0 and drops the parameter
    // block that timer callbacks receive.
    if (auto proc = platform::moduleExportAs<tAutoSaveProc>(platform::programModule(), "AutoSave"))
        return [proc](tProcParams*) { return proc(0); };
    return [](tProcParams*) { return CQlmDoc::RunAutoSave(); };
}

}  // namespace

// The command callback and the registered commands keep pointers or references to this frame and
// its parts, so they must not be used after the frame is gone. unloadPlugins is a replaceable
// member; FinishClose calls whatever it holds at that time, and the default looks up the
// application only then.
CMainFrame::CMainFrame(platform::Profile& profile, CDirect3D* engine)
    : parts_(*this, profile, engine, [this](int id) { OnCommand(id); }) {
    setWindowTitle("Quillon");
    parts_.services.menus = &parts_.menuHost;
    parts_.services.bars = &parts_.barHost;
    parts_.importExport.window = this;
    qlm::RegisterFrameCommands(*this, parts_);
    unloadPlugins = [] {
        if (CQuillonApp* app = CQuillonApp::Instance())
            if (CPluginManager* plugins = app->PluginManager()) plugins->UnloadAll();
    };
}

CMainFrame::~CMainFrame() {
    // Slot ids start at 1, because 0 means "no timer" throughout; a free slot has a Qt id of 0 and
    // is passed over.
    for (int id = 1; id <= CTimerSlots::kSlotCount; ++id)
        if (parts_.timerSlots.QtTimer(id)) killTimer(parts_.timerSlots.QtTimer(id));
    // The document is called here, so it must still exist, or have been taken off with
    // SetDocument(nullptr) before.
    if (parts_.document) parts_.document->SetFrame(nullptr);
    // The shared block keeps no address of the menu calls' point.
    if (CurrentState.params.mousePoint == &parts_.menuPoint) CurrentState.params.mousePoint = nullptr;
    // The engine keeps the window it was initialised on.
    if (parts_.engine && parts_.engine->window == this) parts_.engine->window = nullptr;
}

// The order matters: the software flag is set before CreateClient makes the views, the menu is
// localised once it has been built, and auto-save starts only when the engine came up. After a
// false result the window has its menus and panes but no auto-save timer.
bool CMainFrame::Create() {
    MainLog("\n Creating Window: ");
    CDirect3D* engine = parts_.engine;
    // The engine starts in software mode when the profile asks for it
    // ("-software" on the command line, or the value stored at closing); the
    // views copy the engine's flags when they are made.
    if (engine && qlm::ReadProfileInt(parts_.profile, qlm::profile_entries::kForceSoftware) == 1)
        engine->deviceFlags |= ENG_SOFTWARE;
    parts_.menus.BuildMainMenu(parts_.services, parts_.recent, [this] {
        // The Edit menu's Undo and Redo items as the document's commands stand.
        if (!parts_.document) return;
        // The document is read when the callback runs, not when the menu is built, so a document
        // set later is picked up.
        for (int id : {ID_EDIT_UNDO_ITEM, ID_EDIT_REDO_ITEM})
            if (QAction* a = FindAction(id)) a->setEnabled(parts_.document->IsCommandEnabled(id));
    });
    LocaliseMenu();
    parts_.recent.Load();
    parts_.mainToolBar = qlm::BuildMainToolBar(*this, [this](int id) { OnCommand(id); });
    // The edit-mode buttons start in the view-plane set.
    parts_.localAxes = false;
    qlm::ShowAxisSet(parts_.mainToolBar, false);
    UpdateEditModeButtons();
    OnUpdateLevelButtons();
    BuildStatusBar();
    QMenu* popup = parts_.menus.BuildPopupMenu(parts_.services.language);
    // The handles are published once both menus exist; plug-in loading, which comes later, gets
    // the same services.
    parts_.services.mainMenu = MainMenu();
    parts_.services.popupMenu = CQtMenuHost::Handle(popup);
    if (!CreateClient()) return false;
    StartAutoSave();
    return true;
}

// Builds the views first and initialises the engine on this window afterwards. A frame without an
// engine counts as a success, so the window can run with views alone.
bool CMainFrame::CreateClient() {
    MainLog("\n  Creating Client subwindows.");
    tViewDescriptors layout{};
    const bool saved = ReadSavedViewLayout(parts_.profile, layout);
    CDirect3D* engine = parts_.engine;
    // A null layout tells the grid that the profile held no saved one.
    setCentralWidget(parts_.viewGrid.Build(this, engine, &viewHost_, saved ? &layout : nullptr));
    MainLog("\n  Client subwindows initialization passed.");
    MainLog("\n>>>Creating 3D Engine object:");
    if (!engine) return true;
    int ok = engine->InitFennick(this);
    if (!ok) {
        MainLog("\n>>>Specified Direct3D CFG failed: trying minimal configuration...");
        // Replaces the whole flag word, including a software bit set in Create, before the second
        // and last attempt.
        engine->deviceFlags = kMinimalDeviceFlags;  // the minimal configuration
        ok = engine->InitFennick(this);
    }
    MainLog("\n>>>D3D Init OK.");
    if (ok) engine->Enable(1);
    // Read only after both attempts, since the retry may have changed the flags. The views were
    // made before that and hold the earlier copy, so the setting is pushed to them again.
    parts_.softwareForced = (engine->deviceFlags & ENG_SOFTWARE) != 0;
    ApplySoftwareFlagToViews();
    MainLog("\n  Client Data initialization PASSED");
    return ok != 0;
}

// Pane 0 stretches and takes messages, panes 1 to 3 are sized for coordinates, and pane 4 shows
// the unit name, so kStatusPaneCount must stay above 4.
void CMainFrame::BuildStatusBar() {
    for (int i = 0; i < kStatusPaneCount; ++i) {
        auto* pane = new QLabel(this);
        // The coordinate panes hold a coordinate of the usual range whole
        // from the start (they grow for longer ones).
        const int coordinate = pane->fontMetrics().horizontalAdvance(QStringLiteral("X: -00000.0000")) + 8;
        // The sample text's width plus 8 is used unless it falls below 60: 90 pixels give 98,
        // while 40 give 48 and so 60.
        pane->setMinimumWidth(i == 0 ? 200 : (i <= 3 ? std::max(60, coordinate) : 60));
        if (i == 0)
            statusBar()->addWidget(pane, 1);
        else
            statusBar()->addPermanentWidget(pane);
        parts_.panes[static_cast<size_t>(i)] = pane;
    }
    parts_.panes[4]->setText(QString::fromLatin1(Global.unitName));
}

// Points the services, the scene's hooks and the toolbox at the new document. With null, the scene
// pointer becomes null too, which stops timer callbacks in OnTimer, and the title falls back to
// "Untitled".
void CMainFrame::SetDocument(CQlmDoc* document) {
    parts_.document = document;
    parts_.services.scene = document ? &document->Scene() : nullptr;
    if (document) document->Scene().SetHooks(&FloatBars());
    BindToolboxTools();
    UpdateTitle();
}

void CMainFrame::LocaliseMenu() {
    if (parts_.services.language) parts_.menus.Localise(*parts_.services.language, parts_.services);
}

// ---- start-up steps ----

void CMainFrame::CreateSettingsSheets() {
    // A sheet that already exists is kept, so a second call changes nothing.
    if (!parts_.globalSettingsSheet) {
        parts_.globalSettingsSheet = new CGlobalSettingsSheet(this, &parts_.profile);
        // The language pointer is copied here, so SetLanguage has to come first for the page to
        // receive it.
        if (auto* about = dynamic_cast<CAboutPage*>(parts_.globalSettingsSheet->Page(0)))
            about->language = parts_.services.language;
    }
    if (!parts_.attributesSheet) {
        parts_.attributesSheet = new CAttributesSheet(this);
        // The sources are gathered anew at each call of this function, so the pages see the scene,
        // level and mode of that moment rather than those at start-up.
        parts_.attributesSheet->SetSources([this] {
            tPageSources s;
            s.objects = parts_.services.scene ? parts_.services.scene->Objects() : nullptr;
            s.level = CurrentState.GetLevel();
            s.mode = CurrentState.GetMode();
            s.engine = parts_.engine;
            s.plugins = parts_.services.plugins;
            s.language = parts_.services.language;
            if (CQuillonApp* app = CQuillonApp::Instance()) s.helpFile = app->HelpFilePath();
            return s;
        });
    }
}

// Makes the bar once, hidden, and wraps it in the toolbox that the services hand out. The toolbox
// holds a reference to the bar.
void CMainFrame::CreateSideMenuBar() {
    if (parts_.sideMenuBar) return;
    MainLog("\n Creating MenuBar...");
    auto* bar = new CSideMenuBar(this, [this](int pane, const std::string& text) { SetPaneText(pane, text.c_str()); });
    parts_.sideMenuBar = bar;
    bar->hide();
    bar->SetFrame(this);
    // The mode check boxes are frame commands; "<>" is the bar's own control
    // and docks or floats the bar's container.
    bar->onCommand = [this](int id) {
        if (id == IDC_TOOLBOX_DOCK) {
            parts_.bars.ToggleDocking(parts_.sideMenuBar);
            // Gives the keyboard focus back to the frame after the click on the bar.
            setFocus();
        } else {
            OnCommand(id);
        }
    };
    parts_.sideToolbox = std::make_unique<CSideToolbox>(*bar);
    parts_.services.toolbox = parts_.sideToolbox.get();
    BindToolboxTools();
}

// Called from both SetDocument and CreateSideMenuBar, so the document and the side bar may arrive
// in either order; whichever comes second completes the link. Without a scene the toolbox gets
// null tools.
void CMainFrame::BindToolboxTools() {
    if (!parts_.sideToolbox) return;
    parts_.sideToolbox->SetTools(parts_.services.scene ? &parts_.services.scene->Tools() : nullptr,
                                 [this](const tOwnerList& owners) { ToolBars().ReleaseOtherToolButtons(owners); });
}

void CMainFrame::CreateNumericBars() {
    for (size_t n = 0; n < parts_.numericBars.size(); ++n) {
        if (parts_.numericBars[n]) continue;
        // Bars are numbered from 1 while the array counts from 0: numericBars[0] is bar 1.
        parts_.numericBars[n] = new CNumericBar(this, static_cast<int>(n) + 1);
        // The push button hands the active editing view's tool a click.
        parts_.numericBars[n]->Model().buttonAction = [this] {
            // The target view is chosen at the click: in full screen the full-screen view,
            // otherwise the active one, and nothing happens if there is none.
            CQLMView* view = IsFullScreen() ? FullScreenView() : ActiveView();
            if (view) view->ConfirmClick();
        };
        parts_.numericBars[n]->hide();
    }
}

// Hands over the bar pointers as they stand, so the toolbar, side bar and numeric bars must have
// been created before.
void CMainFrame::RegisterBuiltinBars() {
    parts_.bars.RegisterBuiltinBars(parts_.mainToolBar, parts_.sideMenuBar,
                                    {parts_.numericBars.begin(), parts_.numericBars.end()});
}

void CMainFrame::LoadPluginProcs(CPluginManager& plugins) {
    // The frame's own bars were registered before the plug-in manager was
    // known: the plug-ins' bars continue after their command ids.
    tFrameServices& services = parts_.services;
    // Taken before the manager is attached, so these are the counts of the frame's own bars.
    const tPluginCounters builtIn = services.Counts();
    services.plugins = &plugins;
    // The larger count wins, so neither side's ids are reused: with 3 built-in toolbars a manager
    // at 0 moves to 3, and one already at 5 stays there.
    plugins.counts.toolbars = std::max(plugins.counts.toolbars, builtIn.toolbars);
    plugins.counts.floatBarIds = std::max(plugins.counts.floatBarIds, builtIn.floatBarIds);
    CProcedureLoader(services, ToolBars(), FloatBars(), parts_.mainMenuProcs, parts_.popupProcs).LoadPluginProcs();
}

void CMainFrame::LoadToolBarLayout() {
    // The application and engine pointers go into the shared parameter block before the layout is
    // loaded.
    tProcParams& params = parts_.services.Params();
    params.app = CQuillonApp::Instance();
    params.engine = parts_.engine;
    MainLog("\n Loaded standart Settings.");
    parts_.bars.LoadToolBarLayout();
    MainLog("\n ToolBars profile information read.");
}

// ---- commands ----

QAction* CMainFrame::FindAction(int id) const {
    // Searches the whole object tree under the window at each call and takes the first match.
    // Separators and submenu titles are left out, as they are not commands.
    for (QAction* a : findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu() && CQtMenuHost::CommandId(a) == id) return a;
    return nullptr;
}

// The frame's registry has precedence: an id it runs never reaches the document. An id known to
// neither is ignored.
void CMainFrame::OnCommand(int id) {
    if (parts_.commands.Run(id)) return;
    if (parts_.document && parts_.document->HandlesCommand(id)) RunDocumentCommand(id);
}

// Needs a document; OnCommand has checked for one.
void CMainFrame::RunDocumentCommand(int id) {
    CQlmDoc& document = *parts_.document;
    // A copy, because the command may change the path. Saving "a" again leaves the name equal and
    // adds nothing, while saving it as "b" differs and adds "b". A cancelled dialog that leaves
    // the name alone adds nothing either.
    const std::string before = document.PathName();
    document.Commands().RunIfEnabled(id);
    // Files opened or saved under a new name go to the recent-file list.
    if ((id == ID_DOC_FILE_OPEN || id == ID_DOC_FILE_SAVE_AS || id == ID_DOC_FILE_SAVE) &&
        !document.PathName().empty() && document.PathName() != before)
        AddRecentFile(document.PathName());
    UpdateTitle();
}

void CMainFrame::OnAttributes() { parts_.commands.Run(ID_ATTRIBUTES); }

int CMainFrame::ShowSettingsSheet(int page) {
    if (!parts_.globalSettingsSheet) return IDCANCEL;
    parts_.globalSettingsSheet->SetActivePage(page);
    return parts_.globalSettingsSheet->DoModal();
}

void CMainFrame::UpdateEditModeButtons() { qlm::ShowEditMode(parts_.mainToolBar, CurrentState.GetEditMode()); }

void CMainFrame::OnUpdateLevelButtons() { qlm::ShowToolLevel(parts_.mainToolBar, CurrentState.toolLevel); }

void CMainFrame::UpdateTitle() {
    const QString title = parts_.document ? QString::fromStdString(parts_.document->Title()) : QString("Untitled");
    // "[*]" is Qt's placeholder for the modified mark: it shows as an asterisk after
    // setWindowModified(true) and as nothing otherwise.
    setWindowTitle(title + "[*] - Quillon");
}

// ---- timers ----

int CMainFrame::AddTimer(tTimerSlotCallback callback, int periodMs) {
    // Tested before startTimer, so a full table or an empty callback leaves no Qt timer running
    // without a slot.
    if (parts_.timerSlots.Count() >= CTimerSlots::kSlotCount || !callback) return 0;
    const int qtTimer = startTimer(periodMs);
    if (!qtTimer) return 0;
    return parts_.timerSlots.Add(std::move(callback), qtTimer);
}

bool CMainFrame::KillTimer(int id) {
    // Read before Kill frees the slot, since the Qt id is needed afterwards to stop the timer
    // itself.
    const int qtTimer = parts_.timerSlots.QtTimer(id);
    if (!parts_.timerSlots.Kill(id)) return false;
    if (qtTimer) killTimer(qtTimer);
    return true;
}

void CMainFrame::StartAutoSave() {
    // Bit 0 of the options switches auto-save on and the bits from 24 up hold the period in
    // minutes: 0x05000001 means on, every 5 minutes, which is 300000 ms.
    if (!(CurrentState.options & 1)) return;
    const int minutes = static_cast<int>(CurrentState.options >> 24);
    if (minutes == 0) return;  // no period: no autosave
    if (AddTimer(AutoSaveCallback(), minutes * 60000))
        MainLog("\n AutoSave-timer was successfully set.");
    else
        MainLog("\n ### Error: Failed to set Auto-save timer.");
}

// Translates Qt's timer id to a slot id; timers that belong to no slot go on to the base class.
void CMainFrame::timerEvent(QTimerEvent* event) {
    const int id = parts_.timerSlots.IdOfQtTimer(event->timerId());
    if (id)
        OnTimer(id);
    else
        QMainWindow::timerEvent(event);
}

// Runs a slot's callback and acts on its flags. A tick that comes before the first show, while
// float bars are pending, or while the scene is missing or busy is dropped, not queued; the timer
// keeps running and the next period tries again. This holds for auto-save too.
void CMainFrame::OnTimer(int id) {
    CScene* scene = parts_.services.scene;
    if (!parts_.shown || parts_.bars.FloatBarsPending() || !scene || scene->IsBusy()) return;
    const tTimerSlotCallback* callback = parts_.timerSlots.Callback(id);
    if (!callback) return;
    DWORD r = (*callback)(&parts_.services.Params());
    // The scene may change the flags, so the update and the redraw choice below both use its
    // result, not the callback's.
    r = scene->ApplyResultFlags(r);
    scene->UpdateScene(r);
    switch (TimerRedraw(r)) {
        case tRedraw::AllViews: RedrawViews(); break;
        case tRedraw::ThisView: {
            CQLMView* view = IsFullScreen() ? FullScreenView() : ActiveView();
            if (view) view->Redraw();
            break;
        }
        case tRedraw::Views3D: Redraw3DViews(); break;
        case tRedraw::None: break;
    }
}

// ---- window events ----

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows stop here, so the menu check is toggled and the tick timer started from the
    // first show only.
    if (parts_.shown) return;
    // The menu check follows the engine's software flag from the first show.
    if (parts_.engine && (parts_.engine->deviceFlags & ENG_SOFTWARE))
        ToggleMenuCheck(parts_.menuHost, MainMenu(), ID_DOC_FORCE_SOFTWARE);
    // Opens the gate for redraws, layout and timer callbacks, so it has to come before the float
    // bars are restored and the tick is added.
    parts_.shown = true;
    parts_.bars.WatchFrameOnScreen();
    // The float bars where the profile left them (once), then the periodic tick.
    if (parts_.bars.RestoreFloatBars())
        AddTimer([this](tProcParams* params) { return parts_.callbackList.OnTick(params); }, kTickPeriodMs);
    StartFrameDump(*this);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The views draw into their rectangles of one back buffer the size of
    // the frame's client area.
    CDirect3D* engine = parts_.engine;
    // Only the GL backend has its buffer resized here; the lower bound of 1 keeps a collapsed
    // window from asking for an empty one.
    if (auto* gl = engine ? dynamic_cast<tGLBackend*>(&engine->Backend()) : nullptr)
        gl->ResizeBackBuffer(std::max(1, width()), std::max(1, height()));
    // The steps build on each other: the grid is laid out, the views then refresh their
    // rectangles, and only then is anything drawn. Before the first show the layout and the redraw
    // do nothing.
    LayoutViews();
    for (CQLMView* view : parts_.viewGrid.AllViews())
        if (view) view->RefreshRect();
    RedrawViews();
    parts_.bars.KeepFrameOnScreen();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    parts_.bars.KeepFrameOnScreen();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !parts_.shown) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool wasMaximized = change->oldState() & Qt::WindowMaximized;
    // Window states are combined bits. Maximized to normal counts as restored; maximized to
    // minimized does not, nor does coming back from there to maximized, because the new state
    // still has one of the two bits.
    const bool restored = wasMaximized && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    if (restored) parts_.bars.WatchFrameOnScreen();
    // Full screen ends when the window leaves the maximized state (restored,
    // not minimized).
    if (restored && IsFullScreen()) qlm::ToggleFullScreen(*this, parts_);
}

// An ignored event keeps the window open, which is how a cancelled save question stops the
// closing.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (RunClose())
        event->accept();
    else
        event->ignore();
}

// ---- views ----

void CMainFrame::Redraw3DViews() {
    if (parts_.shown) parts_.viewGrid.Redraw3D();
}

void CMainFrame::Disable3DViews() {
    if (parts_.shown) parts_.viewGrid.Disable3D();
}

void CMainFrame::LayoutViews() {
    if (parts_.shown) parts_.viewGrid.Layout();
}

// ---- ISceneFrame / IDocumentFrame ----

tMenuHandle CMainFrame::MainMenu() { return CQtMenuHost::Handle(menuBar()); }

// A pane number out of range is ignored and null text clears the pane. The panes must exist
// already, so Create comes first.
void CMainFrame::SetPaneText(int pane, const char* text) {
    if (pane >= 0 && pane < kStatusPaneCount)
        parts_.panes[static_cast<size_t>(pane)]->setText(QString::fromUtf8(text ? text : ""));
}

void CMainFrame::RedrawViews() {
    if (parts_.shown) parts_.viewGrid.RedrawShown();
}

void CMainFrame::DisableNumericBars() {
    // The entries are null until CreateNumericBars has run.
    for (CNumericBar* bar : parts_.numericBars)
        if (bar) bar->Enable(0);
}

// Clears the tool from the side bar's buttons, the numeric bars and the toolbars, then ends it in
// the scene. The side bar and the scene may each be missing.
void CMainFrame::ReleaseActiveTool() {
    if (CSideMenuBar* bar = parts_.sideMenuBar) {
        CButtonTree* tree = bar->GetTree();
        tree->HighlightActive(tree->GetRoot(), tOwnerList{}, 1);
        bar->Refresh();
    }
    DisableNumericBars();
    ToolBars().ReleaseToolButtons();
    if (parts_.services.scene) parts_.services.scene->Tools().ActivateProc(nullptr);
}

// Sets text and state when the document reports a change; the callback given to BuildMainMenu in
// Create recomputes the enabled state alone.
void CMainFrame::SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) {
    if (QAction* a = FindAction(ID_EDIT_UNDO_ITEM)) {
        a->setText(QString::fromStdString(undo.text));
        a->setEnabled(undo.enabled);
    }
    if (QAction* a = FindAction(ID_EDIT_REDO_ITEM)) {
        a->setText(QString::fromStdString(redo.text));
        a->setEnabled(redo.enabled);
    }
}

void CMainFrame::SetModified(bool modified) {
    setWindowModified(modified);
    UpdateTitle();
}

// Leaves full screen first, then resets the split views and gives them the software setting again.
// View 0 is used without a null test, so the views must have been built.
void CMainFrame::ResetViews() {
    if (IsFullScreen()) qlm::ToggleFullScreen(*this, parts_);
    for (CQLMView* view : parts_.viewGrid.SplitViews()) view->ResetView();
    ApplySoftwareFlagToViews();
    ActivateView(View(0), false);
    // The new scene starts as the program does: the first view takes the
    // first click as the tool's, not as an activation.
    View(0)->active = View(0)->input = true;
}

void CMainFrame::MarkActiveViewActive() {
    if (CQLMView* view = ActiveView()) view->active = true;
}

void CMainFrame::DeviceFlagChanged(DWORD flag, int on) {
    if (!(flag & ENG_SOFTWARE)) return;
    // Remembered apart from the engine's flags, so that ResetViews can apply the same setting
    // again later.
    parts_.softwareForced = on != 0;
    ApplySoftwareFlagToViews();
}

// ---- closing ----

bool CMainFrame::RunClose() {
    // A close after the sequence has run, for instance a close event following EndSession, is
    // accepted at once without asking or saving again.
    if (parts_.closed) return true;
    if (parts_.document && !parts_.document->SaveModified()) return false;
    FinishClose();
    return true;
}

void CMainFrame::EndSession() {
    if (parts_.closed) return;
    if (parts_.document && parts_.document->IsModified()) {
        MainLog("\nKeeping the unsaved scene:");
        std::string error;
        // A failed copy is only logged; the closing goes on, since nobody is there to answer.
        if (const auto kept = qlm::KeepUnsavedScene(*parts_.document, parts_.profile, error))
            MainLog(" " + *kept);
        else
            MainLog(" failed: " + error);
    }
    FinishClose();
}

// Has no guard of its own: RunClose and EndSession test `closed` before calling it. Setting the
// flag first makes a close request that arrives during the sequence return early.
void CMainFrame::FinishClose() {
    parts_.closed = true;
    MainLog("\nClosing Quillon:");
    tProcParams& params = parts_.services.Params();
    if (parts_.services.scene) {
        if (CProcsListSet* lists = parts_.services.scene->Lists()) {
            // These lists run while the scene, bars and plug-ins are still in place, in the order
            // 24, 26, 25.
            lists->lists[24].ProcessPre(&params);
            lists->lists[26].ProcessPost(&params);
            lists->lists[25].ProcessPost(&params);
        }
    }
    delete parts_.globalSettingsSheet;
    // With the pointer cleared, a later ShowSettingsSheet returns IDCANCEL instead of using a
    // deleted sheet.
    parts_.globalSettingsSheet = nullptr;
    delete parts_.attributesSheet;
    parts_.attributesSheet = nullptr;
    // The main menu's unload entries are called while the plug-ins are still loaded.
    CMenuProcTable& procs = parts_.mainMenuProcs;
    for (int k = 0; k < procs.Count(); ++k)
        if (tMenuProc* proc = procs.At(k))
            qlm::CallMenuEntry(parts_.services.plugins, *proc, proc->unload, ql_suffix::Unload, params);
    // Layouts and placement are saved before RemoveAll empties the bar sets below.
    parts_.bars.SaveBarLayouts();
    parts_.bars.SaveWindowPlacement();
    MainLog("\n Saving Configuration...");
    SaveConfiguration();
    parts_.recent.Save();
    MainLog("\n Releasing Toolbars...");
    ToolBars().RemoveAll();
    MainLog("DONE\n Releasing Floatbars...");
    FloatBars().RemoveAll();
    MainLog("DONE...");
    // Comes after the unload entries and the removal of the bars, both of which may still need
    // plug-in code.
    if (unloadPlugins) unloadPlugins();
    // The window itself goes with the host once the event loop has ended.
    MainLog("\n Destructing main window...");
    MainLog("DONE writing profiles records");
}

void CMainFrame::SaveConfiguration() {
    namespace e = qlm::profile_entries;
    platform::Profile& profile = parts_.profile;
    // Create reads this entry back and forces software mode when it is 1. Without an engine the
    // stored value stays as it was.
    if (parts_.engine)
        qlm::WriteProfileInt(profile, e::kForceSoftware, (parts_.engine->deviceFlags & ENG_SOFTWARE) ? 1 : 0);
    WriteViewLayout(profile, parts_.viewGrid.Descriptors());
    if (parts_.document) qlm::WriteProfileInt(profile, e::kEditor, parts_.document->EditorWord());
    qlm::WriteProfileInt(profile, e::kNormalsAuto, CurrentState.IsMode(MODE_NORMALS_AUTO) ? 1 : 0);
    qlm::WriteProfileInt(profile, e::kNormalsExtended, CurrentState.IsMode(MODE_NORMALS_EXTENDED) ? 1 : 0);
    // Flushed once, after the writes above.
    profile.Flush();
}
