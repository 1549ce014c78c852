// CQlmDoc: the program's one document.
//
// It owns the scene controller (and through it the objects, splines,
// unrecognized data, undo stack and resident event lists), keeps the
// modified flag and the file the document belongs to, and answers New, Open,
// Save, Save As, Merge, Undo, Redo, the render-device and normals options and
// the self-test command.  The main window reaches it through IDocumentFrame
// calls the other way round, and through CurrentDocument().
//
// Saving never loses the file it replaces: the new file is written
// completely beside the target and renamed over it, and the old file is
// copied to its backup ("car.qlm" -> "car.bak", beside it) before that.  A
// file that cannot be read or that the reader refuses leaves the current
// document as it was.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include "core/commands/command_registry.h"
#include "core/document/document_frame.h"
#include "core/scene/scene.h"
#include "core/scenefile/scene_file.h"

class tChunkPlugins;
struct tVisualCatalog;
namespace qlm {
class CReadProgress;
}

class CQlmDoc {
public:
    // Replaces the file at `path` with `bytes` completely or not at all;
    // false with a text in `error`.  Tests put a failing one in.
    using tFileWriter =
        std::function<bool(const std::string& path, std::span<const uint8_t> bytes, std::string& error)>;

    // Makes the scene controller, becomes the current document and clears
    // MODE_NORMALS_AUTO.
    CQlmDoc();
    ~CQlmDoc();
    CQlmDoc(const CQlmDoc&) = delete;
    CQlmDoc& operator=(const CQlmDoc&) = delete;

    // ---- collaborators ----
    // The main window (NULL: none).  The scene controller talks to it too;
    // its modified-flag calls reach the document.
    void SetFrame(IDocumentFrame* frame);
    IDocumentFrame& Frame() { return *frame_; }
    // The render engine (also given to the scene controller).
    void SetEngine(CDirect3D* engine);
    CDirect3D* Engine() const { return scene_->Engine(); }
    // Plug-ins with scene chunks and the render settings catalogue for the
    // scene file (each may be NULL).
    void SetChunkPlugins(tChunkPlugins* plugins) { plugins_ = plugins; }
    void SetVisualCatalog(const tVisualCatalog* catalog) { catalog_ = catalog; }
    void SetFileWriter(tFileWriter writer);
    // Whether to go on with a file past the memory budget; `action` is
    // "Open" or "Merge".  True: go on.
    using tSizeQuestion = std::function<bool(const qlm::tSceneEstimate& estimate, const char* action)>;
    // The memory budget of Open and Merge (0: the machine's share) and the
    // question past it (empty: a Yes/No box).  Tests put their own in.
    void SetSizeCheck(uint64_t budget, tSizeQuestion question);

    CScene& Scene() { return *scene_; }
    const CScene& Scene() const { return *scene_; }

    // ---- framework state ----
    bool IsModified() const { return modified_; }
    // Stores the flag and tells the frame (ISceneFrame::SetModified).
    void SetModifiedFlag(bool modified);
    // The file of the document ("" until it was opened or saved).
    const std::string& PathName() const { return pathName_; }
    void SetPathName(const std::string& path) { pathName_ = path; }
    // The file name of the path, or "Untitled".
    std::string Title() const;
    // Bit 0: editing views always active (kept in the profile by the frame).
    int EditorWord() const { return editorWord_; }
    void SetEditorWord(int word) { editorWord_ = word; }

    // ---- New, Open, Save ----
    // New document: event list 21, default material, scene reset, views
    // reset.  Before the window is shown only the list runs and a missing
    // default material is made.  Clears the path and the modified flag.
    bool OnNewDocument();
    // Reads `path` into the document.  A file that cannot be read or that
    // the reader refuses changes nothing and shows why; false then.  On
    // success the path is the document's and the modified flag is clear.
    bool OnOpenDocument(const std::string& path);
    // Writes the scene into `path`, keeping the old file as its backup.  A
    // failure is shown and leaves the old file and the modified flag as they
    // were.  On success the modified flag is clear (the path is not changed).
    bool OnSaveDocument(const std::string& path);
    // Save: to the document's path, or through Save As when it has none.
    bool DoFileSave();
    // Save As: asks for a path (`path` empty) or takes `path`; on success
    // the document takes that path.
    bool DoSave(const std::string& path = std::string());
    // Asks "Save changes to <title>?" when modified: Yes saves (false when
    // that fails), No goes on, Cancel gives false.
    bool SaveModified();
    // File, New / Open (the dialog) / a named file (command line, recent
    // list, dropped file): each asks to save the changes first.
    bool OnFileNew();
    bool OnFileOpen();
    bool OpenDocumentFile(const std::string& path);

    // Writes the scene into `path` with no backup, no event list and no
    // change of the modified flag (the Saver export).  False, with the reason
    // in `error`, when nothing was written.
    bool SaveCopy(const std::string& path, std::string& error);
    // The AutoSave export (what the autosave timer runs when it cannot look
    // the export up by name).
    static DWORD RunAutoSave();

    // ---- commands ----
    // The document's commands by id.
    const qlm::CCommandRegistry& Commands() const { return commands_; }
    // Runs a document command; false when the id is not the document's.
    bool OnCommand(int id) { return commands_.Run(id); }
    // Undo and Redo are offered only while the stack has a block for them;
    // every other command of the document is always enabled.
    bool IsCommandEnabled(int id) const { return commands_.IsEnabled(id); }
    bool HandlesCommand(int id) const { return commands_.Handles(id); }

    void OnMerge();
    void OnUndo();
    void OnRedo();
    void OnSelfTest();
    void OnSelectDevice();
    void OnForceSoftware();
    void OnBuildWhileAction();
    void OnBuildAfterAction();
    void OnNormalsAutomatic();
    void OnNormalsExtended();

    // The status text of Undo / Redo for a block name ("Undo: <name> -
    // performed."), cut to 127 characters.
    static std::string UndoStatusText(const char* format, const char* name);

private:
    class SceneFrame;
    tSceneFileContext FileContext() const;
    tSceneTargets Targets() const;
    void ReportWriteError(const std::string& path, const std::string& error);
    // Puts the parsed file's scene in place of the document's and draws it;
    // false (the earlier scene back as it was) when memory ran out.
    bool BuildOpenedScene(qlm::ParsedScene& parsed, const std::string& path);
    void PerformUndoOrRedo(bool redo);
    // Merge's work once the file is chosen; std::bad_alloc passes through.
    // False when the file gave nothing to keep: what it added goes again.
    bool MergeFile(const std::string& path);
    // Follows a read in `progress` and asks the size question as Open or
    // Merge (`action`), the progress dialog closed first.
    void WatchRead(tSceneFileContext& context, qlm::CReadProgress& progress, const char* action) const;
    // Fills commands_ (once, by the constructor).
    void RegisterCommands();

    std::unique_ptr<CScene> scene_;
    std::unique_ptr<SceneFrame> sceneFrame_;
    IDocumentFrame nullFrame_;
    IDocumentFrame* frame_ = &nullFrame_;
    tChunkPlugins* plugins_ = nullptr;
    const tVisualCatalog* catalog_ = nullptr;
    tFileWriter writer_;
    uint64_t memoryBudget_ = 0;
    tSizeQuestion sizeQuestion_;
    bool modified_ = false;
    std::string pathName_;
    int editorWord_ = 0;
    qlm::CCommandRegistry commands_;
};

// The program's document (NULL while there is none).
CQlmDoc* CurrentDocument();
