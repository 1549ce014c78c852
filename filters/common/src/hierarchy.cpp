/*
 * Asks the host for the name of an object's parent and looks that name up in the set; an empty
 * name means no parent.
 */
#include "filtercommon/hierarchy.h"

#include <cstdlib>

#include "dravel/objectset.h"
#include "sdk/requests.h"

int FindParentObjectIndex(const tObjectSet* set, const char* name, tSystemRequest request) {
    if (!set || !name || !request) return -1;
    // Without a server the request answers 0 and leaves the pointer NULL.
    char* parent = nullptr;
    request(SR_HIER_GET_PARENT, reinterpret_cast<uintptr_t>(set), 0, reinterpret_cast<uintptr_t>(name),
            reinterpret_cast<uintptr_t>(&parent));
    if (!parent) return -1;
    const int index = parent[0] ? set->FindObject(parent) : -1;
    // The string is released here, after FindObject has read it.
    std::free(parent);
    return index;
}
