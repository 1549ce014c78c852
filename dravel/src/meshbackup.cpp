// Snapshots of one object's mesh.
#include "dravel/meshbackup.h"

#include "dravel/objectset.h"

// The caller owns the result and hands it to FreeObjectMesh. The snapshot records the object's
// index, not its address, so a restore goes to whichever object holds that index then.
MapperObject* BackupObjectMesh(tProcParams* params, long object) {
    if (!params || !params->objectSet) return nullptr;
    tObjectSet* set = params->objectSet;
    if (object < 0 || object >= set->count) return nullptr;
    MapperObject* m = new MapperObject;
    m->object = object;
    m->vertices = set->objects[object].vertices;
    m->faces = set->objects[object].faces;
    return m;
}

int RestoreObjectMesh(tProcParams* params, const MapperObject* snapshot) {
    if (!params || !params->objectSet || !snapshot) return 0;
    tObjectSet* set = params->objectSet;
    if (snapshot->object < 0 || snapshot->object >= set->count) return 0;
    tObject& o = set->objects[snapshot->object];
    o.vertices = snapshot->vertices;
    o.faces = snapshot->faces;
    // Blocks built from the replaced mesh are stale; the flag makes the next DoWhatRequire rebuild
    // them.
    o.requireFlags |= RQ_REBUILD;
    o.UpdateBox();
    return 1;
}

void FreeObjectMesh(MapperObject* snapshot) { delete snapshot; }
