// The marker object: a small octahedron that stands for a dummy point of a
// model (a point with a name and no geometry of its own).
#pragma once
#include <memory>

class tObject;

// An object with the given name (NULL: ""), 6 vertices and 8 faces: the
// vertices at distance r from (x, y, z) along +Y, +Z, +X, -Z, -X, -Y, each
// with that direction as its normal; every face has the material index and
// each corner its vertex's U, V.  The object is hidden when `hidden` is not
// 0, asks for a rebuild (RQ_REBUILD), and its matrix position is (x, y, z);
// the vertices are in scene coordinates.  The caller owns the object.
std::unique_ptr<tObject> MakeMarkerObject(float x, float y, float z, float r, const char* name, int hidden,
                                          int material);
