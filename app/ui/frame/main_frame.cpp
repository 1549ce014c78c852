#include "ui/frame/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>
#include <algorithm>

#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/language/language_table.h"
#include "core/loader/menu_host.h"
#include "core/loader/proc_loader.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/result_actions.h"
#include "core/startup/debug_log.h"
#include "core/startup/quillon_app.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/plugin.h"
#include "sdk/procsset.h"
#include "sdk/results.h"
#include "ui/commands/frame_commands.h"
#include "ui/frame/frame_dump.h"
#include "ui/frame/side_toolbox.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui/settings/property_sheet.h"
#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

namespace {

CMainFrame* gFrame = nullptr;

constexpr const char* kModesSection = "Settings\\Modes\\";
constexpr const char* kPopupMenuBranch = "Pop-up Menu";
constexpr const char* k3DViewSection = "Settings\\3DView\\";
constexpr DWORD kMinimalDeviceFlags = 0x422;

using tAutoSaveProc = DWORD (*)(DWORD);

// The program's own exported AutoSave, found by name in its module as a
// plug-in would find it; the document's entry when the export is missing.
tTimerSlotCallback AutoSaveCallback() {
    if (auto proc = platform::moduleExportAs<tAutoSaveProc>(platform::programModule(), "AutoSave"))
        return [proc](tProcParams*) { return proc(0); };
    return [](tProcParams*) { return CQlmDoc::RunAutoSave(); };
}

}  // namespace

CMainFrame* CMainFrame::Instance() { return gFrame; }

CMainFrame::CMainFrame(platform::Profile& profile, CDirect3D* engine)
    : profile_(profile),
      engine_(engine),
      menuHost_([this](int id) { OnCommand(id); }),
      barHost_(this),
      bars_(*this, profile, services_) {
    setWindowTitle("Quillon");
    services_.menus = &menuHost_;
    services_.bars = &barHost_;
    gFrame = this;
    importExport_.window = this;
    RegisterCommands();
    unloadPlugins = [] {
        if (CQuillonApp* app = CQuillonApp::Instance())
            if (CPluginManager* plugins = app->PluginManager()) plugins->UnloadAll();
    };
}

CMainFrame::~CMainFrame() {
    for (int id = 1; id <= CTimerSlots::kSlotCount; ++id)
        if (timerSlots_.QtTimer(id)) killTimer(timerSlots_.QtTimer(id));
    if (document_) document_->SetFrame(nullptr);
    if (gFrame == this) gFrame = nullptr;
    // The engine keeps the window it was initialised on.
    if (engine_ && engine_->window == this) engine_->window = nullptr;
}

bool CMainFrame::Create() {
    MainLog("\n Creating Window: ");
    // The engine starts in software mode when the profile asks for it
    // ("-software" on the command line, or the value stored at closing); the
    // views copy the engine's flags when they are made.
    if (engine_ && profile_.GetProfileInt(k3DViewSection, "Force Software", 0) == 1)
        engine_->deviceFlags |= ENG_SOFTWARE;
    BuildMenus();
    LocaliseMenu();
    LoadRecentFiles();
    BuildToolBar();
    BuildStatusBar();
    BuildPopupMenu();
    services_.mainMenu = MainMenu();
    services_.popupMenu = CQtMenuHost::Handle(popupMenu_);
    if (!CreateClient()) return false;
    StartAutoSave();
    return true;
}

bool CMainFrame::CreateClient() {
    MainLog("\n  Creating Client subwindows.");
    BuildViews();
    MainLog("\n  Client subwindows initialization passed.");
    MainLog("\n>>>Creating 3D Engine object:");
    if (!engine_) return true;
    int ok = engine_->InitFennick(this);
    if (!ok) {
        MainLog("\n>>>Specified Direct3D CFG failed: trying minimal configuration...");
        engine_->deviceFlags = kMinimalDeviceFlags;  // the minimal configuration
        ok = engine_->InitFennick(this);
    }
    MainLog("\n>>>D3D Init OK.");
    if (ok) engine_->Enable(1);
    softwareForced_ = (engine_->deviceFlags & ENG_SOFTWARE) != 0;
    ApplySoftwareFlagToViews();
    MainLog("\n  Client Data initialization PASSED");
    return ok != 0;
}

