// The flags words of a scene's objects, saved before a run that changes the
// objects' states for its own use (selection, hiding, disabling) and written
// back afterwards.
#pragma once
#include "sdk/procparams.h"

// A new array holding the flags word of every object of params->objectSet,
// in object order (params->objectSet->count words), made with malloc; the
// caller frees it with free().  NULL when there is no set, the set is empty
// or memory ran out.
QL_API DWORD* CreateObjectsFlags(tProcParams* params);
