// What the start-up and exit sequences of CQuillonApp ask of the user
// interface: the progress window of the plug-in search, the frame with its
// views, document and scene controller, its bars, the procedure loader and
// the window itself.  The main frame implements it; until then a minimal
// frame stands in, and tests record the calls.
//
// Every step has a default that does nothing, except creating the frame and
// document, which each host must provide.
#pragma once
#include <memory>
#include <string>

#include "core/plugins/progress.h"
#include "sdk/procparams.h"

class CDirect3D;
class CPluginManager;
class CProcsListSet;

// Frame commands that start-up runs from the profile's "Settings\\Modes\\".
enum class tStartupCommand {
    NormalsAutomaticUpdate,  // toggles its menu check and MODE_NORMALS_AUTO
    NormalsExtendedMode,     // toggles its menu check and MODE_NORMALS_EXTENDED
    AlwaysActive,            // the frame's "Always active" command
};

class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // Step 1: the standard arrow cursor (Dravel's hArrowCursor).
    virtual QLCursor ArrowCursor();
    // The modeless, centred progress window of the plug-in search, shown
    // until the returned object goes; NULL for none.
    virtual std::unique_ptr<IPluginProgress> CreateProgressWindow() { return nullptr; }
    // Step 5: the standard profile settings with a recent-file list of that size.
    virtual void LoadProfileSettings(int /*recentFiles*/) {}
    // Step 8: the single-document template (.qlm) is registered.
    virtual void RegisterDocumentTemplate() {}
    // Step 10: creates the frame with its views, the document and its scene
    // controller (busy until FinishStartup).  The engine is the program's
    // one render engine, to be initialised on the frame window.  False ends
    // the start-up.
    virtual bool CreateFrameAndDocument(CDirect3D& engine) = 0;
    // Step 11: the scene controller keeps the program's PostSystemRequest.
    virtual void SetSystemRequest(tSystemRequest /*request*/) {}
    // Step 13: the settings sheets, side toolbox, numeric bars and main toolbar.
    virtual void BuildBars() {}
    // Step 15: the procedure loader places every plug-in procedure.
    virtual void LoadPluginProcs(CPluginManager& /*plugins*/) {}
    // Step 16: toolbar layouts from the profile.
    virtual void RestoreToolbarLayouts() {}
    // Step 17: the empty stdVisual slots get the program's builders and renderers.
    virtual void InstallDefaultVisualUpdaters() {}
    // Step 18: the file named on the command line is opened.
    virtual void OpenDocumentFile(const std::string& /*path*/) {}
    // Step 19: a frame command, and the document's editor word.
    virtual void RunCommand(tStartupCommand /*command*/) {}
    virtual void SetEditorWord(int /*word*/) {}
    // Step 20: the main window accepts dropped files.
    virtual void AcceptDroppedFiles() {}
    // Step 21: the current resource handle (the program's module by default).
    virtual QLModule ResourceHandle();
    // Step 23: the scene controller's resident event lists (NULL: none yet).
    virtual CProcsListSet* EventLists() { return nullptr; }
    // Step 24: the first split view active and input-enabled, all four
    // ready for activation.
    virtual void ActivateFirstView() {}
    // Step 25: the main window shown maximised and updated.
    virtual void ShowMaximized() {}
    // Step 26: the scene controller's busy flag cleared, the views redrawn,
    // the document's modified flag cleared.
    virtual void FinishStartup() {}
    // Exit: the framework's own exit step (the recent-file list is saved).
    virtual void SaveRecentFiles() {}
};