void CMainFrame::SetDocument(CQlmDoc* document) {
    document_ = document;
    services_.scene = document ? &document->Scene() : nullptr;
    if (document) document->Scene().SetHooks(&FloatBars());
    BindToolboxTools();
    UpdateTitle();
}

tMenuHandle CMainFrame::MainMenu() { return CQtMenuHost::Handle(menuBar()); }

QAction* CMainFrame::AddItem(QMenu* menu, int id, const char* text) {
    // Check marks belong to the commands: the click does not toggle them.
    // The key after a tab is only shown: the accelerator table binds keys.
    auto* action = new QAction(QString::fromLatin1(text), menu);
    action->setProperty(kCommandIdProperty, id);
    connect(action, &QAction::triggered, this, [this, action, id](bool checked) {
        if (action->isCheckable()) action->setChecked(!checked);
        OnCommand(id);
    });
    menu->addAction(action);
    return action;
}

void CMainFrame::AddAccelerator(int id, const QKeySequence& keys) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setProperty(kAcceleratorIdProperty, id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    addAction(action);
}

void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu("&File");
    AddItem(file, 57600, "&New\tCtrl+N");
    AddItem(file, 57601, "&Open...\tCtrl+O");
    AddItem(file, 57603, "&Save\tCtrl+S");
    AddItem(file, 57604, "Save &As...");
    file->addSeparator();
    AddItem(file, ID_FILE_IMPORT, "Import...\tCtrl-I");
    AddItem(file, ID_FILE_EXPORT, "Export...\tCtrl-E");
    AddItem(file, 4510, "&Merge\tCtrl-M");
    file->addSeparator();
    recentMenu_ = file->addMenu("Recent File");
    file->addSeparator();
    AddItem(file, ID_APP_EXIT_ITEM, "E&xit");

    QMenu* edit = bar->addMenu("&Edit");
    AddItem(edit, ID_ATTRIBUTES, "Attributes...\tCtrl-A");
    edit->addSeparator();
    AddItem(edit, ID_EDIT_UNDO_ITEM, "&Undo\tCtrl-Z");
    AddItem(edit, ID_EDIT_REDO_ITEM, "&Redo\tCtrl-Y|X");
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });

    QMenu* view = bar->addMenu("&View");
    QAction* statusItem = AddItem(view, ID_VIEW_STATUS_BAR, "&Status Bar");
    statusItem->setCheckable(true);
    statusItem->setChecked(true);
    view->addSeparator();
    AddItem(view, ID_DATA_BROWSER, "Data browser...");
    AddItem(view->addMenu("Textures Management"), ID_TEXTURES_BROWSER, "Textures Browser...");
    view->addSeparator();
    AddItem(view, ID_MATERIAL_EDITOR, "&Material Editor...\tE");
    AddItem(view, ID_FULL_SCREEN, "Full Screen\tF|*");
    view->addSeparator();
    view->addMenu("Tool Bars");
    view->addMenu("Float Bars");

    QMenu* options = bar->addMenu("&Options");
    QMenu* view3d = options->addMenu("3D View");
    AddItem(view3d, 4416, "Select Device...");
    AddItem(view3d, 4425, "Force Software");
    view3d->addSeparator();
    QMenu* buildTime = view3d->addMenu("Build Time");
    AddItem(buildTime, 4417, "While Action");
    AddItem(buildTime, 4418, "After Action");
    view3d->addSeparator();
    QMenu* normals = options->addMenu("Normals");
    AddItem(normals, 4401, "Automatic Update");
    AddItem(normals, 4403, "Extended Mode");
    AddItem(options->addMenu("Editing Views"), ID_ALWAYS_ACTIVE, "Always active");
    AddItem(options, ID_SETTINGS, "Settings...");
    // "While Action" starts checked.
    ToggleMenuCheck(menuHost_, MainMenu(), 4417);

    QMenu* help = bar->addMenu("&Help");
    AddItem(help, ID_HELP_CONTENTS, "Contents\tF1");
    AddItem(help, ID_HELP_FINDER, "&Finder\tCtrl+F1");
    AddItem(help, ID_APP_ABOUT, "&About...");
    services_.helpTitle = "&Help";

    // The accelerator table.
    static const std::pair<int, const char*> kAccelerators[] = {{ID_EXTENDED_MODE, ","},
                                                                {ID_MULTY_MODE, "/"},
                                                                {ID_LEVEL_SPLINES, "`"},
                                                                {ID_LEVEL_VERTICES, "1"},
                                                                {ID_LEVEL_EDGES, "2"},
                                                                {ID_LEVEL_FACES, "3"},
                                                                {ID_LEVEL_OBJECTS, "4"},
                                                                {ID_SELECTED_MODE, "Space"},
                                                                {ID_NEXT_EDIT_MODE, "Tab"},
                                                                {ID_PREV_EDIT_MODE, "Shift+Backtab"},
                                                                {ID_MATERIAL_EDITOR, "E"},
                                                                {ID_FULL_SCREEN, "F"},
                                                                {ID_ACCELERATOR_M, "M"},
                                                                {ID_HELP_CONTENTS, "F1"},
                                                                {ID_HELP_FINDER, "Ctrl+F1"},
                                                                {ID_NEXT_PANE, "F6"},
                                                                {ID_PREV_PANE, "Shift+F6"},
                                                                {ID_ATTRIBUTES, "Ctrl+A"},
                                                                {ID_FILE_EXPORT, "Ctrl+E"},
                                                                {ID_FILE_IMPORT, "Ctrl+I"},
                                                                {57600, "Ctrl+N"},
                                                                {57601, "Ctrl+O"},
                                                                {57603, "Ctrl+S"},
                                                                {ID_EDIT_UNDO_ITEM, "Ctrl+Z"},
                                                                {ID_EDIT_REDO_ITEM, "Ctrl+Y"},
                                                                {ID_EDIT_REDO_ITEM, "Ctrl+X"},
                                                                {ID_DOC_SELF_TEST, "Ctrl+Shift+Z"},
                                                                {ID_APP_EXIT_ITEM, "Alt+X"}};
    for (const auto& [id, keys] : kAccelerators) AddAccelerator(id, QKeySequence(QString::fromLatin1(keys)));
    AddAccelerator(ID_FULL_SCREEN, QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk));
}

