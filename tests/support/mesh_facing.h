// Checks of a mesh's facing in the program's sense: a face's outward normal
// is GetNormal of its corners in order, and vertex normals lean the same way
// as the faces around them.
#pragma once
#include "dravel/math.h"
#include "dravel/object.h"

namespace qltest {

// The volume the faces enclose, positive when every face of a closed mesh
// faces out (each corner triple a, b, c adds a . (c x b) / 6).
inline double SignedVolume(const tObject& object) {
    double volume = 0;
    for (int f = 0; f < object.faces.count; ++f) {
        const int* i = object.faces.items[f].vertexIndex;
        const tPOINT& a = object.vertices.items[i[0]].position;
        const tPOINT& b = object.vertices.items[i[1]].position;
        const tPOINT& c = object.vertices.items[i[2]].position;
        volume += double(DotProduct(a, CrossProduct(c, b))) / 6.0;
    }
    return volume;
}

// The corners whose vertex normal does not point to the side its face faces
// (a zero normal counts among them).
inline int CornersAgainstTheirFaces(const tObject& object) {
    int against = 0;
    for (int f = 0; f < object.faces.count; ++f) {
        const int* i = object.faces.items[f].vertexIndex;
        const tPOINT n = GetNormal(object.vertices.items[i[0]].position, object.vertices.items[i[1]].position,
                                   object.vertices.items[i[2]].position);
        for (int c = 0; c < 3; ++c) against += DotProduct(object.vertices.items[i[c]].normal, n) > 0 ? 0 : 1;
    }
    return against;
}

}  // namespace qltest
