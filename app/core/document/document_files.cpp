// New, Open, Save and Save As of the document, and the dialogs around them.
#include <cstdio>
#include <new>
#include <optional>
#include <vector>
#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/document/read_progress.h"
#include "core/document/scene_backup.h"
#include "core/document/scene_swap.h"
#include "dravel/paths.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/results.h"

namespace {

// The result word of a scene just read.
constexpr DWORD kSceneReadResult = PR_END_TOOL | PR_MISC_CHANGED | PR_VISIBILITY_CHANGED | PR_MARKAGE_CHANGED |
                                   PR_SELECTION_CHANGED | PR_LEVEL_CHANGED | PR_REBUILD;

// Puts the folder of a scene file on the engine's texture search path. A bare name such as
// "car.qlm" has no separator, and "/car.qlm" has its only one at index 0: neither adds a folder.
void AddFolderToTexturePaths(CDirect3D* engine, const std::string& path) {
    if (!engine) return;
    const size_t separator = FindLastSeparator(path);
    if (separator == std::string::npos || separator == 0) return;
    engine->materials.textures.AddPath(std::string(GetFolderPart(path)).c_str());
}

void ShowError(const std::string& text) { platform::appMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION); }

// The one flag `save` picks the kind of dialog and also turns on the overwrite prompt, so the open
// dialog never asks about replacing a file.
platform::FileDialogRequest SceneFileDialog(bool save, const std::string& title) {
    platform::FileDialogRequest request;
    request.owner = platform::mainWindow();
    request.save = save;
    request.title = title;
    request.filter = kSceneFileFilter;
    request.defaultExtension = kSceneFileExtension;
    request.overwritePrompt = save;
    return request;
}

}  // namespace

// Works in two stages. Reading and parsing leave the current scene alone, so a failure there
// simply returns; from the event list call on, a failure has to go through the restore in
// BuildOpenedScene.
bool CQlmDoc::OnOpenDocument(const std::string& path) {
    // One parse builds the file's scene aside (the file's bytes are freed
    // once inflated); the current scene is given up only when it succeeded.
    qlm::ParsedScene parsed;
    try {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path, bytes, error)) {
            ShowError("Cannot open the scene file \"" + path + "\".\n" + error);
            return false;
        }
        // Lives only inside the try block, so the progress object is gone before a message below
        // is shown.
        qlm::CReadProgress progress(*frame_, path);
        tSceneFileContext context = FileContext();
        WatchRead(context, progress, "Open");
        parsed = qlm::ParseSceneFile(std::move(bytes), Targets(), context);
    } catch (const std::bad_alloc&) {
        qlm::ShowNotEnoughMemory();
        return false;
    }
    // A refusal has three outcomes: lack of memory gets its own box, a declined file returns
    // silently, and anything else shows the reader's reason or a general text when it gave none.
    if (parsed.result.refused) {
        if (parsed.result.error == qlm::kNotEnoughMemory) {
            qlm::ShowNotEnoughMemory();
        } else if (!parsed.result.declined) {
            const std::string reason =
                parsed.result.error.empty() ? "The scene file cannot be read." : parsed.result.error;
            ShowError("\"" + path + "\" was not opened.\n" + reason);
        }
        return false;
    }

    tProcParams* params = &scene_->Params();
    // Each ProcessPre here is matched by one ProcessPost, on the failure path too, so the
    // procedures of the list always see the load end.
    scene_->Lists()->ProcessPre(EL_LOAD_DOCUMENT, params);
    if (!BuildOpenedScene(parsed, path)) {
        scene_->Lists()->ProcessPost(EL_LOAD_DOCUMENT, &scene_->Params());
        frame_->RedrawViews();
        qlm::ShowNotEnoughMemory();
        return false;
    }
    if (CDirect3D* engine = scene_->Engine()) engine->ChangeViewPosition();
    // The level is set before the closing event list runs, so its procedures already find the
    // object level.
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_OBJECTS;
    scene_->Lists()->ProcessPost(EL_LOAD_DOCUMENT, &scene_->Params());
    scene_->ApplyResultFlags(kSceneReadResult);
    frame_->MarkActiveViewActive();
    frame_->RedrawViews();
    // Path and flag change only after everything else succeeded. Clearing the flag last also drops
    // a modified mark that an earlier step of the load may have set.
    pathName_ = path;
    SetModifiedFlag(false);
    return true;
}

