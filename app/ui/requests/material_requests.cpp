/*
 * Turns two requests into modal dialogs and hands back their end codes. The editor works on the
 * live scene: it gets an environment of pointers and callbacks through which it changes objects,
 * records undo steps, redraws and sends further requests. The selector needs much less, just the
 * engine and two texts. In both the caller's index is passed by pointer, and without it no dialog
 * opens.
 */
#include "ui/requests/material_requests.h"

#include "core/document/document.h"
#include "core/language/language_table.h"
#include "dravel/state.h"
#include "platform/module.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "ui/dialogs/material_editor_dialog.h"
#include "ui/dialogs/select_material_dialog.h"
#include "ui/frame/main_frame.h"
#include "ui/requests/request_handlers.h"
#include "ui/requests/system_request.h"
#include "ui/view/qlm_view.h"

using qlm::CMaterialEditorLogic;

namespace {

uintptr_t EndCode(int code) { return static_cast<uintptr_t>(static_cast<intptr_t>(code)); }

// Needs a host with a document, which MaterialEditorRequest checks first. The environment points
// into that document's scene, so it must not outlive it.
CMaterialEditorLogic::tEnvironment EditorEnvironment(const tRequestHost& host) {
    CScene& scene = host.document->Scene();
    CMaterialEditorLogic::tEnvironment env;
    env.engine = scene.Engine();
    env.objects = scene.Objects();
    env.undo = scene.UndoStack();
    // A pointer to the global parameters, so both sides see each other's changes. The level and
    // the expert flag below are read once and stay fixed while the dialog is open.
    env.params = &CurrentState.params;
    env.level = CurrentState.GetLevel();
    env.expert = CurrentState.IsMode(MODE_PROGRAMMING) != 0;
    CLanguageTable* language = host.language;
    env.translate = [language](const char* text) -> std::string {
        // Without a table or a translation the original text is used, so a label is never empty
        // for want of an entry.
        const char* kept = language ? language->AddCachedTranslation(kMaterialEditorBranch, text) : nullptr;
        return kept ? kept : text;
    };
    env.findExport = [](const char* name) { return platform::moduleExport(platform::programModule(), name); };
    // The host is captured by value, so the callback does not depend on the caller's reference.
    // Requests sent this way pass through the whole service again, plug-in handlers included.
    env.request = [host](DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
        return ServeSystemRequest(host, code, a2, a3, a4, a5);
    };
    env.updateScene = [&scene](DWORD word) { scene.UpdateScene(word); };
    env.notifyChanged = [&scene] { scene.NotifyChanged(); };
    env.showUndoState = [&scene] { scene.ShowUndoState(); };
    CMainFrame* frame = host.frame;
    env.redrawViews = [frame] {
        if (frame) frame->RedrawViews();
    };
    return env;
}

}  // namespace

uintptr_t MaterialEditorRequest(const tRequestHost& host, const tRequestArgs& r) {
    int* index = Arg<int>(r.a4);
    // The engine is required here as well as the index and the document, and a missing one counts
    // as a cancel.
    if (!index || !host.document || !host.document->Scene().Engine()) return IDCANCEL;
    platform::Profile* profile = host.frame ? &host.frame->AppProfile() : nullptr;
    // The frame's views share one host: its pop-up menu is the preview's.
    CQLMView* view = host.frame ? host.frame->View(0) : nullptr;
    IViewHost* viewMenus = view ? &view->Host() : nullptr;
    return EndCode(RunMaterialEditorDialog(host.dialogs, EditorEnvironment(host), index, profile, viewMenus));
}

uintptr_t PickMaterialRequest(const tRequestHost& host, const tRequestArgs& r) {
    int* index = Arg<int>(r.a4);
    if (!index) return IDCANCEL;
    // Unlike the editor, the selector is opened even without a document, and then gets a NULL
    // engine.
    const CDirect3D* engine = host.document ? host.document->Scene().Engine() : nullptr;
    return EndCode(RunSelectMaterialDialog(host.dialogs, engine, index, Arg<const char>(r.a3), Arg<const char>(r.a5)));
}