QAction* CMainFrame::AddButton(int id, const char* text, bool checkable) {
    QAction* action = mainToolBar_->addAction(QString::fromLatin1(text));
    action->setProperty(QL_BUTTON_ID, id);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return action;
}

void CMainFrame::BuildToolBar() {
    mainToolBar_ = new QToolBar("Main ToolBar", this);
    mainToolBar_->setObjectName("Main ToolBar");
    AddButton(57600, "New", false);
    AddButton(57601, "Open", false);
    AddButton(57603, "Save", false);
    AddButton(ID_FILE_IMPORT, "Import", false);
    AddButton(ID_FILE_EXPORT, "Export", false);
    mainToolBar_->addSeparator();
    auto* localGroup = new QActionGroup(mainToolBar_);
    localGroup->addAction(AddButton(ID_EDITMODE_LOCAL_X, "X", true));
    localGroup->addAction(AddButton(ID_EDITMODE_LOCAL_Y, "Y", true));
    localGroup->addAction(AddButton(ID_EDITMODE_LOCAL_Z, "Z", true));
    AddButton(ID_VIEW_AXES, "View axes", false);
    AddButton(ID_EDITMODE_HORIZONTAL, "H", true);
    AddButton(ID_EDITMODE_VERTICAL, "V", true);
    AddButton(ID_EDITMODE_DEPTH, "D", true);
    AddButton(ID_LOCAL_AXES, "Local axes", false);
    mainToolBar_->addSeparator();
    AddButton(ID_LEVEL_SPLINES, "Splines", true);
    mainToolBar_->addSeparator();
    auto* levelGroup = new QActionGroup(mainToolBar_);
    levelGroup->addAction(AddButton(ID_LEVEL_VERTICES, "Vertices", true));
    levelGroup->addAction(AddButton(ID_LEVEL_EDGES, "Edges", true));
    levelGroup->addAction(AddButton(ID_LEVEL_FACES, "Faces", true));
    levelGroup->addAction(AddButton(ID_LEVEL_OBJECTS, "Objects", true));
    mainToolBar_->addSeparator();
    AddButton(ID_MATERIAL_EDITOR, "Material Editor", false);
    addToolBar(Qt::TopToolBarArea, mainToolBar_);
    // The edit-mode buttons start in the view-plane set.
    ShowAxisSet(false);
    UpdateEditModeButtons();
    OnUpdateLevelButtons();
}

