// Requests served from a plug-in manager, as the program's request service
// serves the plug-ins a test started: SR_GET_PLUGINS gives the manager's
// records, any other code goes to the handler a plug-in registered for it.
#pragma once
#include <cstdint>

#include "core/plugins/plugin_manager.h"
#include "sdk/requests.h"

namespace qltest {

inline uintptr_t ServeFromManager(CPluginManager* manager, DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4,
                                  uintptr_t a5) {
    if (!manager) return 0;
    if (code == SR_GET_PLUGINS) {
        *reinterpret_cast<sPlugin**>(a4) = manager->Plugins();
        *reinterpret_cast<int*>(a5) = manager->Count();
        return 1;
    }
    tSystemRequest handler = manager->FindSystemRequest(code);
    return handler ? handler(code, a2, a3, a4, a5) : 0;
}

}  // namespace qltest
