// The start-up's view of the main frame: CQuillonApp builds the window,
// document and bars through this host, and the entry point shows and
// destroys the window through it.
#pragma once
#include <memory>
#include <optional>

#include "core/builders/block_common.h"
#include "core/startup/frame_host.h"

class CMainFrame;
class CQlmDoc;

namespace platform {
class Profile;
}

namespace qlm {

class CMainFrameHost : public IFrameHost {
public:
    explicit CMainFrameHost(platform::Profile& profile);
    ~CMainFrameHost() override;

    std::unique_ptr<IPluginProgress> CreateProgressWindow() override;
    bool CreateFrameAndDocument(CDirect3D& engine) override;
    void SetSystemRequest(tSystemRequest request) override;
    void BuildBars() override;
    void LoadPluginProcs(CPluginManager& plugins) override;
    void RestoreToolbarLayouts() override;
    // The program's own render and block procedures for objects whose
    // visual has none.
    void InstallDefaultVisualUpdaters() override;
    void OpenDocumentFile(const std::string& path) override;
    void RunCommand(tStartupCommand command) override;
    void SetEditorWord(int word) override;
    void AcceptDroppedFiles() override;
    CProcsListSet* EventLists() override;
    void ShowMaximized() override;
    void FinishStartup() override;

    CMainFrame* Frame() const { return frame_.get(); }
    CQlmDoc* Document() const { return document_.get(); }
    // Destroys the window and then the document (after the event loop).
    void DestroyFrame();

private:
    platform::Profile& profile_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CQlmDoc> document_;
    std::optional<tBlockBuildSettings> openedWith_;  // the block settings as the command line's file was opened
};

}  // namespace qlm
