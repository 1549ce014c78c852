// Snapshots of one object's mesh, for modules that keep their own undo blocks.
#pragma once
#include "dravel/object.h"
#include "sdk/procparams.h"

struct MapperObject {
    long object = -1;  // index in the object set
    tVertexTable vertices;
    tFaceTable faces;
};

// A new snapshot of object `object` of params->objectSet, or NULL when there
// is no such object.  Free it with FreeObjectMesh.
QL_API MapperObject* BackupObjectMesh(tProcParams* params, long object);
// Puts the snapshot's mesh back into its object (when that object still
// exists) and asks for a rebuild; returns 1 when restored.
QL_API int RestoreObjectMesh(tProcParams* params, const MapperObject* snapshot);
QL_API void FreeObjectMesh(MapperObject* snapshot);
