// The frame's commands on the editing state: selection modes, the editing
// views' option, full screen, edit modes, levels, the sheets and dialogs,
// and the custom tool buttons.
#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include "core/document/document.h"
#include "core/loader/menu_host.h"
#include "core/scene/scene.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sdk/undo.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/commands/frame_commands.h"
#include "ui/dialogs/service_dialog.h"
#include "ui/dialogs/undata_dialog.h"
#include "ui/frame/main_frame.h"

#include <algorithm>

#include "core/startup/quillon_app.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "ui/requests/system_request.h"
#include "ui/settings/about_page.h"
#include "ui/settings/property_sheet.h"
#include "ui/textures/textures_browser_dialog.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

namespace {

constexpr const char* kEmptySceneMessage = "Can't get current selection's attributes: Is scene empty?";
constexpr const char* kDataBrowserCaption = "Unsupported Data browser";
constexpr int kAllRecordTypes = 8;

// The ids from ID_EDITMODE_LOCAL_X to ID_EDITMODE_VERTICAL are tested as one range, so no
// unrelated command may be numbered between them. The depth mode, the two steps and the two
// axis-set commands lie outside it and are tested one by one.
bool IsEditModeCommand(int id) {
    return (id >= ID_EDITMODE_LOCAL_X && id <= ID_EDITMODE_VERTICAL) || id == ID_EDITMODE_DEPTH ||
           id == ID_NEXT_EDIT_MODE || id == ID_PREV_EDIT_MODE || id == ID_VIEW_AXES || id == ID_LOCAL_AXES;
}

// The state bit of a selection-mode command.
DWORD ModeBit(int id) {
    // Any id but the first two gives MODE_EXTENDED, so callers may pass only the three
    // selection-mode ids.
    return id == ID_SELECTED_MODE ? MODE_SELECTED : id == ID_MULTY_MODE ? MODE_MULTY : MODE_EXTENDED;
}

}  // namespace

// Fills commands_ with a run function per id and, where an item shows a check, a function that
// reports it. The lambdas capture this, so they are valid only while the frame lives.
void CMainFrame::RegisterFrameCommands() {
    // Wraps a handler without parameters as a command and drops the id. Handlers shared by several
    // ids are registered with their own lambda, because they need the id to tell the commands
    // apart.
    const auto call = [this](void (CMainFrame::*handler)()) {
        return tCommand{[this, handler](int) { (this->*handler)(); }};
    };
    const tCommand byId{[this](int id) { OnCustomToolButton(id); }};
    commands_.AddRange(ID_CUSTOM_TOOL_FIRST, ID_CUSTOM_TOOL_LAST, byId);
    commands_.AddRange(ID_EDITMODE_LOCAL_X, ID_EDITMODE_VERTICAL, {[this](int id) { OnEditModeCommand(id); }});
    commands_.Add({ID_EDITMODE_DEPTH, ID_NEXT_EDIT_MODE, ID_PREV_EDIT_MODE, ID_VIEW_AXES, ID_LOCAL_AXES},
                  {[this](int id) { OnEditModeCommand(id); }});
    commands_.AddRange(ID_LEVEL_SPLINES, ID_LEVEL_OBJECTS, {[this](int id) { OnLevelCommand(id); }});
    tCommand mode{[this](int id) { OnModeCommand(id); }};
    // The check is read from CurrentState whenever it is asked for, so it also follows mode
    // changes that did not come from this command.
    mode.checked = [](int id) { return CurrentState.IsMode(ModeBit(id)); };
    commands_.Add({ID_SELECTED_MODE, ID_MULTY_MODE, ID_EXTENDED_MODE}, mode);
    commands_.Add(ID_ALWAYS_ACTIVE, call(&CMainFrame::OnAlwaysActive));
    commands_.Add(ID_FULL_SCREEN, call(&CMainFrame::OnFullScreen));
    commands_.Add(ID_SETTINGS, {[this](int) { ShowSettingsSheet(0); }});
    commands_.Add(ID_UPDATE_LEVEL_BUTTONS, call(&CMainFrame::OnUpdateLevelButtons));
    commands_.Add(ID_ATTRIBUTES, call(&CMainFrame::OnAttributes));
    commands_.Add(ID_TEXTURES_BROWSER, call(&CMainFrame::OnTexturesBrowser));
    commands_.Add(ID_MATERIAL_EDITOR, call(&CMainFrame::OnMaterialEditor));
    commands_.Add(ID_DATA_BROWSER, call(&CMainFrame::OnDataBrowser));
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // frame is not on screen, and the toggle would then go the wrong way.
    tCommand statusBarItem{[this](int) {
        const bool show = statusBar()->isHidden();
        statusBar()->setVisible(show);
        if (QAction* a = FindAction(ID_VIEW_STATUS_BAR)) a->setChecked(show);
    }};
    statusBarItem.checked = [this](int) { return !statusBar()->isHidden(); };
    commands_.Add(ID_VIEW_STATUS_BAR, std::move(statusBarItem));
}

