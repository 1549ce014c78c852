/*
 * Ties a scene to the window that shows it and to the settings for reading and writing its files.
 * The constructor gives the scene a SceneFrame that passes its calls on to whatever frame_ points
 * to, so the scene need not know the window. The modified flag is held here, and SetModifiedFlag
 * keeps the frame's display in step. FileContext, Targets and WatchRead bundle scene, state and
 * callbacks for file work, while OnNewDocument empties the document in a fixed order.
 */
#include "core/document/document.h"

#include "core/document/builtin_content.h"
#include "core/document/document_commands.h"
#include "core/document/document_exports.h"
#include "core/document/read_progress.h"
#include "core/scenefile/scene_estimate.h"
#include "dravel/atomic_file.h"
#include "dravel/paths.h"
#include "dravel/state.h"

namespace {

CQlmDoc::tFileWriter DefaultWriter() {
    return [](const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
        return WriteFileAtomically(path, bytes, error);
    };
}

CQlmDoc* theDocument = nullptr;

}  // namespace

CQlmDoc* CurrentDocument() { return theDocument; }

// The frame as the scene controller sees it: every call goes to the main
// window, except the modified flag, which is the document's.
class CQlmDoc::SceneFrame final : public ISceneFrame {
public:
    // frame_ is read at each call, so SetFrame can swap the window without telling the scene.
    explicit SceneFrame(CQlmDoc& doc) : doc_(doc) {}
    void SetPaneText(int pane, const char* text) override { doc_.frame_->SetPaneText(pane, text); }
    void RefreshLevelButtons() override { doc_.frame_->RefreshLevelButtons(); }
    void RefreshEditModeButtons() override { doc_.frame_->RefreshEditModeButtons(); }
    void EndTool() override { doc_.frame_->EndTool(); }
    void DisableNumericBars() override { doc_.frame_->DisableNumericBars(); }
    void RedrawViews() override { doc_.frame_->RedrawViews(); }
    std::string UndoLabel() override { return doc_.frame_->UndoLabel(); }
    std::string RedoLabel() override { return doc_.frame_->RedoLabel(); }
    void SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) override {
        doc_.frame_->SetEditMenuItems(undo, redo);
    }
    bool IsModified() override { return doc_.IsModified(); }
    void SetModified(bool modified) override { doc_.SetModifiedFlag(modified); }

private:
    CQlmDoc& doc_;
};

CQlmDoc::CQlmDoc()
    : scene_(std::make_unique<CScene>()), sceneFrame_(std::make_unique<SceneFrame>(*this)), writer_(DefaultWriter()) {
    scene_->SetFrame(sceneFrame_.get());
    CurrentState.SetMode(CurrentState.GetMode() & ~MODE_NORMALS_AUTO);
    // The document built last is the current one; the destructor clears the pointer only if it
    // still names the document being destroyed.
    theDocument = this;
    RegisterCommands();
}

CQlmDoc::~CQlmDoc() {
    if (theDocument == this) theDocument = nullptr;
    // The scene is cut off before the members go, so it cannot call a SceneFrame that is already
    // destroyed.
    scene_->SetFrame(nullptr);
}

// Other methods call frame_ without a null test, so a null argument selects nullFrame_ instead.
void CQlmDoc::SetFrame(IDocumentFrame* frame) { frame_ = frame ? frame : &nullFrame_; }

void CQlmDoc::SetEngine(CDirect3D* engine) { scene_->SetEngine(engine); }

void CQlmDoc::SetFileWriter(tFileWriter writer) { writer_ = writer ? std::move(writer) : DefaultWriter(); }

void CQlmDoc::SetSizeCheck(uint64_t budget, tSizeQuestion question) {
    memoryBudget_ = budget;
    sizeQuestion_ = std::move(question);
}

void CQlmDoc::WatchRead(tSceneFileContext& context, qlm::CReadProgress& progress, const char* action) const {
    // progress is captured by reference and must outlive the context's callbacks. sizeQuestion_ is
    // copied below, so a later SetSizeCheck does not affect this read, and action is kept as a
    // bare pointer.
    context.progress = [&progress](uint64_t done, uint64_t total) { return progress.Step(done, total); };
    context.confirmSize = [&progress, action, ask = sizeQuestion_](const qlm::tSceneEstimate& estimate) {
        progress.End();
        return ask ? ask(estimate, action) : qlm::AskSceneSize(estimate, action);
    };
}

DWORD CQlmDoc::RunAutoSave() { return AutoSave(0); }

void CQlmDoc::SetModifiedFlag(bool modified) {
    modified_ = modified;
    frame_->SetModified(modified);
}

std::string CQlmDoc::Title() const {
    if (pathName_.empty()) return kUntitledTitle;
    return std::string(GetFileNamePart(pathName_));
}

tSceneFileContext CQlmDoc::FileContext() const {
    // The editor state supplies the starting values; the document's own settings and the frame's
    // view layout then replace the fields below.
    tSceneFileContext context = SceneFileContextFromState();
    context.plugins = plugins_;
    context.catalog = catalog_;
    context.views = frame_->ViewLayout();
    context.memoryBudget = memoryBudget_;
    return context;
}

tSceneTargets CQlmDoc::Targets() const {
    tSceneTargets targets;
    targets.objects = scene_->Objects();
    targets.splines = scene_->Splines();
    targets.data = scene_->Unrecognized();
    targets.engine = scene_->Engine();
    return targets;
}

bool CQlmDoc::OnNewDocument() {
    pathName_.clear();
    tProcParams* params = &scene_->Params();
    scene_->Lists()->ProcessPre(EL_NEW_DOCUMENT, params);
    CDirect3D* engine = scene_->Engine();
    if (!frame_->IsShown()) {
        // The document made at start-up: the scene is new already, but
        // material 0 must exist from the start.
        if (engine && engine->materials.count() == 0) CreateDefaultMaterial(*engine);
        // Returns before the scene reset, the post notification and SetModifiedFlag, so none of
        // them happens at start-up.
        return true;
    }
    if (engine) {
        // The old materials go first, so that the default material appended below becomes number
        // 0.
        engine->materials.DeleteAll();
        engine->ResetCamera();
        CreateDefaultMaterial(*engine);
    }
    scene_->Reset();
    scene_->NotifyChanged();
    frame_->ResetViews();
    frame_->ReleaseActiveTool();
    // The message pane spoke of the old scene.
    frame_->SetPaneText(0, "");
    scene_->Lists()->ProcessPost(EL_NEW_DOCUMENT, &scene_->Params());
    scene_->ClearBusy();
    // Comes last, so that a modified flag raised through SceneFrame during the reset does not
    // stick.
    SetModifiedFlag(false);
    return true;
}
