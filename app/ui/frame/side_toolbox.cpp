/*
 * Adapts the loader's folder and button calls to the bar's button tree, and owns the host that the
 * bar uses for clicks. The bar is held weakly, so once it is destroyed each call here does
 * nothing.
 */
#include "ui/frame/side_toolbox.h"

#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/toolbox_button.h"

using qlm::CActivatorToolboxHost;
using qlm::CSideToolbox;
using qlm::CToolActivator;

CSideToolbox::CSideToolbox(CSideMenuBar& bar) : bar_(&bar) {}

CSideToolbox::~CSideToolbox() {
    if (bar_) bar_->SetHost(nullptr);
}

void CSideToolbox::SetTools(CToolActivator* tools, std::function<void(const tOwnerList&)> releaseOther) {
    if (!bar_) return;
    // The bar must let go of the old host before reset() destroys it.
    bar_->SetHost(nullptr);
    host_.reset();
    if (!tools) return;
    host_ = std::make_unique<CActivatorToolboxHost>(*tools, std::move(releaseOther));
    bar_->SetHost(host_.get());
}

tToolboxFolder CSideToolbox::AddFolder(const std::string& path) {
    if (!bar_) return nullptr;
    // An address inside this object cannot equal a tree node's, and unlike null it passes
    // AddButton's folder check; NodeOf turns it back into null.
    if (path.empty()) return &topLevel_;
    return AddToolboxFolder(*bar_->GetTree(), path);
}

void CSideToolbox::AddButton(tToolboxFolder folder, bool toggleable, const std::string& label, const std::string& hint,
                             std::unique_ptr<qlmProcsSet> handlers) {
    if (!folder || !bar_) return;
    bar_->GetTree()->AddItem(NodeOf(folder), toggleable ? 1 : 0, label, label, hint, std::move(handlers));
}

void CSideToolbox::HighlightActive(const tOwnerList& owners) {
    if (!bar_) return;
    CButtonTree& tree = *bar_->GetTree();
    tree.HighlightActive(tree.GetRoot(), owners, 0);
}

void CSideToolbox::Refresh() {
    if (bar_) bar_->Refresh();
}
