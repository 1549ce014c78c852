// The "Units" page of the global settings sheet: the widgets over
// UnitsPageModel.  Controls carry their dialog ids as object names.
#pragma once
#include "sdk/procparams.h"

namespace sightline {

// A new page (a QWidget the host's sheet takes over), or NULL without a
// Qt application.
void* CreateUnitsPage(tProcParams* params);

}  // namespace sightline