// ---- modes ----

void CMainFrame::OnModeCommand(int id) {
    const DWORD bit = ModeBit(id);
    CurrentState.SwitchMode(bit);
    // The button takes the state read back after the switch, so it shows the resulting mode and
    // not just the click.
    if (sideMenuBar_) sideMenuBar_->SetCheck(id, CurrentState.IsMode(bit) ? 1 : 0);
    // Only the selected mode goes on to update the blocks and redraw; the multy and extended modes
    // end here.
    if (id != ID_SELECTED_MODE) return;
    if (services_.scene) services_.scene->UpdateScene(PR_UPDATE_BLOCKS);
    RedrawViews();
}

void CMainFrame::OnAlwaysActive() {
    const int on = ToggleMenuCheck(menuHost_, MainMenu(), ID_ALWAYS_ACTIVE) == 1 ? 1 : 0;
    // Replaces bit 0 and keeps the others: a word of 6 becomes 7 when the option goes on, and 7
    // becomes 6 when it goes off. OnFullScreen reads the option back from this bit.
    if (document_) document_->SetEditorWord((document_->EditorWord() & ~1) | on);
    if (!shown_) return;
    // In full screen only the one visible view is made active and given input; otherwise all split
    // views are.
    if (IsFullScreen()) {
        FullScreenView()->active = FullScreenView()->input = true;
    } else {
        for (CQLMView* view : viewGrid_.SplitViews()) view->active = view->input = true;
    }
    RedrawViews();
}

// ---- views ----

CQLMView* CMainFrame::ActiveView() const { return viewGrid_.ActiveView(); }

void CMainFrame::ActivateView(CQLMView* view, bool notify) { viewGrid_.Activate(view, notify); }

// Before the frame is shown the grid is left alone. Disable3DViews and LayoutViews keep the same
// rule, so all three may be called during start-up.
void CMainFrame::Redraw3DViews() {
    if (shown_) viewGrid_.Redraw3D();
}

void CMainFrame::Disable3DViews() {
    if (shown_) viewGrid_.Disable3D();
}

void CMainFrame::LayoutViews() {
    if (shown_) viewGrid_.Layout();
}

// Without an engine, or with a backend that is not a tGLBackend, gl is null and only the layout
// runs. The back buffer is kept at least 1 by 1, so a collapsed frame does not ask for an empty
// one.
void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The views draw into their rectangles of one back buffer the size of
    // the frame's client area.
    if (auto* gl = engine_ ? dynamic_cast<tGLBackend*>(&engine_->Backend()) : nullptr)
        gl->ResizeBackBuffer(std::max(1, width()), std::max(1, height()));
    // The grid is laid out before the views refresh their rectangles, so that they pick up their
    // new places; the redraw comes last and uses both.
    LayoutViews();
    for (CQLMView* view : viewGrid_.AllViews())
        if (view) view->RefreshRect();
    RedrawViews();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Full screen ends when the window leaves the maximized state (restored,
    // not minimized).
    if (event->type() != QEvent::WindowStateChange || !shown_ || !IsFullScreen()) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool wasMaximized = change->oldState() & Qt::WindowMaximized;
    // Going from maximized to no state calls OnFullScreen, while going to minimized leaves a bit
    // of the mask set and does nothing. OnFullScreen is a toggle, so without the IsFullScreen test
    // above a plain restore would enter full screen instead of ending it.
    if (wasMaximized && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) OnFullScreen();
}

void CMainFrame::OnFullScreen() {
    const bool alwaysActive = document_ && (document_->EditorWord() & 1);
    // The grid is told whether the views stay always active. When it reports no change, there is
    // nothing to lay out or redraw.
    if (!viewGrid_.ToggleFullScreen(alwaysActive)) return;
    LayoutViews();
    RedrawViews();
}

// ---- edit modes and levels ----

