// CToolBarSet: the registry of toolbars (the plug-ins' and the frame's main
// toolbar).  It names and translates each bar, gives it a menu item under
// its folder for showing and hiding it, attaches the tool buttons' tooltips
// and hands the buttons that carry a tool's handler set to tool activation.
#pragma once
#include <memory>
#include <vector>

#include "core/loader/bar_records.h"
#include "core/loader/frame_services.h"
#include "core/scene/tool_activation.h"

class CToolBarSet {
public:
    explicit CToolBarSet(tFrameServices& services) : services_(services) {}
    // Releases every bar (RemoveAll).
    ~CToolBarSet();
    CToolBarSet(const CToolBarSet&) = delete;
    CToolBarSet& operator=(const CToolBarSet&) = delete;

    // Registers a toolbar: its name, translated window text, menu item
    // 3224 + k under `folder`, and the ownerIds and tooltips (from the
    // comment's lines) of its tool buttons.  NULL texts count as empty.
    // Returns the record's index, -1 when the bar host refused the bar.
    int AddToolBar(QToolBar* toolbar, const char* comment, const char* folder, int notOwned = 0);
    // Deletes the tool buttons' handler sets and the windows the registry
    // owns; the registry is empty afterwards.
    void RemoveAll();

    // Commands 40-49: the first tool button with the command id whose
    // rectangle holds the screen point is handled as clicked; 1 when one was.
    int OnCustomButton(POINT screen, int id);
    // A click on button `button` of toolbar `bar` (its checked state already
    // changed by the click); 1 when it was a tool button.
    int ClickToolButton(int bar, int button);
    // Unchecks every tool button whose set has handlers.
    void ReleaseToolButtons();
    // The same, except the buttons whose ownerId is in the owner list.
    void ReleaseOtherToolButtons(const tOwnerList& owners);

    // Shows or hides bar `index`: visible flag, window, menu check.
    void ShowBar(int index, bool shown);
    // Menu command 3224 + k: inverts the bar's visible flag, shows or hides
    // it and sets the menu check to match.  0 when no bar has that command.
    int OnBarCommand(int id);

    int Count() const { return static_cast<int>(records_.size()); }
    ToolBars* Bar(int index);
    // The record whose menu command is `id`, or NULL.
    ToolBars* FindByCommand(int id);

private:
    void EachToolButton(const std::function<void(ToolBars&, int index, qlmProcsSet&)>& fn);

    tFrameServices& services_;
    std::vector<ToolBars> records_;
    std::vector<std::unique_ptr<IToolBarWindow>> windows_;  // by record
};
