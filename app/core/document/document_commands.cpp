// The document's commands: Merge, Undo and Redo, the self test and the
// render-device, build-time and normals options.
#include "core/document/document_commands.h"
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "core/document/builtin_content.h"
#include "core/document/document.h"
#include "core/document/menu_checks.h"
#include "core/document/read_progress.h"
#include "core/document/scene_backup.h"
#include "core/document/scene_swap.h"
#include "core/scene/undo_protocol.h"
#include "core/scenefile/scene_estimate.h"
#include "dravel/paths.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "sdk/results.h"

using qlm::CUndoRecording;

namespace {

constexpr DWORD kSceneReadResult = PR_END_TOOL | PR_MISC_CHANGED | PR_VISIBILITY_CHANGED | PR_MARKAGE_CHANGED |
                                   PR_SELECTION_CHANGED | PR_LEVEL_CHANGED | PR_REBUILD;
constexpr size_t kStatusTextSize = 128;
// The device-flag bit of Force Software.
constexpr DWORD kSoftwareDeviceBit = 0x20;

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What a merge kept of a damaged file.
std::string KeptText(const std::string& path, int objects, int materials, int textures) {
    return "\"" + std::string(GetFileNamePart(path)) +
           "\" is damaged. What was read whole from it is kept: " + Counted(objects, "object", "objects") + ", " +
           Counted(materials, "material", "materials") + " and " + Counted(textures, "texture", "textures") + ".";
}

}  // namespace

void CQlmDoc::RegisterCommands() {
    const auto run = [this](void (CQlmDoc::*handler)()) {
        return tCommand{[this, handler](int) { (this->*handler)(); }};
    };
    commands_.Add(ID_DOC_FILE_NEW, {[this](int) { OnFileNew(); }});
    commands_.Add(ID_DOC_FILE_OPEN, {[this](int) { OnFileOpen(); }});
    commands_.Add(ID_DOC_FILE_SAVE, {[this](int) { DoFileSave(); }});
    commands_.Add(ID_DOC_FILE_SAVE_AS, {[this](int) { DoSave(); }});
    commands_.Add(ID_DOC_FILE_MERGE, run(&CQlmDoc::OnMerge));
    // Undo and Redo are offered only while the stack has a block for them.
    tCommand undo = run(&CQlmDoc::OnUndo);
    undo.enabled = [this](int) { return scene_->UndoStack()->GetUndoName() != nullptr; };
    commands_.Add(ID_DOC_EDIT_UNDO, std::move(undo));
    tCommand redo = run(&CQlmDoc::OnRedo);
    redo.enabled = [this](int) { return scene_->UndoStack()->GetRedoName() != nullptr; };
    commands_.Add(ID_DOC_EDIT_REDO, std::move(redo));
    commands_.Add(ID_DOC_SELECT_DEVICE, run(&CQlmDoc::OnSelectDevice));
    commands_.Add(ID_DOC_FORCE_SOFTWARE, run(&CQlmDoc::OnForceSoftware));
    commands_.Add(ID_DOC_BUILD_WHILE_ACTION, run(&CQlmDoc::OnBuildWhileAction));
    commands_.Add(ID_DOC_BUILD_AFTER_ACTION, run(&CQlmDoc::OnBuildAfterAction));
    commands_.Add(ID_DOC_NORMALS_AUTO, run(&CQlmDoc::OnNormalsAutomatic));
    commands_.Add(ID_DOC_NORMALS_EXTENDED, run(&CQlmDoc::OnNormalsExtended));
    commands_.Add(ID_DOC_SELF_TEST, run(&CQlmDoc::OnSelfTest));
}

// ---- Undo and Redo ----

std::string CQlmDoc::UndoStatusText(const char* format, const char* name) {
    char text[kStatusTextSize];
    std::snprintf(text, sizeof(text), format, name ? name : "");
    return text;
}

void CQlmDoc::PerformUndoOrRedo(bool redo) {
    tUndoStack* stack = scene_->UndoStack();
    const char* name = redo ? stack->GetRedoName() : stack->GetUndoName();
    if (!name) return;  // the command is not offered then
    const std::string status = UndoStatusText(redo ? "Redo: %s - performed." : "Undo: %s - performed.", name);
    tProcParams* params = &scene_->Params();
    const DWORD r = redo ? stack->PerformRedo(params) : stack->PerformUndo(params);
    scene_->ApplyResultFlags(r);
    scene_->UpdateScene(PR_REBUILD);
    scene_->NotifyChanged();
    if (r & PR_UPDATE_MASK) {
        tObjectSet* objects = scene_->Objects();
        for (int i = 0; i < objects->count; ++i)
            if (std::string(objects->objects[i].name) == UV_MAPPER_NAME) objects->UpdateMapping(i);
    }
    frame_->SetPaneText(0, status.c_str());
    frame_->RedrawViews();
}