void CMainFrame::BuildStatusBar() {
    for (int i = 0; i < kStatusPaneCount; ++i) {
        auto* pane = new QLabel(this);
        // The coordinate panes hold a coordinate of the usual range whole
        // from the start (they grow for longer ones).
        const int coordinate = pane->fontMetrics().horizontalAdvance(QStringLiteral("X: -00000.0000")) + 8;
        pane->setMinimumWidth(i == 0 ? 200 : (i <= 3 ? std::max(60, coordinate) : 60));
        if (i == 0)
            statusBar()->addWidget(pane, 1);
        else
            statusBar()->addPermanentWidget(pane);
        panes_[static_cast<size_t>(i)] = pane;
    }
    panes_[4]->setText(QString::fromLatin1(Global.unitName));
}

void CMainFrame::BuildPopupMenu() {
    popupMenu_ = new QMenu(this);
    static const std::pair<int, const char*> kItems[] = {
        {4432, "Enabled"},   {4433, "See-Through"}, {0, nullptr},  {4434, "Front"},  {4435, "Back"},
        {4439, "Right"},     {4438, "Left"},        {4436, "Top"}, {4437, "Bottom"}, {4440, "UV Mapper"},
        {4441, "User View"}, {4442, "3D"},          {0, nullptr}};
    // The texts are translated in the "Pop-up Menu" branch and kept: the
    // views' captions use the same translations.
    CLanguageTable* language = services_.language;
    for (const auto& [id, text] : kItems)
        if (text && language) language->AddCachedTranslation(kPopupMenuBranch, text);
    for (const auto& [id, text] : kItems) {
        if (id)
            menuHost_.AppendItem(CQtMenuHost::Handle(popupMenu_), id,
                                 language ? language->FindCachedTranslation(text) : text, false);
        else
            popupMenu_->addSeparator();
    }
}

void CMainFrame::BuildViews() {
    tViewDescriptors layout{};
    const bool saved = ReadSavedViewLayout(profile_, layout);
    setCentralWidget(viewGrid_.Build(this, engine_, &viewHost_, saved ? &layout : nullptr));
}

void CMainFrame::CreateSideMenuBar() {
    if (sideMenuBar_) return;
    MainLog("\n Creating MenuBar...");
    sideMenuBar_ =
        new CSideMenuBar(this, [this](int pane, const std::string& text) { SetPaneText(pane, text.c_str()); });
    sideMenuBar_->hide();
    sideMenuBar_->SetFrame(this);
    // The mode check boxes are frame commands; "<>" is the bar's own control
    // and docks or floats the bar's container.
    sideMenuBar_->onCommand = [this](int id) {
        if (id == IDC_TOOLBOX_DOCK)
            ToggleToolboxDocking();
        else
            OnCommand(id);
    };
    sideToolbox_ = std::make_unique<CSideToolbox>(*sideMenuBar_);
    services_.toolbox = sideToolbox_.get();
    BindToolboxTools();
}

