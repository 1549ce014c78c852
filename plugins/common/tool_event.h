// One event as a tool plug-in's handlers see it: the parameter block's
// object set, splines and view, the keys held, and the editing state of
// the scene data library.
#pragma once
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "sdk/procparams.h"

namespace toolcommon {

// `ok` is false when the parameter block lacks the object set.
struct tToolEvent {
    bool ok = false;
    tProcParams* params = nullptr;
    tObjectSet* set = nullptr;
    tSplines* splines = nullptr;
    qlmViewDescriptor* view = nullptr;
    int viewMode = 0;  // 0 without a view
    int level = 0;
    int editMode = 0;
    bool selectedMode = false;
    int keys = 0;  // MK_ flags of the event
    bool Ctrl() const;
    bool Shift() const;
};
// Reads the block (NULL gives the state alone) and CurrentState.
tToolEvent ReadToolEvent(tProcParams* params);

}  // namespace toolcommon
