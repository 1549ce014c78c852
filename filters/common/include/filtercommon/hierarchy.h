// Parent links of the scene's objects, as the hierarchy plug-in keeps them.
#pragma once
#include "sdk/procparams.h"

class tObjectSet;

// The index of the parent of the object named `name`: the parent's name is
// asked with SR_HIER_GET_PARENT through `request`, and the parent is the
// first object of the set bearing it.  -1 when there is no parent (a root, no
// link, no hierarchy plug-in to answer, a NULL request function), the parent's
// name is empty, or no object bears it.  The name the request hands out is
// freed here.
int FindParentObjectIndex(const tObjectSet* set, const char* name, tSystemRequest request);
