/*
 * Creates tool rows in the toolbox tree and presses them by name. Adding finds the folder's branch
 * first; invoking looks the folder up by path and hands the matching row to the controller.
 */
#include "ui/toolbox/toolbox_button.h"

#include <algorithm>
#include <memory>

#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/toolbox_controller.h"

using qlm::CToolboxController;

tButtonTreeNode* AddToolboxFolder(CButtonTree& tree, const std::string& folder) {
    return tree.AddFolderPath(folder, nullptr);
}

tButtonTreeNode* AddToolboxButton(CButtonTree& tree, const tToolboxButton& button) {
    tButtonTreeNode* branch = AddToolboxFolder(tree, button.folder);
    // The row gets a heap copy of the handler set and takes it over, so the caller's button need
    // not outlive the call.
    return tree.AddItem(branch, button.toggle ? 1 : 0, button.label, button.label, button.hint,
                        std::make_unique<qlmProcsSet>(button.procs));
}

bool InvokeToolboxButton(CToolboxController& toolbox, const std::string& folder, const std::string& procName) {
    std::string name = procName;
    std::replace(name.begin(), name.end(), '_', ' ');
    CButtonTree& tree = toolbox.Tree();
    tButtonTreeNode* branch = tree.OpenFolderPath(folder, nullptr);
    tButtonTreeNode* node = tree.FindChild(branch, name);
    if (!node) return false;
    toolbox.ClickNode(node);
    return true;
}
