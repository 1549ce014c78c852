/*
 * Snapshots each object's flags, in set order, into a malloc'ed array the caller must free; null
 * means no set, no objects or no memory.
 */
#include "dravel/objectflags.h"

#include <cstdlib>

#include "dravel/objectset.h"

DWORD* CreateObjectsFlags(tProcParams* params) {
    const tObjectSet* set = params ? params->objectSet : nullptr;
    if (!set || set->count <= 0 || !set->objects) return nullptr;
    auto* flags = static_cast<DWORD*>(std::malloc(sizeof(DWORD) * size_t(set->count)));
    if (!flags) return nullptr;
    for (int i = 0; i < set->count; ++i) flags[i] = set->objects[i].flags;
    return flags;
}