void CMainFrame::SetButtonChecked(int id, bool checked) {
    if (!mainToolBar_) return;
    for (QAction* a : mainToolBar_->actions())
        if (a->property(QL_BUTTON_ID).toInt() == id && a->isCheckable()) a->setChecked(checked);
}

void CMainFrame::ShowAxisSet(bool local) {
    // The choice is kept even when there is no toolbar to show it.
    localAxes_ = local;
    if (!mainToolBar_) return;
    for (QAction* a : mainToolBar_->actions()) {
        const int id = a->property(QL_BUTTON_ID).toInt();
        // Buttons outside the edit-mode commands keep their visibility; hiding by id alone would
        // take the file and level buttons away too.
        if (IsEditModeCommand(id)) a->setVisible(IsEditModeButtonShown(id, local));
    }
}

void CMainFrame::OnEditModeCommand(int id) {
    // The two axis commands first swap the visible buttons and then go on like the others, since
    // the edit mode may have to change with the set.
    if (id == ID_VIEW_AXES) ShowAxisSet(false);
    if (id == ID_LOCAL_AXES) ShowAxisSet(true);
    if (services_.scene) {
        RunEditModeCommand(*services_.scene, CurrentState, id);
    } else {
        // Without a scene the step is worked out from the current mode alone, and CurrentState is
        // written only when the mode really changes.
        const tEditModeStep step = EditModeStep(id, CurrentState.GetEditMode());
        if (step.changed) CurrentState.SetEditMode(step.mode);
    }
    // Also when nothing changed: the click toggled the button it pressed.
    UpdateEditModeButtons();
}

void CMainFrame::UpdateEditModeButtons() {
    const int mode = CurrentState.GetEditMode();
    for (int id : {ID_EDITMODE_LOCAL_X, ID_EDITMODE_LOCAL_Y, ID_EDITMODE_LOCAL_Z, ID_EDITMODE_HORIZONTAL,
                   ID_EDITMODE_VERTICAL, ID_EDITMODE_DEPTH})
        SetButtonChecked(id, IsEditModeButtonChecked(id, mode));
}

void CMainFrame::OnUpdateLevelButtons() {
    const tLevelButtons buttons = LevelButtons(CurrentState.toolLevel);
    SetButtonChecked(ID_LEVEL_SPLINES, buttons.splines);
    // A groupButton of 0 means that no level button is to be checked. Checking one is enough where
    // the buttons share an exclusive action group, which unchecks the rest.
    if (buttons.groupButton) SetButtonChecked(buttons.groupButton, true);
}

void CMainFrame::OnLevelCommand(int id) {
    if (!services_.scene) return;
    // The command runs first, because OnUpdateLevelButtons reads the tool level it leaves in
    // CurrentState.
    RunLevelCommand(*services_.scene, CurrentState, id);
    OnUpdateLevelButtons();
    if (CQLMView* view = ActiveView()) view->active = true;
    RedrawViews();
}

// ---- sheets and dialogs ----

void CMainFrame::CreateSettingsSheets() {
    // Each sheet is made once with the frame as its parent; a repeated call keeps the existing
    // ones.
    if (!globalSettingsSheet_) {
        globalSettingsSheet_ = new CGlobalSettingsSheet(this);
        if (auto* about = dynamic_cast<CAboutPage*>(globalSettingsSheet_->Page(0)))
            about->language = services_.language;
    }
    if (!attributesSheet_) {
        attributesSheet_ = new CAttributesSheet(this);
        // The sources are passed as a function and not as values, so the scene, level and mode are
        // those at the time of the call, not those at creation. The objects are null when there is
        // no scene.
        attributesSheet_->SetSources([this] {
            tPageSources s;
            s.objects = services_.scene ? services_.scene->Objects() : nullptr;
            s.level = CurrentState.GetLevel();
            s.mode = CurrentState.GetMode();
            s.engine = engine_;
            s.plugins = services_.plugins;
            s.language = services_.language;
            if (CQuillonApp* app = CQuillonApp::Instance()) s.helpFile = app->HelpFilePath();
            return s;
        });
    }
}

// The about page is page 0 of the settings sheet, so this opens the same page as ID_SETTINGS.
void CMainFrame::OnAbout() { ShowSettingsSheet(0); }

void CMainFrame::OnContextHelp() {
    if (CQuillonApp* app = CQuillonApp::Instance())
        app->OnContextHelp();
    else
        platform::appMessageBox("Context Help is unavailable.");
}

void CMainFrame::ActivateNextPane(bool previous) {
    if (!shown_ || IsFullScreen()) return;  // one pane only
    CQLMView* target = viewGrid_.NextPane(previous);
    target->setFocus();
    ActivateView(target, true);
}