void CMainFrame::BindToolboxTools() {
    if (!sideToolbox_) return;
    sideToolbox_->SetTools(services_.scene ? &services_.scene->Tools() : nullptr,
                           [this](const tOwnerList& owners) { ToolBars().ReleaseOtherToolButtons(owners); });
}

void CMainFrame::CreateNumericBars() {
    for (size_t n = 0; n < numericBars_.size(); ++n) {
        if (numericBars_[n]) continue;
        numericBars_[n] = new CNumericBar(this, static_cast<int>(n) + 1);
        numericBars_[n]->hide();
    }
}

void CMainFrame::RegisterBuiltinBars() {
    bars_.RegisterBuiltinBars(mainToolBar_, sideMenuBar_, {numericBars_.begin(), numericBars_.end()});
}

void CMainFrame::ToggleToolboxDocking() {
    bars_.ToggleDocking(sideMenuBar_);
    setFocus();
}

void CMainFrame::LoadPluginProcs(CPluginManager& plugins) {
    // The frame's own bars were registered before the plug-in manager was
    // known: the plug-ins' bars continue after their command ids.
    const tPluginCounters builtIn = services_.Counts();
    services_.plugins = &plugins;
    plugins.counts.toolbars = std::max(plugins.counts.toolbars, builtIn.toolbars);
    plugins.counts.floatBarIds = std::max(plugins.counts.floatBarIds, builtIn.floatBarIds);
    CProcedureLoader(services_, ToolBars(), FloatBars(), mainMenuProcs_, popupProcs_).LoadPluginProcs();
}

QAction* CMainFrame::FindAction(int id) const {
    for (QAction* a : findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu() && CQtMenuHost::CommandId(a) == id) return a;
    return nullptr;
}

void CMainFrame::UpdateCommandStates() {
    if (!document_) return;
    for (int id : {ID_EDIT_UNDO_ITEM, ID_EDIT_REDO_ITEM})
        if (QAction* a = FindAction(id)) a->setEnabled(document_->IsCommandEnabled(id));
}

void CMainFrame::RegisterCommands() {
    commands_.AddRange(MAINMENU_COMMAND_FIRST, MAINMENU_COMMAND_FIRST + MENU_PROC_CAPACITY - 1,
                       {[this](int id) { RunMainMenuProc(id); }});
    commands_.AddRange(FLOATBAR_COMMAND_FIRST, FLOATBAR_COMMAND_FIRST + FLOATBAR_COMMAND_COUNT - 1, {[this](int id) {
                           MainLog("\n floatbar hide/show command");
                           FloatBars().OnBarCommand(id);
                       }});
    commands_.AddRange(TOOLBAR_COMMAND_FIRST, TOOLBAR_COMMAND_FIRST + TOOLBAR_COMMAND_COUNT - 1, {[this](int id) {
                           MainLog("\n toolbar hide/show command");
                           ToolBars().OnBarCommand(id);
                       }});
    commands_.Add(ID_APP_EXIT_ITEM, {[this](int) { close(); }});
    commands_.Add({ID_HELP_CONTENTS, ID_HELP_FINDER}, {[](int) {
                      if (CQuillonApp* app = CQuillonApp::Instance()) app->OnHelp();
                  }});
    commands_.Add(ID_CONTEXT_HELP, {[this](int) { OnContextHelp(); }});
    commands_.Add(ID_APP_ABOUT, {[this](int) { OnAbout(); }});
    commands_.Add({ID_NEXT_PANE, ID_PREV_PANE}, {[this](int id) { ActivateNextPane(id == ID_PREV_PANE); }});
    commands_.AddRange(ID_RECENT_FILE_FIRST, ID_RECENT_FILE_FIRST + kRecentFileCount - 1, {[this](int id) {
                           const size_t k = static_cast<size_t>(id - ID_RECENT_FILE_FIRST);
                           if (document_ && k < recentFiles_.size() && document_->SaveModified()) {
                               const std::string path = recentFiles_[k];
                               if (document_->OpenDocumentFile(path)) AddRecentFile(path);
                           }
                           UpdateTitle();
                       }});
    commands_.Add({ID_FILE_IMPORT, ID_FILE_EXPORT}, {[this](int id) { RunImportExport(id); }});
    RegisterFrameCommands();
}

