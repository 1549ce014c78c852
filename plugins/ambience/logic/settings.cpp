#include "ambience/logic/settings.h"

#include "ambience/logic/render.h"

namespace ambience {

// The settings dialogs are not made yet: no settings widget is offered.
QWidget* CreateSmokeSettings(tProcParams* params) {
    if (!params || params->intArg != int(kSmokeIdentity)) return nullptr;
    return nullptr;
}

QWidget* CreateHighlightSettings(tProcParams* params) {
    if (!params || params->intArg != int(kHighlightIdentity)) return nullptr;
    return nullptr;
}

}  // namespace ambience
