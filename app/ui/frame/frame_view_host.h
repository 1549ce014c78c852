// What the editing views ask of the main frame: the document's scene and
// "Editor" word, the active view, the status pane, the pop-up menu with the
// plug-ins' items, and redrawing all views.
#pragma once
#include "ui/view/view_host.h"

class CMainFrame;

class CFrameViewHost : public IViewHost {
public:
    explicit CFrameViewHost(CMainFrame& frame) : frame_(frame) {}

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
};
