// How the procedure loader and the request service put tool buttons into the
// side toolbox and press them.
//
//   tToolboxButton b;
//   b.folder = translated menu folder ("Modify\\Move");  // created closed where missing
//   b.label = "Move Object";  b.hint = "Moves the selection";
//   b.procs = set;            // copied: the toolbox keeps its own
//   b.toggle = buttonPressType & BP_MODE;
//   AddToolboxButton(bar.GetTree(), b);
#pragma once
#include <string>

#include "sdk/procsset.h"

namespace qlm {
class CToolboxController;
}  // namespace qlm

class CButtonTree;
struct tButtonTreeNode;

struct tToolboxButton {
    std::string folder;  // "\\"-separated; empty: the top level
    std::string label;   // the row's text (and name)
    std::string hint;    // status-bar text while hovered
    qlmProcsSet procs = {};
    bool toggle = true;  // stays pressed while the tool is active
};

// The branch of the folder path, found or created (closed); the top level
// (null) for an empty path.
tButtonTreeNode* AddToolboxFolder(CButtonTree& tree, const std::string& folder);
// Adds the button as the last row of its folder; returns its node.
tButtonTreeNode* AddToolboxButton(CButtonTree& tree, const tToolboxButton& button);

// SR_INVOKE_PROC for a toolbox procedure: '_' in the name become blanks; the
// folder is looked up with FindFolder (toggling the folders on the way,
// creating missing ones open) and the row with that text in it is clicked.
// False when there is no such row.
bool InvokeToolboxButton(qlm::CToolboxController& toolbox, const std::string& folder, const std::string& procName);
