/*
 * Gathers what a request may reach into a host, then offers the request to the plug-in handlers
 * and to three built-in groups until one takes it. PostSystemRequest builds a new host for each
 * call, so a request sees the document and window of that moment.
 */
#include "ui/requests/system_request.h"

#include "core/document/document.h"
#include "core/plugins/plugin_manager.h"
#include "core/startup/quillon_app.h"
#include "ui/frame/main_frame.h"
#include "ui/requests/request_handlers.h"

tRequestHost tRequestHost::FromApplication() {
    CQlmDoc* document = CurrentDocument();
    tRequestHost host = FromApplication(document ? dynamic_cast<CMainFrame*>(&document->Frame()) : nullptr);
    // Set again because the overload prefers the frame's document; this keeps the one the frame
    // was taken from.
    host.document = document;
    return host;
}

tRequestHost tRequestHost::FromApplication(CMainFrame* frame) {
    tRequestHost host;
    if (CQuillonApp* app = CQuillonApp::Instance()) {
        host.plugins = app->PluginManager();
        host.language = app->LanguageTable();
    }
    host.frame = frame;
    host.document = frame && frame->Document() ? frame->Document() : CurrentDocument();
    host.dialogs = tDialogContext::FromApplication();
    return host;
}

uintptr_t ServeSystemRequest(const tRequestHost& host, DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4,
                             uintptr_t a5) {
    // A request made from inside a command or dialog must not leave the scene blocked.
    if (host.document) host.document->Scene().ClearBusy();
    if (host.plugins)
        if (tSystemRequest handler = host.plugins->FindSystemRequest(code)) return handler(code, a2, a3, a4, a5);

    const tRequestArgs args{code, a2, a3, a4, a5};
    bool served = true;
    for (auto serve : {ServeDialogRequest, ServeFrameRequest, ServeDataRequest}) {
        // Groups only clear the flag, so it must be raised again before each one; otherwise one
        // refusal would hide a later success.
        served = true;
        const uintptr_t result = serve(host, args, served);
        if (served) return result;
    }
    return 0;
}

uintptr_t PostSystemRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    return ServeSystemRequest(tRequestHost::FromApplication(), code, a2, a3, a4, a5);
}
