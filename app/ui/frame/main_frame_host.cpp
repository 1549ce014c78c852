#include "ui/frame/main_frame_host.h"

#include <QGuiApplication>
#include <QScreen>

#include "dravel/log.h"
#include "fennick/gl_backend.h"
#include "sdk/results.h"

#include "core/builders/block_common.h"
#include "core/builders/default_visual.h"
#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/startup/quillon_app.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "ui/commands/frame_commands.h"
#include "ui/frame/main_frame.h"
#include "ui/progress_window.h"
#include "ui/requests/system_request.h"
#include "ui/view/qlm_view.h"

using qlm::CMainFrameHost;
using qlm::CProgressWindow;

namespace {

// True when an object still waits for something its require flags ask.
bool AnyObjectRequires(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (AnyOf(objects.objects[i].requireFlags)) return true;
    return false;
}

}  // namespace

CMainFrameHost::CMainFrameHost(platform::Profile& profile) : profile_(profile) {}

CMainFrameHost::~CMainFrameHost() { DestroyFrame(); }

std::unique_ptr<IPluginProgress> CMainFrameHost::CreateProgressWindow() { return std::make_unique<CProgressWindow>(); }

bool CMainFrameHost::CreateFrameAndDocument(CDirect3D& engine) {
    // The engine draws with OpenGL; without a usable context (no display)
    // the frame runs on the engine's drawing-less backend.  Its back buffer
    // is the size of the frame, which is shown maximised: made at the
    // screen's free room, it is not made again at the first show.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(640, 480);
    InstallGLBackend(engine, room.width(), room.height());
    frame_ = std::make_unique<CMainFrame>(profile_, &engine);
    if (CQuillonApp* app = CQuillonApp::Instance()) frame_->SetLanguage(app->LanguageTable());
    if (!frame_->Create()) {
        WriteMessage("OpenGL could not be initialised; the views stay empty.\n");
        frame_.reset();
        engine.SetBackend(nullptr);
        frame_ = std::make_unique<CMainFrame>(profile_, &engine);
        if (CQuillonApp* app = CQuillonApp::Instance()) frame_->SetLanguage(app->LanguageTable());
        if (!frame_->Create()) {
            frame_.reset();
            return false;
        }
    }
    document_ = std::make_unique<CQlmDoc>();
    document_->SetEngine(&engine);
    document_->SetFrame(frame_.get());
    frame_->SetDocument(document_.get());
    document_->OnNewDocument();
    return true;
}

void CMainFrameHost::SetSystemRequest(tSystemRequest request) {
    // Naming the program's own request service here also keeps it linked
    // into the executable, where the dynamic table exports it.
    if (!request) {
        request = &PostSystemRequest;
        CurrentState.params.systemRequest = request;
    }
    if (document_) document_->Scene().SetSystemRequest(request);
}

void CMainFrameHost::BuildBars() {
    if (!frame_) return;
    frame_->CreateSettingsSheets();
    frame_->CreateSideMenuBar();
    frame_->CreateNumericBars();
    frame_->RegisterBuiltinBars();
}

void CMainFrameHost::LoadPluginProcs(CPluginManager& plugins) {
    if (frame_) frame_->LoadPluginProcs(plugins);
}

void CMainFrameHost::RestoreToolbarLayouts() {
    if (frame_) frame_->LoadToolBarLayout();
}

void CMainFrameHost::InstallDefaultVisualUpdaters() { ::InstallDefaultVisualUpdaters(); }

void CMainFrameHost::OpenDocumentFile(const std::string& path) {
    // An open builds the blocks with the settings in force as it starts
    // (unless the scene is busy then).
    openedWith_ = CurrentBlockSettings();
    if (document_ && document_->OpenDocumentFile(path) && frame_) frame_->AddRecentFile(path);
}

void CMainFrameHost::RunCommand(tStartupCommand command) {
    if (!document_) return;
    switch (command) {
        case tStartupCommand::NormalsAutomaticUpdate: document_->OnNormalsAutomatic(); break;
        case tStartupCommand::NormalsExtendedMode: document_->OnNormalsExtended(); break;
        case tStartupCommand::AlwaysActive:
            // The menu check and the editor word's bit 0 go together.
            if (frame_)
                frame_->OnCommand(ID_ALWAYS_ACTIVE);
            else
                document_->SetEditorWord(document_->EditorWord() | 1);
            break;
    }
}

void CMainFrameHost::SetEditorWord(int word) {
    if (document_) document_->SetEditorWord(word);
}

void CMainFrameHost::AcceptDroppedFiles() {
    if (frame_) frame_->setAcceptDrops(true);
}

CProcsListSet* CMainFrameHost::EventLists() { return document_ ? document_->Scene().Lists() : nullptr; }

void CMainFrameHost::ShowMaximized() {
    if (!frame_) return;
    frame_->ShowAtStart();
}

void CMainFrameHost::FinishStartup() {
    if (!document_) return;
    CScene& scene = document_->Scene();
    scene.ClearBusy();
    // A file opened from the command line was read while the scene was
    // still busy, so its objects wait for their render blocks until now,
    // unless a plug-in's request cleared the flag before: the open then
    // built them, and they are built again only when what they depend on
    // changed since.
    const bool built = openedWith_ && *openedWith_ == CurrentBlockSettings() && !AnyObjectRequires(*scene.Objects());
    scene.UpdateScene(built ? 0 : PR_REBUILD);
    if (frame_) {
        // The split views take events from now on; the first one is active.
        for (int pane = 0; pane < 4; ++pane) frame_->View(pane)->ready = true;
        frame_->View(0)->active = frame_->View(0)->input = true;
        frame_->ActivateView(frame_->View(0), false);
        frame_->RedrawViews();
    }
    document_->SetModifiedFlag(false);
}

void CMainFrameHost::DestroyFrame() {
    if (document_) document_->SetFrame(nullptr);
    if (frame_) frame_->SetDocument(nullptr);
    frame_.reset();
    document_.reset();
}
