// The program's request service: PostSystemRequest, through which plug-ins
// and filters reach the host's dialogs, data, timers, bars, views and
// translations.  Codes a plug-in registered go to its handler first.
#pragma once
#include <cstdint>

#include "sdk/procparams.h"
#include "sdk/types.h"
#include "ui/dialogs/service_dialog.h"

class CLanguageTable;
class CMainFrame;
class CPluginManager;
class CQlmDoc;

// What the requests reach; any part may be missing (the requests that need
// it then do nothing and answer 0, or 2 for the dialogs).
struct tRequestHost {
    CPluginManager* plugins = nullptr;
    CMainFrame* frame = nullptr;
    CQlmDoc* document = nullptr;
    CLanguageTable* language = nullptr;
    tDialogContext dialogs;

    // The running program's plug-in manager, language table and document,
    // with the main window the document shows in.
    static tRequestHost FromApplication();
    // The same with `frame` as the main window, and its document when it
    // has one.
    static tRequestHost FromApplication(CMainFrame* frame);
};

// One request on that host (the busy flag is cleared, then the plug-ins'
// handlers, then the built-in codes).
uintptr_t ServeSystemRequest(const tRequestHost& host, DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4,
                             uintptr_t a5);

QL_EXPORT uintptr_t PostSystemRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5);
