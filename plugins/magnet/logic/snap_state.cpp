/*
 * Holds the snapping state in function-local statics, made on first use.
 */
#include "magnet/logic/snap_state.h"

namespace magnet {

tSnapFlags& Flags() {
    static tSnapFlags flags;
    return flags;
}

tNormalVertex& SnapVertex() {
    static tNormalVertex vertex;
    return vertex;
}

void ClearToolbarFlags() {
    tSnapFlags& f = Flags();
    // Saved first, because the reset overwrites it.
    const bool grid = f.grid;
    f = tSnapFlags{};
    f.grid = grid;
}

}  // namespace magnet
