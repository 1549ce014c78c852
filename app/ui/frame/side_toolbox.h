// The side toolbox as the procedure loader sees it: folders and tool buttons
// go into the side menu bar's button tree, and clicks on them activate the
// tools through the scene's tool activation.
#pragma once
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "core/loader/toolbox_host.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/toolbox/toolbox_host.h"

namespace qlm {
class CToolActivator;
}  // namespace qlm

struct tButtonTreeNode;

namespace qlm {

class CSideToolbox : public ISideToolbox {
public:
    explicit CSideToolbox(CSideMenuBar& bar);
    ~CSideToolbox() override;

    // Clicks activate tools of `tools` and un-press the other tool buttons
    // through `releaseOther`; null tools: clicks only open folders.
    void SetTools(CToolActivator* tools, std::function<void(const tOwnerList&)> releaseOther = {});

    // The top level comes back as a handle of its own, so that buttons
    // without a folder are placed too.
    tToolboxFolder AddFolder(const std::string& path) override;
    void AddButton(tToolboxFolder folder, bool toggleable, const std::string& label, const std::string& hint,
                   std::unique_ptr<qlmProcsSet> handlers) override;
    void HighlightActive(const tOwnerList& owners) override;
    void Refresh() override;

private:
    tButtonTreeNode* NodeOf(tToolboxFolder folder) {
        return folder == &topLevel_ ? nullptr : static_cast<tButtonTreeNode*>(folder);
    }

    QPointer<CSideMenuBar> bar_;
    char topLevel_ = 0;  // its address is the top level's handle (the tree's node is NULL)
    std::unique_ptr<CActivatorToolboxHost> host_;
};

}  // namespace qlm
