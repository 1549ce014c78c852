// The textures browser requests: caption in a3, show flags in a4 (1 when
// NULL), the caller's texture index in and out in a5.
#include "dravel/state.h"
#include "sdk/requests.h"
#include "ui/requests/request_handlers.h"
#include "ui/requests/system_request.h"
#include "ui/textures/textures_browser_dialog.h"

uintptr_t TexturesBrowserRequest(const tRequestHost& host, const tRequestArgs& r) {
    CDirect3D* engine = CurrentState.params.engine;
    if (!engine) return IDCANCEL;
    tTexturesBrowserSetup setup = ProgramTexturesBrowserSetup(engine, host.plugins);
    setup.caption = Arg<const char>(r.a3);
    const int* flags = Arg<const int>(r.a4);
    setup.showFlags = flags ? static_cast<DWORD>(*flags) : 1;
    setup.selection = Arg<int>(r.a5);
    return static_cast<uintptr_t>(static_cast<intptr_t>(RunTexturesBrowser(host.dialogs, setup)));
}
