// The six parametric objects, built in scene axes around their centre: plain
// functions over the scene data, no host calls.
//
// Each object is made with its final vertex and face counts; its frame's
// position row is the centre and it asks for a rebuild.  The counts a
// shape takes are checked first: the Counts functions say how many vertices
// and faces the subdivisions give, or that they are more than an object can
// hold (then nothing is built).
#pragma once
#include <cstdint>

#include "dravel/object.h"

namespace primitives {

// More vertices or faces than this is refused.
inline constexpr int64_t kMaxElements = 1 << 24;

struct tShapeCounts {
    int64_t vertices = 0;
    int64_t faces = 0;
    // Whether an object can hold them.
    bool Fits() const { return vertices >= 0 && faces >= 0 && vertices <= kMaxElements && faces <= kMaxElements; }
};

// Subdivisions are taken as given (the caller raises them to the minimums).
tShapeCounts SphereCounts(int meridianSteps, int parallels);
tShapeCounts CylinderCounts(int sides, int segments);
tShapeCounts ConeCounts(int segments);
tShapeCounts TorusCounts(int straight, int cross);
tShapeCounts TubeCounts(int rays, int crossSegments);

// Cube of half side h.
tObject BuildCube(const char* name, const tPOINT& c, float h);
// Sphere of radius r with q meridian steps and p div 2 rings per half.
tObject BuildSphere(const char* name, const tPOINT& c, float r, int q, int p);
// Cylinder of radius r and height 2r, n sides, m inner segments.
tObject BuildCylinder(const char* name, const tPOINT& c, float r, int n, int m);
// Cone of base radius r and height 2r, n segments.
tObject BuildCone(const char* name, const tPOINT& c, float r, int n);
// Torus of major radius R and minor radius rho, a x s vertices, with
// texture coordinates and calculated normals.
tObject BuildTorus(const char* name, const tPOINT& c, float R, float rho, int a, int s);
// Tube between radii A and B (either may be the inner one), length L along
// z, q rays and k inner cross segments, with texture coordinates and
// calculated normals.
tObject BuildTube(const char* name, const tPOINT& c, float A, float B, float L, int q, int k);

// How a shape is turned to stand in a view of that type.
enum class tOrientation { Column, Ring, Tube };
// Turns every vertex by pi/2 about the axis the table of the shape gives
// for the view, through the centre; other views leave it.
void OrientForView(tObject& o, tOrientation kind, int viewMode, const tPOINT& centre, const qlmViewDescriptor* view);

}  // namespace primitives
