// What scenelist keeps from load to close: its one bar.
#pragma once
#include "sdk/procparams.h"

class QWidget;

namespace scenelist {

// OnLoadFloatBar: the hidden bar; without module or frame a box and 0.
DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module);
// ObjectsOnSceneRebuild and ObjectsActivate: the list is refilled.
DWORD RefillBar(tProcParams* params);

}  // namespace scenelist
