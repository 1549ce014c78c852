/*
 * Binds the main frame's command ids to the code that runs them. RegisterFrameCommands fills the
 * registry in parts.commands, first with plug-in items, bars, files and help, then with modes,
 * levels, sheets and dialogs. When a command runs, its handler gets the id, and handlers that
 * serve several ids choose their behaviour from it. They work on the frame, on FrameParts and on
 * the global CurrentState, and typically change state first, then refresh buttons and redraw the
 * views. The scene, the document and several bars may be null, so handlers test them before use.
 */
#include "ui/frame/frame_command_handlers.h"

#include <QAction>
#include <QCursor>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "core/document/document.h"
#include "core/loader/menu_host.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/scene.h"
#include "core/startup/debug_log.h"
#include "core/startup/quillon_app.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sdk/undo.h"
#include "ui/commands/frame_commands.h"
#include "ui/dialogs/service_dialog.h"
#include "ui/dialogs/undata_dialog.h"
#include "ui/frame/frame_parts.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/main_toolbar.h"
#include "ui/frame/menu_proc_calls.h"
#include "ui/requests/system_request.h"
#include "ui/settings/property_sheet.h"
#include "ui/textures/textures_browser_dialog.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

using qlm::CCommandRegistry;

namespace qlm {

namespace {

constexpr const char* kEmptySceneMessage = "Can't get current selection's attributes: Is scene empty?";
constexpr const char* kDataBrowserCaption = "Unsupported Data browser";
constexpr int kAllRecordTypes = 8;

// The state bit of a selection-mode command.
DWORD ModeBit(int id) {
    // An id that is neither of the first two falls through to MODE_EXTENDED, so pass only the
    // three mode ids registered together below.
    return id == ID_SELECTED_MODE ? MODE_SELECTED : id == ID_MULTY_MODE ? MODE_MULTY : MODE_EXTENDED;
}

// ---- plug-in items, bars, files ----

void RunMainMenuProc(CMainFrame& frame, FrameParts& parts, int id) {
    tMenuProc* proc = parts.mainMenuProcs.Find(id);
    if (!proc || !parts.services.scene) return;  // ids in the range without a record are swallowed
    MainLog("\n Menu Item command");
    CScene& scene = *parts.services.scene;
    tProcParams& params = parts.services.Params();
    CQlmDoc* document = parts.document;
    // An item that only shows something (a browser, a dialog cancelled)
    // leaves the document as it was: it counts as a change when it reports
    // one in its result (an update bit, or PR_MISC_CHANGED for what no
    // update bit names, such as links between objects) or records an undo
    // step.
    const bool wasModified = document && document->IsModified();
    // Without an undo stack both counts stay out of the decision, and only the result bits can
    // report a change.
    const tUndoStack* undo = scene.UndoStack();
    const int undoBefore = undo ? undo->UndoCount() : 0;
    // The parameters are one shared block, so they are filled anew from the scene and the menu
    // point before the procedure reads them.
    FillMenuCallParams(scene, params, parts.menuPoint);
    DWORD r = 0;
    // A check item is handed its QAction and runs without the busy mark. Other items get no action
    // and run between SetBusy(1) and SetBusy(0), which must stay paired.
    if (proc->itemType == MI_CHECK) {
        r = RunMenuProc(parts.services.plugins, *proc, frame.FindAction(id), params);
    } else {
        scene.SetBusy(1);
        r = RunMenuProc(parts.services.plugins, *proc, nullptr, params);
        scene.SetBusy(0);
    }
    FinishMenuProc(scene, r, [&frame, &parts] {
        if (parts.mainToolBar) parts.mainToolBar->repaint();
        frame.statusBar()->repaint();
        if (parts.sideMenuBar) parts.sideMenuBar->Refresh();
        if (QSplitter* splitter = parts.viewGrid.Splitter()) splitter->repaint();
    });
    // Compared only after FinishMenuProc, so a step recorded there counts too. The test is for a
    // different count, not a larger one: with r = 0, going from 3 steps to 4 or from 3 to 2 both
    // mean a change.
    const bool changed = (r & (PR_UPDATE_MASK | PR_MISC_CHANGED)) != 0 || (undo && undo->UndoCount() != undoBefore);
    // The flag is cleared only if it was clear before the call. A document that already had
    // unsaved changes keeps it, even when this item changed nothing.
    if (document && !wasModified && !changed) document->SetModifiedFlag(false);
}

void OpenRecentFile(CMainFrame& frame, FrameParts& parts, int id) {
    // The id's offset is the list index: ID_RECENT_FILE_FIRST + 2 gives entry 2. An id below the
    // first would wrap to a huge unsigned value and fail the size test.
    const size_t k = static_cast<size_t>(id - ID_RECENT_FILE_FIRST);
    CQlmDoc* document = parts.document;
    // The whole id range is registered however short the list is, hence the size test.
    // SaveModified stands last so that it is called only when there is an entry to open, and its
    // false keeps the current document.
    if (document && k < parts.recent.Files().size() && document->SaveModified()) {
        // A copy, not a reference into the list: AddRecentFile is given this path while it updates
        // the recent files.
        const std::string path = parts.recent.Files()[k];
        if (document->OpenDocumentFile(path)) frame.AddRecentFile(path);
    }
    frame.UpdateTitle();
}

void RunImportExport(FrameParts& parts, int id) {
    CQuillonApp* app = CQuillonApp::Instance();
    if (!app || !app->PluginManager() || !parts.document) return;
    if (id == ID_FILE_IMPORT)
        RunImportCommand(*parts.document, *app->PluginManager(), parts.importExport);
    else
        RunExportCommand(*parts.document, *app->PluginManager(), parts.importExport);
}

void OnContextHelp() {
    if (CQuillonApp* app = CQuillonApp::Instance())
        app->OnContextHelp();
    else
        platform::appMessageBox("Context Help is unavailable.");
}

// F6 / Shift+F6: the next or previous split view becomes the active one.
void ActivateNextPane(CMainFrame& frame, FrameParts& parts, bool previous) {
    if (!parts.shown || frame.IsFullScreen()) return;  // one pane only
    CQLMView* target = parts.viewGrid.NextPane(previous);
    target->setFocus();
    frame.ActivateView(target, true);
}

void RegisterBarAndFileCommands(CMainFrame& frame, FrameParts& parts) {
    CCommandRegistry& commands = parts.commands;
    // Both ends of a range are included, hence the - 1. The full capacity is claimed at once, and
    // ids are looked up among the plug-in records only when the command runs.
    commands.AddRange(MAINMENU_COMMAND_FIRST, MAINMENU_COMMAND_FIRST + MENU_PROC_CAPACITY - 1,
                      {[&frame, &parts](int id) { RunMainMenuProc(frame, parts, id); }});
    commands.AddRange(FLOATBAR_COMMAND_FIRST, FLOATBAR_COMMAND_FIRST + FLOATBAR_COMMAND_COUNT - 1, {[&parts](int id) {
                          MainLog("\n floatbar hide/show command");
                          parts.bars.FloatBars().OnBarCommand(id);
                      }});
    commands.AddRange(TOOLBAR_COMMAND_FIRST, TOOLBAR_COMMAND_FIRST + TOOLBAR_COMMAND_COUNT - 1, {[&parts](int id) {
                          MainLog("\n toolbar hide/show command");
                          parts.bars.ToolBars().OnBarCommand(id);
                      }});
    commands.Add(ID_APP_EXIT_ITEM, {[&frame](int) { frame.close(); }});
    commands.Add({ID_HELP_CONTENTS, ID_HELP_FINDER}, {[](int) {
                     if (CQuillonApp* app = CQuillonApp::Instance()) app->OnHelp();
                 }});
    commands.Add(ID_CONTEXT_HELP, {[](int) { OnContextHelp(); }});
    // Opens the same sheet with the same argument as ID_SETTINGS.
    commands.Add(ID_APP_ABOUT, {[&frame](int) { frame.ShowSettingsSheet(0); }});
    commands.Add({ID_NEXT_PANE, ID_PREV_PANE},
                 {[&frame, &parts](int id) { ActivateNextPane(frame, parts, id == ID_PREV_PANE); }});
    commands.AddRange(ID_RECENT_FILE_FIRST, ID_RECENT_FILE_FIRST + kRecentFileCount - 1,
                      {[&frame, &parts](int id) { OpenRecentFile(frame, parts, id); }});
    commands.Add({ID_FILE_IMPORT, ID_FILE_EXPORT}, {[&parts](int id) { RunImportExport(parts, id); }});
}

// ---- modes ----

void OnModeCommand(CMainFrame& frame, FrameParts& parts, int id) {
    const DWORD bit = ModeBit(id);
    CurrentState.SwitchMode(bit);
    // The check is read back from CurrentState after the switch, so the button shows the mode that
    // resulted and not merely that it was clicked.
    if (parts.sideMenuBar) parts.sideMenuBar->SetCheck(id, CurrentState.IsMode(bit) ? 1 : 0);
    // The other two modes end here; only the selected mode goes on to update the scene and redraw.
    if (id != ID_SELECTED_MODE) return;
    if (parts.services.scene) parts.services.scene->UpdateScene(PR_UPDATE_BLOCKS);
    frame.RedrawViews();
}

void OnAlwaysActive(CMainFrame& frame, FrameParts& parts) {
    const int on = ToggleMenuCheck(parts.menuHost, frame.MainMenu(), ID_ALWAYS_ACTIVE) == 1 ? 1 : 0;
    // Replaces bit 0 alone and keeps the rest of the word: 6 switched on becomes 7, 7 switched off
    // becomes 6. ToggleFullScreen reads this bit. It is stored before the shown test, so the
    // choice holds even while no views are up.
    if (parts.document) parts.document->SetEditorWord((parts.document->EditorWord() & ~1) | on);
    if (!parts.shown) return;
    if (frame.IsFullScreen()) {
        frame.FullScreenView()->active = frame.FullScreenView()->input = true;
    } else {
        for (CQLMView* view : parts.viewGrid.SplitViews()) view->active = view->input = true;
    }
    frame.RedrawViews();
}

// ---- edit modes and levels ----

void OnEditModeCommand(CMainFrame& frame, FrameParts& parts, int id) {
    // The axis choice is remembered and shown first, then the same id continues through the common
    // edit mode path below.
    if (id == ID_VIEW_AXES || id == ID_LOCAL_AXES) {
        parts.localAxes = id == ID_LOCAL_AXES;
        ShowAxisSet(parts.mainToolBar, parts.localAxes);
    }
    if (parts.services.scene) {
        RunEditModeCommand(*parts.services.scene, CurrentState, id);
    } else {
        // Without a scene the step is computed from the current mode and written to CurrentState
        // directly, so the mode can still be changed.
        const tEditModeStep step = EditModeStep(id, CurrentState.GetEditMode());
        if (step.changed) CurrentState.SetEditMode(step.mode);
    }
    // Also when nothing changed: the click toggled the button it pressed.
    frame.UpdateEditModeButtons();
}

void OnLevelCommand(CMainFrame& frame, FrameParts& parts, int id) {
    if (!parts.services.scene) return;
    RunLevelCommand(*parts.services.scene, CurrentState, id);
    frame.OnUpdateLevelButtons();
    if (CQLMView* view = frame.ActiveView()) view->active = true;
    frame.RedrawViews();
}

// ---- sheets and dialogs ----

void OnAttributes(CMainFrame& frame, FrameParts& parts) {
    if (!parts.attributesSheet || !parts.services.scene) return;
    CScene& scene = *parts.services.scene;
    // The tool level is brought to the current level before the tests below, so this happens even
    // when no sheet opens.
    if (CurrentState.GetLevel() != CurrentState.toolLevel) {
        CurrentState.toolLevel = CurrentState.GetLevel();
        frame.OnUpdateLevelButtons();
    }
    const int level = CurrentState.GetLevel();
    // These three levels leave without a message; only an empty scene is explained to the user.
    if (level == LV_SPLINES || level == LV_SPLINE_VERTICES || level == LV_EDGES) return;
    if (!scene.Objects() || scene.Objects()->count == 0) {
        platform::messageBox(&frame, kEmptySceneMessage, "Quillon", MB_OK);
        return;
    }
    tUndoStack* undo = scene.UndoStack();
    const int before = undo ? undo->UndoCount() : 0;
    // The backup is taken before the sheet opens, so it holds the attributes as they were before
    // any edit. With an undo depth of 0 no step is recorded.
    if (CurrentState.undoDepth > 0 && undo) {
        tProcParams& params = CurrentState.params;
        params.objectSet = scene.Objects();
        params.splines = scene.Splines();
        params.undoStack = undo;
        Backup(BT_ATTRIBUTES, "Change attributes", 0, &params);
    }
    // Measured by the count because Backup may have been skipped or added nothing. If 5 steps
    // became 6, cancelling releases the sixth; if 5 stayed 5, cancelling must not release an older
    // step.
    const bool recorded = undo && undo->UndoCount() > before;
    parts.attributesSheet->SetActivePage(0);
    if (parts.attributesSheet->DoModal() == IDOK) {
        scene.NotifyChanged();
        scene.ApplyResultFlags(PR_MISC_CHANGED);
        scene.UpdateScene(PR_MISC_CHANGED);
        frame.RedrawViews();
    } else if (recorded) {
        undo->ReleaseTopBlock();
    }
}

void OnTexturesBrowser(CMainFrame& frame, FrameParts& parts) {
    // Only the browser itself needs the engine; the scene update and redraw below run either way.
    if (parts.engine) {
        tDialogContext context = tDialogContext::FromApplication();
        context.parent = &frame;
        context.language = parts.services.language;
        RunTexturesBrowser(context, ProgramTexturesBrowserSetup(parts.engine, parts.services.plugins));
    }
    if (parts.services.scene) parts.services.scene->UpdateScene(PR_REDRAW);
    frame.RedrawViews();
}

void OnMaterialEditor(CMainFrame& frame, FrameParts& parts) {
    int material = 0;
    CScene* scene = parts.services.scene;
    // The request's arguments travel as integers: the object set's address (null without a scene),
    // the caption and the address of the local that the request may write to.
    ServeSystemRequest(tRequestHost::FromApplication(&frame), SR_MATERIAL_EDITOR,
                       reinterpret_cast<uintptr_t>(scene ? scene->Objects() : nullptr),
                       reinterpret_cast<uintptr_t>("Material Editor"), reinterpret_cast<uintptr_t>(&material), 0);
    if (scene) scene->UpdateScene(PR_REBUILD);
    frame.RedrawViews();
}

void OnDataBrowser(CMainFrame& frame, FrameParts& parts) {
    if (!parts.document) return;
    tDialogContext context = tDialogContext::FromApplication();
    context.parent = &frame;
    context.language = parts.services.language;
    const int filter = kAllRecordTypes;
    RunUnsupportedDataDialog(context, parts.document->Scene().Unrecognized(), kDataBrowserCaption, &filter);
}

void OnCustomToolButton(FrameParts& parts, int id) {
    const QPoint at = QCursor::pos();
    parts.bars.ToolBars().OnCustomButton(POINT{at.x(), at.y()}, id);
    // Runs after the button was handled, so the tool owners are read as the press left them.
    if (parts.services.scene) parts.bars.ToolBars().ReleaseOtherToolButtons(parts.services.scene->Tools().Owners());
}

void ToggleStatusBar(CMainFrame& frame) {
    // isHidden tells whether the bar itself was hidden; isVisible would also be false whenever the
    // frame is not on the screen.
    const bool show = frame.statusBar()->isHidden();
    frame.statusBar()->setVisible(show);
    if (QAction* a = frame.FindAction(ID_VIEW_STATUS_BAR)) a->setChecked(show);
}

void RegisterEditingCommands(CMainFrame& frame, FrameParts& parts) {
    CCommandRegistry& commands = parts.commands;
    // Adapts a handler that has no use for the id; byId below passes the id on. The handler
    // pointer is captured by value because it is a parameter that ends with this call, while frame
    // and parts stay references.
    const auto call = [&frame, &parts](void (*handler)(CMainFrame&, FrameParts&)) {
        return tCommand{[&frame, &parts, handler](int) { handler(frame, parts); }};
    };
    const auto byId = [&frame, &parts](void (*handler)(CMainFrame&, FrameParts&, int)) {
        return tCommand{[&frame, &parts, handler](int id) { handler(frame, parts, id); }};
    };
    commands.AddRange(ID_CUSTOM_TOOL_FIRST, ID_CUSTOM_TOOL_LAST, {[&parts](int id) { OnCustomToolButton(parts, id); }});
    // This range and the level range below rely on the numeric order of the ids: one placed
    // between the ends is routed here as well.
    commands.AddRange(ID_EDITMODE_LOCAL_X, ID_EDITMODE_VERTICAL, byId(OnEditModeCommand));
    commands.Add({ID_EDITMODE_DEPTH, ID_NEXT_EDIT_MODE, ID_PREV_EDIT_MODE, ID_VIEW_AXES, ID_LOCAL_AXES},
                 byId(OnEditModeCommand));
    commands.AddRange(ID_LEVEL_SPLINES, ID_LEVEL_OBJECTS, byId(OnLevelCommand));
    tCommand mode = byId(OnModeCommand);
    // Asked of CurrentState at each query, so the check follows mode changes made elsewhere too.
    mode.checked = [](int id) { return CurrentState.IsMode(ModeBit(id)); };
    commands.Add({ID_SELECTED_MODE, ID_MULTY_MODE, ID_EXTENDED_MODE}, mode);
    commands.Add(ID_ALWAYS_ACTIVE, call(OnAlwaysActive));
    commands.Add(ID_FULL_SCREEN, call(ToggleFullScreen));
    commands.Add(ID_SETTINGS, {[&frame](int) { frame.ShowSettingsSheet(0); }});
    commands.Add(ID_UPDATE_LEVEL_BUTTONS, {[&frame](int) { frame.OnUpdateLevelButtons(); }});
    commands.Add(ID_ATTRIBUTES, call(OnAttributes));
    commands.Add(ID_TEXTURES_BROWSER, call(OnTexturesBrowser));
    commands.Add(ID_MATERIAL_EDITOR, call(OnMaterialEditor));
    commands.Add(ID_DATA_BROWSER, call(OnDataBrowser));
    tCommand statusBarItem{[&frame](int) { ToggleStatusBar(frame); }};
    statusBarItem.checked = [&frame](int) { return !frame.statusBar()->isHidden(); };
    commands.Add(ID_VIEW_STATUS_BAR, std::move(statusBarItem));
}

}  // namespace

void ToggleFullScreen(CMainFrame& frame, FrameParts& parts) {
    // Bit 0 of the editor word is the setting OnAlwaysActive stores; without a document it counts
    // as off.
    const bool alwaysActive = parts.document && (parts.document->EditorWord() & 1);
    // A false result skips the layout and redraw. Otherwise the views are laid out first, so that
    // they are redrawn at their new sizes.
    if (!parts.viewGrid.ToggleFullScreen(alwaysActive)) return;
    frame.LayoutViews();
    frame.RedrawViews();
}

// The registered commands keep references to both arguments, so frame and parts must outlive any
// command run from the registry.
void RegisterFrameCommands(CMainFrame& frame, FrameParts& parts) {
    RegisterBarAndFileCommands(frame, parts);
    RegisterEditingCommands(frame, parts);
}

}  // namespace qlm
