// The engine's transforms in the device's row-vector layout: the 3D camera,
// the orthographic editing views, the pre-transformed screen space, and the
// corrections that carry them to OpenGL.  Plain math, no GL calls.
#pragma once
#include "fennick/d3ddevice.h"
#include "sdk/types.h"
#include "sdk/viewdesc.h"

namespace fennick_gl {

D3DMATRIX Identity();
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

// Left-handed look-at: the eye looks along +z of view space, x right, y up.
// False (out untouched) when eye and target coincide or up is parallel to
// the line of sight.
bool LookAtLH(D3DMATRIX& out, const tPOINT& eye, const tPOINT& target, const tPOINT& up);
// Left-handed perspective: depth near..far becomes 0..1.
D3DMATRIX PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// The 3D camera of a render state: view and projection for a viewport of
// width x height pixels.  A degenerate camera keeps the default one
// (eye (0, 0, 3), target 0, up y); a field of view outside (0, 180) becomes
// 45 degrees.
void CameraMatrices(const qlmEngineState& state, int width, int height, D3DMATRIX& view, D3DMATRIX& projection);

// An editing view: a vertex v (x negated) lands on the pixel that dravel's
// ConvertToScreen gives for the scene point, relative to the viewport's top
// left; depth follows the view's depth axis over the range of the box
// (minimum, maximum; NULL or empty: a wide default).  The view matrix has the
// translation row (-offset x, offset y, 0) and the last element height / 2 /
// scale.  A scale of 0 or not finite counts as 1, as in ConvertToScreen.
void WireViewMatrices(const qlmViewDescriptor& view, int width, int height, const tPOINT* minimum,
                      const tPOINT* maximum, D3DMATRIX& viewMatrix, D3DMATRIX& projection);

// The device projection turned into OpenGL's: clip depth -w..w instead of
// 0..w, and half a pixel of shift so that whole numbers are pixel centres,
// for a viewport of width x height; pre-multiplied by the z flip that makes
// the eye space right-handed (see EyeFlip).
D3DMATRIX GLProjection(const D3DMATRIX& projection, int width, int height);
// diag(1, 1, -1, 1): appended to the model-view so that the viewer looks
// along -z of OpenGL's eye space (lighting assumes it).
D3DMATRIX EyeFlip();
// Pre-transformed vertices: back-buffer pixel x, y (centres at whole
// numbers, y down) and depth 0..1 to OpenGL clip space of the whole buffer.
D3DMATRIX ScreenProjection(int bufferWidth, int bufferHeight);

// p * m with the homogeneous divide (for tests and checks).
tPOINT TransformCoord(const tPOINT& p, const D3DMATRIX& m, float* w = nullptr);

// Where a sphere meets the depth buffer: the pixel of its centre (viewport
// pixels from the back buffer's top left) and the depth (0..1) of its point
// nearest the eye.  `valid` is false when the centre falls outside the
// viewport or the sphere reaches the eye's side of the near plane.
struct tSphereProbe {
    bool valid = false;
    int x = 0, y = 0;
    float depth = 0.0f;
};
tSphereProbe ProbeSphere(const tPOINT& centre, float radius, const D3DMATRIX& world, const D3DMATRIX& view,
                         const D3DMATRIX& projection, const RECT& viewport);

}  // namespace fennick_gl
