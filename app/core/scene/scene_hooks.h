// The float bars' hooks, as the scene controller calls them.
//
// Float bars receive the scene's events through hook exports; the registry
// that owns them (CFloatBarSet) implements this interface.  The controller
// passes the event's mask bits (HM_ values) and ORs the returned word into
// its result like a resident list's.  Without a registry no hook runs.
#pragma once
#include "sdk/procparams.h"

class ISceneHooks {
public:
    virtual ~ISceneHooks() = default;
    // Calls the hooks of every shown float bar for each bit present, in the
    // registry's fixed order; returns the OR of their results.
    virtual DWORD CallHooks(DWORD bits, tProcParams* params) = 0;
};
