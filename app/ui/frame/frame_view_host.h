// What the editing views ask of the main frame: the document's scene and
// "Editor" word, the active view, the status pane, the pop-up menu with the
// plug-ins' items, and redrawing all views.
#pragma once
#include "ui/view/view_host.h"

class CMainFrame;

namespace qlm {

struct FrameParts;

class CFrameViewHost : public IViewHost {
public:
    CFrameViewHost(CMainFrame& frame, FrameParts& parts) : frame_(frame), parts_(parts) {}

    CScene* Scene() override;
    int EditorWord() override;
    bool FrameReady() override;
    void RedrawViews() override;
    void ActivateView(CQLMView* view) override;
    int SplitViewCount() override { return 4; }
    CQLMView* SplitView(int index) override;
    void SetStatusText(const char* text) override;
    std::string TranslatePopupText(const char* text) override;
    QMenu* PopupMenu() override;
    void PreparePopupItems(CQLMView& view, QMenu* menu) override;
    void RunPopupItem(CQLMView& view, int command) override;

private:
    CMainFrame& frame_;
    FrameParts& parts_;
};

}  // namespace qlm
