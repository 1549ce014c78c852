// What the document asks of the main window beyond what the scene controller
// asks (ISceneFrame): whether the window has been shown, the view resets of a
// new document, the active view, the main menu for the check-mark commands,
// the split views' layout for the scene file and the progress of a long read.  The main frame implements
// it; every call has a default that does nothing, so the document also runs
// with no window at all.
#pragma once
#include <cstdint>
#include <string>
#include "core/loader/menu_host.h"
#include "core/scene/scene_frame.h"
#include "sdk/types.h"

class tViewLayout;

// The modified flag belongs to the document: the frame's IsModified is never
// asked once the frame is given to a document, and SetModified only tells the
// frame that the flag changed (for the title bar); it must not call back into
// CQlmDoc::SetModifiedFlag.
class IDocumentFrame : public ISceneFrame {
public:
    // False until the main window has been shown (the document made at
    // start-up, a file named on the command line).
    virtual bool IsShown() { return false; }
    // New document: leave full screen, reset the four split views, activate
    // the first one.
    virtual void ResetViews() {}
    // New document: the active tool is released.
    virtual void ReleaseActiveTool() {}
    // After a file was read or merged: the active view is marked active.
    virtual void MarkActiveViewActive() {}
    // The main menu the check-mark commands act on (NULL host: none).
    virtual IMenuHost* MenuHost() { return nullptr; }
    virtual tMenuHandle MainMenu() { return nullptr; }
    // The split views' layout written to and read from scene files (NULL: none).
    virtual tViewLayout* ViewLayout() { return nullptr; }
    // A program-wide device flag of the engine changed (Force Software): the
    // views' copies of the engine state take it too, so that drawing a view
    // does not put the old value back into the engine.
    virtual void DeviceFlagChanged(DWORD /*flag*/, int /*on*/) {}
    // A long read: `text` in a progress dialog with Cancel (made by the
    // first call) at `done` of `total`; false once the user cancelled.
    virtual bool ShowProgress(const std::string& /*text*/, uint64_t /*done*/, uint64_t /*total*/) { return true; }
    // The read ended: the progress dialog closes.
    virtual void EndProgress() {}
};
