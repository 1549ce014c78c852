// The settings creators of the two effects (the program hands the parent
// widget in tProcParams.file and the effect's identity in intArg).
#pragma once
#include "sdk/procparams.h"

class QWidget;

namespace ambience {

QWidget* CreateSmokeSettings(tProcParams* params);
QWidget* CreateHighlightSettings(tProcParams* params);

}  // namespace ambience