bool CQlmDoc::BuildOpenedScene(qlm::ParsedScene& parsed, const std::string& path) {
    // The scene the user had is held aside until the file's scene is built
    // and drawn; memory running out on the way brings it back whole.
    std::optional<qlm::CSceneSwap> swap;
    try {
        // If making the swap itself runs out of memory, `swap` stays empty and the handler has
        // nothing to restore.
        swap.emplace(*scene_, frame_->ViewLayout());
        CDirect3D* engine = scene_->Engine();
        if (engine) engine->ResetCamera();
        // Must come before the commit, so that the file's own folder is searched when its textures
        // are looked up.
        AddFolderToTexturePaths(engine, path);
        CommitParsedScene(parsed, Targets(), FileContext());
        scene_->UpdateScene(PR_REBUILD);
    } catch (const std::bad_alloc&) {
        // The half-used parse is released first, which gives its memory back before the earlier
        // scene is restored.
        parsed = {};
        if (swap) swap->Restore();
        return false;
    }
    swap->Keep();
    return true;
}

void CQlmDoc::ReportWriteError(const std::string& path, const std::string& error) {
    ShowError("The scene was not saved to \"" + path + "\".\n" + error);
}

// The whole file is built in memory before the disk is touched, so a scene that cannot be written
// out leaves both the old file and its backup alone. The closing event list runs whether or not
// the save worked.
bool CQlmDoc::OnSaveDocument(const std::string& path) {
    scene_->Lists()->ProcessPre(EL_SAVE_DOCUMENT, &scene_->Params());
    std::vector<uint8_t> bytes;
    const tSceneFileResult built = WriteSceneBytes(Targets(), FileContext(), bytes);
    bool saved = built.ok;
    if (!saved) {
        ReportWriteError(path, built.error);
    } else {
        // The backup is a copy made before the file is replaced; when it
        // cannot be made the save goes on (the old file is only replaced
        // once the new one is complete).
        std::string error;
        BackUpSceneFile(path, error);
        saved = writer_(path, bytes, error);
        if (!saved) ReportWriteError(path, error);
    }
    if (saved) SetModifiedFlag(false);
    scene_->Lists()->ProcessPost(EL_SAVE_DOCUMENT, &scene_->Params());
    return saved;
}

bool CQlmDoc::SaveCopy(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    const tSceneFileResult built = WriteSceneBytes(Targets(), FileContext(), bytes);
    error = built.error;
    // The writer is reached only when the bytes were built; otherwise `error` keeps the builder's
    // reason.
    return built.ok && writer_(path, bytes, error);
}

bool CQlmDoc::DoSave(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        platform::FileDialogRequest request = SceneFileDialog(true, "Save As");
        // The dialog starts from the present file: "car.qlm" is offered as "car" in its own
        // folder, a document without a path as "Untitled".
        request.folder = std::string(GetFolderPart(pathName_));
        request.fileName = std::string(RemoveExtension(Title()));
        const platform::FileDialogResult chosen = platform::saveFileDialog(request);
        if (!chosen.accepted || chosen.paths.empty()) return false;
        target = chosen.paths.front();
    }
    if (!OnSaveDocument(target)) return false;
    // Taken only after the save succeeded, so a failed Save As leaves the next Save on the earlier
    // file.
    pathName_ = target;
    return true;
}

bool CQlmDoc::DoFileSave() { return pathName_.empty() ? DoSave() : OnSaveDocument(pathName_); }

// True means the caller may discard the scene. Yes on a document without a path leads into Save
// As, and cancelling that dialog also gives false, which stops the pending New or Open.
bool CQlmDoc::SaveModified() {
    if (!IsModified()) return true;
    const std::string text = "Save changes to " + Title() + "?";
    switch (platform::appMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES: return DoFileSave();
        case IDNO: return true;
        default: return false;
    }
}

bool CQlmDoc::OnFileNew() { return SaveModified() && OnNewDocument(); }

// The file is chosen before the question about changes is asked, so cancelling the dialog neither
// asks nor saves.
bool CQlmDoc::OnFileOpen() {
    const platform::FileDialogResult chosen = platform::openFileDialog(SceneFileDialog(false, ""));
    if (!chosen.accepted || chosen.paths.empty()) return false;
    return OpenDocumentFile(chosen.paths.front());
}

bool CQlmDoc::OpenDocumentFile(const std::string& path) { return SaveModified() && OnOpenDocument(path); }
