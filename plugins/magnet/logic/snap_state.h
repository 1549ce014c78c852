// What the snapping plug-in keeps for its whole life: which kinds of
// snapping are on, and the one vertex edge snapping writes its point into.
#pragma once
#include "dravel/elements.h"

namespace magnet {

struct tSnapFlags {
    bool spline = false;   // spline vertices
    bool vertex = false;   // mesh vertices
    bool edge = false;     // nearest point of an edge
    bool grid = false;     // the view grid
    bool threeD = false;   // keep all three coordinates of the target
    bool noDepth = false;  // measure candidates on the view plane
};

tSnapFlags& Flags();
tNormalVertex& SnapVertex();

// Every flag but the grid's cleared (a new toolbar starts with its buttons up).
void ClearToolbarFlags();

}  // namespace magnet