void CMainFrame::OnCommand(int id) {
    if (commands_.Run(id)) return;
    if (document_ && document_->HandlesCommand(id)) RunDocumentCommand(id);
}

void CMainFrame::RunDocumentCommand(int id) {
    const std::string before = document_->PathName();
    document_->Commands().RunIfEnabled(id);
    // Files opened or saved under a new name go to the recent-file list.
    if ((id == ID_DOC_FILE_OPEN || id == ID_DOC_FILE_SAVE_AS || id == ID_DOC_FILE_SAVE) &&
        !document_->PathName().empty() && document_->PathName() != before)
        AddRecentFile(document_->PathName());
    UpdateTitle();
}

void CMainFrame::RunImportExport(int id) {
    CQuillonApp* app = CQuillonApp::Instance();
    if (!app || !app->PluginManager() || !document_) return;
    if (id == ID_FILE_IMPORT)
        RunImportCommand(*document_, *app->PluginManager(), importExport_);
    else
        RunExportCommand(*document_, *app->PluginManager(), importExport_);
}

DWORD CMainFrame::CallMenuEntry(const tMenuProc& proc, tProcedure stored, const char* suffix, tProcParams& params) {
    if (!stored) return 0;  // the plug-in has no such entry
    sPlugin* record = (services_.plugins && proc.plugin >= 0) ? services_.plugins->Plugin(proc.plugin) : nullptr;
    if (!record) return stored(&params);
    // Every plug-in is preloaded around the call and finds its module in
    // pluginInstance; a dynamic one is loaded for the call and unloaded
    // after it, so its entry is looked up again in the module loaded now.
    CPluginUse use(*record, &params);
    if (!use.Loaded()) return 0;
    const tProcedure entry = record->dynamic ? use.Proc<tProcedure>((proc.name + suffix).c_str()) : stored;
    return entry ? entry(&params) : 0;
}

DWORD CMainFrame::RunMenuProc(const tMenuProc& proc, QAction* action, tProcParams& params) {
    if (proc.itemType == MI_CHECK) {
        // The check mark goes with the command: Qt's own toggle of the
        // triggered item was taken back.
        const bool checked = !(action && action->isChecked());
        if (action) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
        return checked ? CallMenuEntry(proc, proc.activate, ql_suffix::Activate, params)
                       : CallMenuEntry(proc, proc.deactivate, ql_suffix::Deactivate, params);
    }
    return CallMenuEntry(proc, proc.activate, ql_suffix::Activate, params);
}

void CMainFrame::FinishMenuProc(DWORD r, bool mainMenu) {
    CScene& scene = *services_.scene;
    scene.NotifyChanged();
    if ((r & PR_UPDATE_MASK) && CurrentState.IsMode(MODE_UPDATE_DURING_ACTION)) scene.UpdateScene(r);
    if (mainMenu) {
        MainLog("...Passed");
        // The bars show what the procedure changed before the result is
        // applied.
        if (mainToolBar_) mainToolBar_->repaint();
        statusBar()->repaint();
        if (sideMenuBar_) sideMenuBar_->Refresh();
        if (QSplitter* splitter = viewGrid_.Splitter()) splitter->repaint();
    }
    scene.Commit(r);
    if (!mainMenu) MainLog("...Passed");
}

void CMainFrame::RunMainMenuProc(int id) {
    tMenuProc* proc = mainMenuProcs_.Find(id);
    if (!proc || !services_.scene) return;  // ids in the range without a record are swallowed
    MainLog("\n Menu Item command");
    CScene& scene = *services_.scene;
    tProcParams& params = services_.Params();
    // An item that only shows something (a browser, a dialog cancelled)
    // leaves the document as it was: it counts as a change when it reports
    // one in its result or records an undo step.
    const bool wasModified = document_ && document_->IsModified();
    const tUndoStack* undo = scene.UndoStack();
    const int undoBefore = undo ? undo->UndoCount() : 0;
    DWORD r = 0;
    if (proc->itemType == MI_CHECK) {
        r = RunMenuProc(*proc, FindAction(id), params);
    } else {
        scene.SetBusy(1);
        r = RunMenuProc(*proc, nullptr, params);
        scene.SetBusy(0);
    }
    FinishMenuProc(r, true);
    const bool changed = (r & PR_UPDATE_MASK) != 0 || (undo && undo->UndoCount() != undoBefore);
    if (document_ && !wasModified && !changed) document_->SetModifiedFlag(false);
}