int CMainFrame::ShowSettingsSheet(int page) {
    // Before CreateSettingsSheets has run, the caller gets the same answer as for a cancelled
    // sheet.
    if (!globalSettingsSheet_) return IDCANCEL;
    globalSettingsSheet_->SetActivePage(page);
    return globalSettingsSheet_->DoModal();
}

void CMainFrame::OnAttributes() {
    if (!attributesSheet_ || !services_.scene) return;
    CScene& scene = *services_.scene;
    // The tool level is brought in line with the level first, so the buttons are right even when
    // one of the returns below ends the command.
    if (CurrentState.GetLevel() != CurrentState.toolLevel) {
        CurrentState.toolLevel = CurrentState.GetLevel();
        OnUpdateLevelButtons();
    }
    const int level = CurrentState.GetLevel();
    // These three levels open no attributes sheet.
    if (level == LV_SPLINES || level == LV_SPLINE_VERTICES || level == LV_EDGES) return;
    if (!scene.Objects() || scene.Objects()->count == 0) {
        platform::messageBox(this, kEmptySceneMessage, "Quillon", MB_OK);
        return;
    }
    tUndoStack* undo = scene.UndoStack();
    // The count before the backup is kept, because Backup may be skipped or add nothing. With 3
    // blocks before and 4 after, recorded is true and a cancel releases the fourth; with 3 and 3,
    // a cancel must leave the older steps alone.
    const int before = undo ? undo->UndoCount() : 0;
    // The backup is made before the sheet opens, while the objects still hold their old
    // attributes. An undoDepth of 0 turns it off.
    if (CurrentState.undoDepth > 0 && undo) {
        tProcParams& params = CurrentState.params;
        params.objectSet = scene.Objects();
        params.splines = scene.Splines();
        params.undoStack = undo;
        Backup(BT_ATTRIBUTES, "Change attributes", 0, &params);
    }
    const bool recorded = undo && undo->UndoCount() > before;
    attributesSheet_->SetActivePage(0);
    if (attributesSheet_->DoModal() == IDOK) {
        scene.NotifyChanged();
        scene.ApplyResultFlags(PR_MISC_CHANGED);
        scene.UpdateScene(PR_MISC_CHANGED);
        RedrawViews();
    } else if (recorded) {
        // A cancelled sheet gives its block back, so the user does not find an undo step that
        // changes nothing.
        undo->ReleaseTopBlock();
    }
}

void CMainFrame::OnTexturesBrowser() {
    if (engine_) {
        tDialogContext context = tDialogContext::FromApplication();
        context.parent = this;
        context.language = services_.language;
        RunTexturesBrowser(context, ProgramTexturesBrowserSetup(engine_, services_.plugins));
    }
    // The scene and the views are refreshed even when no engine let the browser open.
    if (services_.scene) services_.scene->UpdateScene(PR_REDRAW);
    RedrawViews();
}

void CMainFrame::OnMaterialEditor() {
    // The request gets the address of this local as an integer, so it must be finished with it
    // before this method returns.
    int material = 0;
    tRequestHost host = tRequestHost::FromApplication();
    host.frame = this;
    // The application's document stays in the host unless the frame has one of its own.
    if (document_) host.document = document_;
    ServeSystemRequest(host, SR_MATERIAL_EDITOR,
                       reinterpret_cast<uintptr_t>(services_.scene ? services_.scene->Objects() : nullptr),
                       reinterpret_cast<uintptr_t>("Material Editor"), reinterpret_cast<uintptr_t>(&material), 0);
    if (services_.scene) services_.scene->UpdateScene(PR_REBUILD);
    RedrawViews();
}

void CMainFrame::OnDataBrowser() {
    if (!document_) return;
    tDialogContext context = tDialogContext::FromApplication();
    context.parent = this;
    context.language = services_.language;
    const int filter = kAllRecordTypes;
    RunUnsupportedDataDialog(context, document_->Scene().Unrecognized(), kDataBrowserCaption, &filter);
}

void CMainFrame::OnCustomToolButton(int id) {
    const QPoint at = QCursor::pos();
    ToolBars().OnCustomButton(POINT{at.x(), at.y()}, id);
    // The owners are read after the button has run, so a tool it has just started or ended is
    // already counted when the other buttons are released.
    if (services_.scene) ToolBars().ReleaseOtherToolButtons(services_.scene->Tools().Owners());
}
