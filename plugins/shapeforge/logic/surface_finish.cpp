/*
 * Ends a surface build: computes the normals, asks for a name if wanted, and moves the object into
 * the set.
 */
#include "sdk/requests.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

int FinishSurface(tObjectSet* set, tObject& object, tSystemRequest request, bool askName) {
    if (!set) return -1;
    object.vertices.MarkAll();
    object.UpdateNormals(1, 0);
    object.vertices.UnMarkAll();
    // A cancel here leaves the set unchanged.
    if (askName && AskObjectName(request, set, object.name) == IDCANCEL) return -1;
    object.requireFlags = RQ_REBUILD;
    object.UpdateBox();
    set->AddObjectMove(std::move(object));
    return set->count - 1;
}

}  // namespace shapeforge
