// The side toolbox as the procedure loader and the toolbars see it: a tree
// of folders holding one button per tool procedure.  The side toolbox widget
// implements it; tests record the buttons.
#pragma once
#include <memory>
#include <string>

#include "core/scene/tool_activation.h"
#include "sdk/procsset.h"

using tToolboxFolder = void*;

class ISideToolbox {
public:
    virtual ~ISideToolbox() = default;

    // The folder item for a backslash-separated path, created level by level
    // when missing; NULL when none can be made.
    virtual tToolboxFolder AddFolder(const std::string& path) = 0;
    // A tool button as the last child of `folder`: toggleable buttons stay
    // pressed while their tool is active (BP_MODE).  The toolbox owns the
    // handler set from now on.
    virtual void AddButton(tToolboxFolder folder, bool toggleable, const std::string& label, const std::string& hint,
                           std::unique_ptr<qlmProcsSet> handlers) = 0;
    // The buttons whose tools own a group of the owner list show pressed,
    // and only the folders leading to them stay open.
    virtual void HighlightActive(const tOwnerList& owners) = 0;
    // Redraws the tree.
    virtual void Refresh() = 0;
};