int CMainFrame::AddTimer(tTimerSlotCallback callback, int periodMs) {
    if (timerSlots_.Count() >= CTimerSlots::kSlotCount || !callback) return 0;
    const int qtTimer = startTimer(periodMs);
    if (!qtTimer) return 0;
    return timerSlots_.Add(std::move(callback), qtTimer);
}

bool CMainFrame::KillTimer(int id) {
    const int qtTimer = timerSlots_.QtTimer(id);
    if (!timerSlots_.Kill(id)) return false;
    if (qtTimer) killTimer(qtTimer);
    return true;
}

void CMainFrame::StartAutoSave() {
    if (!(CurrentState.options & 1)) return;
    const int minutes = static_cast<int>(CurrentState.options >> 24);
    if (minutes == 0) return;  // no period: no autosave
    if (AddTimer(AutoSaveCallback(), minutes * 60000))
        MainLog("\n AutoSave-timer was successfully set.");
    else
        MainLog("\n ### Error: Failed to set Auto-save timer.");
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    const int id = timerSlots_.IdOfQtTimer(event->timerId());
    if (id)
        OnTimer(id);
    else
        QMainWindow::timerEvent(event);
}

void CMainFrame::OnTimer(int id) {
    if (!shown_ || bars_.FloatBarsPending() || !services_.scene || services_.scene->IsBusy()) return;
    const tTimerSlotCallback* callback = timerSlots_.Callback(id);
    if (!callback) return;
    CScene& scene = *services_.scene;
    DWORD r = (*callback)(&services_.Params());
    r = scene.ApplyResultFlags(r);
    scene.UpdateScene(r);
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

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    // The menu check follows the engine's software flag from the first show.
    if (engine_ && (engine_->deviceFlags & ENG_SOFTWARE)) ToggleMenuCheck(menuHost_, MainMenu(), ID_DOC_FORCE_SOFTWARE);
    shown_ = true;
    RestoreFloatBars();
    StartFrameDump(*this);
}

void CMainFrame::RestoreFloatBars() {
    if (!bars_.RestoreFloatBars()) return;
    AddTimer([this](tProcParams* params) { return callbackList_.OnTick(params); }, kTickPeriodMs);
}

void CMainFrame::ShowAtStart() { bars_.ShowAtStart(); }

void CMainFrame::LoadToolBarLayout() {
    tProcParams& params = services_.Params();
    params.app = CQuillonApp::Instance();
    params.engine = engine_;
    MainLog("\n Loaded standart Settings.");
    bars_.LoadToolBarLayout();
    MainLog("\n ToolBars profile information read.");
}

void CMainFrame::SetPaneText(int pane, const char* text) {
    if (pane >= 0 && pane < kStatusPaneCount)
        panes_[static_cast<size_t>(pane)]->setText(QString::fromUtf8(text ? text : ""));
}

void CMainFrame::RedrawViews() {
    if (shown_) viewGrid_.RedrawShown();
}

void CMainFrame::EndTool() { ReleaseActiveTool(); }

void CMainFrame::DisableNumericBars() {
    for (CNumericBar* bar : numericBars_)
        if (bar) bar->Enable(0);
}

void CMainFrame::ReleaseActiveTool() {
    if (sideMenuBar_) {
        CButtonTree* tree = sideMenuBar_->GetTree();
        tree->HighlightActive(tree->GetRoot(), tOwnerList{}, 1);
        sideMenuBar_->Refresh();
    }
    DisableNumericBars();
    ToolBars().ReleaseToolButtons();
    if (services_.scene) services_.scene->Tools().ActivateProc(nullptr);
}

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

