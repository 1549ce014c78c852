// What the scene controller asks of the main window.
//
// The controller runs without widgets: every call it makes into the frame
// (status bar, level and edit-mode buttons, the Edit menu, redraws, ending the
// active tool, the document's modified flag) goes through this interface.  The
// main frame implements it; the base class itself is the frame that does
// nothing (no window, as in tests that do not care).
#pragma once
#include <string>

// One item of the Edit menu as the controller wants it shown.
struct tEditMenuItem {
    std::string text;
    bool enabled = false;
};

class ISceneFrame {
public:
    virtual ~ISceneFrame() = default;

    // Status bar: pane 0 is the message pane (PR_STATUS_TEXT), panes 1-3 the
    // cursor coordinates, pane 4 the unit name.
    virtual void SetPaneText(int /*pane*/, const char* /*text*/) {}

    // Level and edit-mode toolbar buttons follow CurrentState again.
    virtual void RefreshLevelButtons() {}
    virtual void RefreshEditModeButtons() {}

    // PR_END_TOOL: release all tools, clear the tool buttons and the side
    // toolbox selection, disable the numeric bars.
    virtual void EndTool() {}
    // Every numeric input bar is disabled (tool release).
    virtual void DisableNumericBars() {}
    // All editing views are drawn again.
    virtual void RedrawViews() {}

    // The Edit menu: the translated texts of the Undo and Redo items (without
    // the name and accelerator the controller adds), and the rewrite of both
    // items.  The frame finds its Edit entry and Undo item by these texts and
    // leaves the menu alone when either is missing.
    virtual std::string UndoLabel() { return "&Undo"; }
    virtual std::string RedoLabel() { return "&Redo"; }
    virtual void SetEditMenuItems(const tEditMenuItem& /*undo*/, const tEditMenuItem& /*redo*/) {}

    // The document's modified flag.
    virtual bool IsModified() { return false; }
    virtual void SetModified(bool /*modified*/) {}
};

// Command ids of the Edit menu's Undo and Redo items.
constexpr int ID_EDIT_UNDO_ITEM = 4430;
constexpr int ID_EDIT_REDO_ITEM = 4431;
