// The three test bodies of the material preview, as vertex arrays of one
// render block each: three 40-byte vertices per triangle (position, normal,
// texture coordinates, two zero words), front side (engine axes) outward.
#pragma once
#include <vector>

#include "fennick/blocks.h"
#include "sdk/viewdesc.h"

constexpr int MATERIAL_BODY_SPHERE = 0;
constexpr int MATERIAL_BODY_CYLINDER = 1;
constexpr int MATERIAL_BODY_CUBE = 2;
constexpr int MATERIAL_BODIES = 3;

namespace qlm {

// Unit sphere: 32 latitude bands (from the bottom up) of 32 sectors, two
// triangles per cell, 6144 vertices; the normal is the position, u runs
// 0..2 around and v 1 at the bottom pole to 0 at the top.
std::vector<tBlockVertex> BuildSphereBody();
// Radius 1 from y = -1 to 1 in 32 sectors, 12 vertices each (two side
// triangles, a top and a bottom cap triangle to the axis), 384 vertices.
std::vector<tBlockVertex> BuildCylinderBody();
// Corners at (+-1, +-1, +-1), 12 triangles, 36 vertices; every normal points
// out of its corner (components +-0.6), texture coordinates 0 or 1.
std::vector<tBlockVertex> BuildCubeBody();
// The body of that index (MATERIAL_BODY_); empty for another one.
std::vector<tBlockVertex> BuildMaterialBody(int body);

}  // namespace qlm