void CMainFrame::UpdateTitle() {
    const QString title = document_ ? QString::fromStdString(document_->Title()) : QString("Untitled");
    setWindowTitle(title + "[*] - Quillon");
}

void CMainFrame::ResetViews() {
    if (IsFullScreen()) OnFullScreen();
    for (CQLMView* view : viewGrid_.SplitViews()) view->ResetView();
    ApplySoftwareFlagToViews();
    ActivateView(View(0), false);
    View(0)->active = true;
}

void CMainFrame::MarkActiveViewActive() {
    if (CQLMView* view = ActiveView()) view->active = true;
}

bool CMainFrame::GetLayout(qlmViewDescriptor (&views)[4]) {
    const tViewDescriptors layout = viewGrid_.Descriptors();
    std::copy(layout.begin(), layout.end(), views);
    return true;
}

void CMainFrame::SetLayout(const qlmViewDescriptor (&views)[4]) {
    tViewDescriptors layout{};
    std::copy(views, views + 4, layout.begin());
    viewGrid_.SetDescriptors(layout);
    // A scene file carries the device flags of the machine that wrote it.
    ApplySoftwareFlagToViews();
}

void CMainFrame::DeviceFlagChanged(DWORD flag, int on) {
    if (!(flag & ENG_SOFTWARE)) return;
    softwareForced_ = on != 0;
    ApplySoftwareFlagToViews();
}

void CMainFrame::ApplySoftwareFlagToViews() { viewGrid_.ApplySoftwareFlag(softwareForced_); }

tViewDescriptors CMainFrame::Layout() const { return viewGrid_.Descriptors(); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (RunClose())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::RunClose() {
    if (closed_) return true;
    if (document_ && !document_->SaveModified()) return false;
    closed_ = true;
    MainLog("\nClosing Quillon:");
    tProcParams& params = services_.Params();
    if (services_.scene) {
        if (CProcsListSet* lists = services_.scene->Lists()) {
            lists->lists[24].ProcessPre(&params);
            lists->lists[26].ProcessPost(&params);
            lists->lists[25].ProcessPost(&params);
        }
    }
    delete globalSettingsSheet_;
    globalSettingsSheet_ = nullptr;
    delete attributesSheet_;
    attributesSheet_ = nullptr;
    for (int k = 0; k < mainMenuProcs_.Count(); ++k)
        if (tMenuProc* proc = mainMenuProcs_.At(k)) CallMenuEntry(*proc, proc->unload, ql_suffix::Unload, params);
    bars_.SaveBarLayouts();
    bars_.SaveWindowPlacement();
    MainLog("\n Saving Configuration...");
    SaveConfiguration();
    SaveRecentFiles();
    MainLog("\n Releasing Toolbars...");
    ToolBars().RemoveAll();
    MainLog("DONE\n Releasing Floatbars...");
    FloatBars().RemoveAll();
    MainLog("DONE...");
    if (unloadPlugins) unloadPlugins();
    // The window itself goes with the host once the event loop has ended.
    MainLog("\n Destructing main window...");
    MainLog("DONE writing profiles records");
    return true;
}

void CMainFrame::SaveConfiguration() {
    if (engine_)
        profile_.WriteProfileInt(k3DViewSection, "Force Software", (engine_->deviceFlags & ENG_SOFTWARE) ? 1 : 0);
    WriteViewLayout(profile_, Layout());
    if (document_) profile_.WriteProfileInt(kModesSection, "Editor", document_->EditorWord());
    profile_.WriteProfileInt(kModesSection, "Normals: Auto", CurrentState.IsMode(MODE_NORMALS_AUTO) ? 1 : 0);
    profile_.WriteProfileInt(kModesSection, "Normals: Extended", CurrentState.IsMode(MODE_NORMALS_EXTENDED) ? 1 : 0);
    profile_.Flush();
}