void CQlmDoc::OnUndo() { PerformUndoOrRedo(false); }
void CQlmDoc::OnRedo() { PerformUndoOrRedo(true); }

// ---- Merge ----

void CQlmDoc::OnMerge() {
    platform::FileDialogRequest request;
    request.owner = platform::mainWindow();
    request.title = kMergeDialogTitle;
    request.filter = kSceneFileFilter;
    request.defaultExtension = kSceneFileExtension;
    const platform::FileDialogResult chosen = platform::openFileDialog(request);
    if (!chosen.accepted || chosen.paths.empty()) return;
    const std::string& path = chosen.paths.front();

    // Memory running out anywhere on the way takes back all the merge added,
    // as does a file that gives nothing to merge.
    qlm::CSceneAppend appended(*scene_);
    const DWORD options = CurrentState.options;
    try {
        if (!MergeFile(path)) appended.Undo();
    } catch (const std::bad_alloc&) {
        CurrentState.options = options;
        appended.Undo();
        qlm::RebuildAfterFailure(*scene_);
        frame_->RedrawViews();
        qlm::ShowNotEnoughMemory();
    }
}

bool CQlmDoc::MergeFile(const std::string& path) {
    CDirect3D* engine = scene_->Engine();
    const size_t separator = FindLastSeparator(path);
    if (engine && separator != std::string::npos && separator != 0)
        engine->materials.textures.AddPath(std::string(GetFolderPart(path)).c_str());
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) return false;

    tObjectSet merged;
    const DWORD options = CurrentState.options;
    CurrentState.options &= ~(OPT_SAVE_SPLINES | OPT_SAVE_VIEWS);
    tProcParams* params = &scene_->Params();
    // The block holds a copy of the objects open now, beside what the file
    // builds.
    CUndoRecording undo(params, BT_OBJECTS, UNDO_NAME_MERGE, 1);
    tSceneTargets targets;
    targets.objects = &merged;
    targets.engine = engine;
    tSceneFileContext context = FileContext();
    context.views = nullptr;
    context.besideBytes = qlm::ObjectCopyBytes(*scene_->Objects());
    qlm::CReadProgress progress(*frame_, path);
    WatchRead(context, progress, "Merge");
    // A file without objects has nothing to merge, however large it is.
    bool noObjects = false;
    context.confirmSize = [&noObjects, ask = context.confirmSize](const qlm::tSceneEstimate& estimate) {
        noObjects = estimate.objects == 0;
        return !noObjects && ask(estimate);
    };
    const int materials = engine ? engine->materials.count() : 0;
    const int textures = engine ? engine->materials.textures.GetCount() : 0;
    qlm::ParsedScene parsed = qlm::ParseSceneFile(std::move(bytes), targets, context);
    progress.End();
    if (noObjects || (!parsed.result.refused && qlm::ParsedObjectCount(parsed) == 0)) {
        const std::string text = "\"" + std::string(GetFileNamePart(path)) + "\" holds no objects: nothing was merged.";
        qlm::RefuseParsedScene(parsed, text.c_str());
    }
    const tSceneFileResult read = CommitParsedScene(parsed, targets, context);
    CurrentState.options = options;
    if (read.refused) return false;  // the recording is dropped
    // A damaged file: the reader kept every element it read whole, and the
    // user is told what that is.  Reading stopped early merges no object.
    if (!read.messages.empty()) {
        const int kept = read.ok ? merged.count : 0;
        const int keptMaterials = engine ? engine->materials.count() - materials : 0;
        const int keptTextures = engine ? engine->materials.textures.GetCount() - textures : 0;
        platform::appMessageBox(KeptText(path, kept, keptMaterials, keptTextures).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    if (!read.ok) return true;

    if (tSystemRequest request = scene_->SystemRequest()) {
        merged.HideAll();
        const uintptr_t answer = request(SR_UNHIDE_OBJECTS, reinterpret_cast<uintptr_t>(&merged),
                                         reinterpret_cast<uintptr_t>(kMergeListText), 0, 0);
        if (answer == IDCANCEL) return true;
    }
    // The chosen objects move over: the temporary set is freed unread.
    tObjectSet* objects = scene_->Objects();
    for (int i = 0; i < merged.count; ++i)
        if (!merged.objects[i].Hidden()) objects->AddObjectMove(std::move(merged.objects[i]));

    if (engine) engine->ChangeViewPosition();
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_OBJECTS;
    scene_->ApplyResultFlags(kSceneReadResult);
    scene_->UpdateScene(PR_REBUILD);
    // Kept only once the merged objects are built and drawn.
    undo.Keep();
    frame_->MarkActiveViewActive();
    frame_->RedrawViews();
    scene_->NotifyChanged();
    SetModifiedFlag(true);
    return true;
}

// ---- self test ----

void CQlmDoc::OnSelfTest() {
    std::unique_ptr<tObject> object(MakeSelfTestObject());
    // The block is recorded with no event in the parameter block; the event
    // fields come back afterwards, so that a timer or menu procedure run
    // before the next view event still finds its points.
    tProcParams& p = scene_->Params();
    const tProcParams saved = p;
    p.keyFlags = nullptr;
    p.mousePoint = nullptr;
    p.cursorPoint = nullptr;
    p.previousPoint = nullptr;
    p.pressPoint = nullptr;
    p.dragValue1 = nullptr;
    p.dragValue2 = nullptr;
    CUndoRecording undo(&p, BT_CREATE, UNDO_NAME_SELF_TEST, 0);
    p.keyFlags = saved.keyFlags;
    p.mousePoint = saved.mousePoint;
    p.cursorPoint = saved.cursorPoint;
    p.previousPoint = saved.previousPoint;
    p.pressPoint = saved.pressPoint;
    p.dragValue1 = saved.dragValue1;
    p.dragValue2 = saved.dragValue2;
    scene_->Objects()->AddObject(object.get());
    undo.Keep();
    // The set stores a copy without blocks; it asks for them, and gets them
    // before the views draw it.
    scene_->UpdateScene(0);
    frame_->RedrawViews();
    scene_->NotifyChanged();
}

// ---- options ----

void CQlmDoc::OnSelectDevice() {
    CDirect3D* engine = scene_->Engine();
    scene_->SetBusy(1);
    const int ready = engine ? engine->SelectDevice() : 0;
    // OpenGL draws on the one device the display gives: there is no list of
    // devices to choose from, and the box says so.
    platform::messageBox(platform::mainWindow(), ready ? kOneDeviceText : kNoDeviceText, "Select Device",
                         MB_OK | MB_ICONASTERISK);
    scene_->ApplyResultFlags(PR_DEVICE_CHANGED);
    scene_->ClearBusy();
    scene_->UpdateScene(PR_REBUILD);
}

void CQlmDoc::OnForceSoftware() {
    IMenuHost* host = frame_->MenuHost();
    const int on = host ? ToggleMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_FORCE_SOFTWARE) : 0;
    if (CDirect3D* engine = scene_->Engine()) engine->ChangeDeviceFlag(kSoftwareDeviceBit, on);
    frame_->DeviceFlagChanged(kSoftwareDeviceBit, on);
    scene_->ApplyResultFlags(PR_DEVICE_CHANGED);
    frame_->RedrawViews();
}

void CQlmDoc::OnBuildWhileAction() {
    if (IMenuHost* host = frame_->MenuHost()) {
        SetMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_BUILD_WHILE_ACTION, true);
        SetMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_BUILD_AFTER_ACTION, false);
    }
    CurrentState.SetMode(CurrentState.GetMode() | MODE_UPDATE_DURING_ACTION);
}

void CQlmDoc::OnBuildAfterAction() {
    if (IMenuHost* host = frame_->MenuHost()) {
        SetMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_BUILD_AFTER_ACTION, true);
        SetMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_BUILD_WHILE_ACTION, false);
    }
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_UPDATE_DURING_ACTION);
}

void CQlmDoc::OnNormalsAutomatic() {
    if (IMenuHost* host = frame_->MenuHost()) ToggleMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_NORMALS_AUTO);
    CurrentState.SwitchMode(MODE_NORMALS_AUTO);
}

void CQlmDoc::OnNormalsExtended() {
    if (IMenuHost* host = frame_->MenuHost()) ToggleMenuItemCheck(*host, frame_->MainMenu(), ID_DOC_NORMALS_EXTENDED);
    CurrentState.SwitchMode(MODE_NORMALS_EXTENDED);
}
