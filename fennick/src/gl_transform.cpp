// Transforms of the engine, in row-vector layout.
#include "gl_transform.h"

#include <algorithm>
#include <cmath>

#include "dravel/math.h"
#include "dravel/view.h"

namespace fennick_gl {

namespace {

// Builds the 4 x 4 matrices that take vertices to clip space, and probes where a sphere lands on
// the screen. Points are rows multiplied from the left, so in Multiply(a, b) the matrix a acts
// first and translations sit in row 3. CameraMatrices and WireViewMatrices each yield a view and a
// projection with depth 0..1; GLProjection then adapts such a projection to OpenGL, while
// ScreenProjection goes there directly from pixels. The functions share no state and replace
// unusable sizes, scales or cameras with defaults.
constexpr float DEFAULT_FOV_DEGREES = 45.0f;
// The depth range of an editing view without a usable box.
constexpr float WIDE_DEPTH = 1.0e5f;

bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Vertices hold x negated: the engine's axes are the scene's mirrored in x.
tPOINT ToEngine(const tPOINT& p) { return {-p.x, p.y, p.z}; }

}  // namespace

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// The product is built in a local, so the result may be assigned to a variable that is also an
// argument.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

bool LookAtLH(D3DMATRIX& out, const tPOINT& eye, const tPOINT& target, const tPOINT& up) {
    if (!Finite(eye) || !Finite(target) || !Finite(up)) return false;
    tPOINT z = target - eye;
    // Written as a negated comparison so that a NaN length fails as well.
    if (!(VectLen(z) > 1e-12f)) return false;
    NormalizeVector(z);
    tPOINT x = CrossProduct(up, z);
    // The cross product's length is |up| times the sine of the angle to z, so scaling by |up|
    // makes this a test of the angle alone. The tiny addend keeps the limit above 0, which rejects
    // a zero up vector too.
    if (!(VectLen(x) > 1e-6f * (VectLen(up) + 1e-30f))) return false;
    NormalizeVector(x);
    tPOINT y = CrossProduct(z, x);
    D3DMATRIX m = Identity();
    m.m[0][0] = x.x;
    m.m[0][1] = y.x;
    m.m[0][2] = z.x;
    m.m[1][0] = x.y;
    m.m[1][1] = y.y;
    m.m[1][2] = z.y;
    m.m[2][0] = x.z;
    m.m[2][1] = y.z;
    m.m[2][2] = z.z;
    // The translation row brings the eye to the origin. For eye (0, 0, 3) looking at 0, z is (0,
    // 0, -1) and m[3][2] is 3: the target lies at depth 3.
    m.m[3][0] = -DotProduct(x, eye);
    m.m[3][1] = -DotProduct(y, eye);
    m.m[3][2] = -DotProduct(z, eye);
    out = m;
    return true;
}

D3DMATRIX PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    D3DMATRIX m{};
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    m.m[2][2] = zFar / (zFar - zNear);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zNear * zFar / (zFar - zNear);
    return m;
}

void CameraMatrices(const qlmEngineState& state, int width, int height, D3DMATRIX& view, D3DMATRIX& projection) {
    tPOINT eye = state.cameraFrom, target = state.cameraAt;
    if (!LookAtLH(view, eye, target, state.cameraUp)) {
        // Eye and target are replaced too, not just the matrix, because the depth range below is
        // derived from their distance.
        eye = {0.0f, 0.0f, 3.0f};
        target = {0.0f, 0.0f, 0.0f};
        LookAtLH(view, eye, target, {0.0f, 1.0f, 0.0f});
    }
    float fov = state.fieldOfView;
    if (!(fov > 0.0f && fov < 180.0f)) fov = DEFAULT_FOV_DEGREES;
    float aspect = (width > 0 && height > 0) ? float(width) / float(height) : 1.0f;
    // Near and far follow the eye distance: 1 : 100000 keeps a 24-bit depth
    // buffer usable from close-ups to whole tracks.
    float distance = Dist3D(eye, target);
    // The default camera, at distance 3, gets near 0.015 and far 1500. The lower limit keeps near
    // above 0 when the eye almost touches its target.
    float zNear = std::fmax(distance * 0.005f, 1e-4f);
    projection = PerspectiveFovLH(fov * float(M_PI) / 180.0f, aspect, zNear, zNear * 1.0e5f);
}

void WireViewMatrices(const qlmViewDescriptor& view, int width, int height, const tPOINT* minimum,
                      const tPOINT* maximum, D3DMATRIX& viewMatrix, D3DMATRIX& projection) {
    float s = view.scale;
    if (s == 0.0f || !std::isfinite(s)) s = 1.0f;
    float W = float(width > 0 ? width : 1), H = float(height > 0 ? height : 1);
    // This w goes into the view matrix and divides everything in the end, which is how the scale
    // takes effect. With scale 2 and a 800 x 400 viewport w is 100; a view x of 50 becomes 50 *
    // 0.5 - 100 = -75, then -0.75 after the divide, which is pixel 100 = 50 * 2.
    float w = H / (2.0f * s);

    // Mirroring the axes as well as the vertices cancels out: each dot product equals the one in
    // scene space.
    tPOINT across = ToEngine(ViewAcross(view.viewMode));
    tPOINT down = ToEngine(ViewDown(view.viewMode));
    tPOINT depth = ToEngine(ViewDepth(view.viewMode));
    D3DMATRIX v{};
    const tPOINT columns[3] = {across, -down, -depth};
    for (int c = 0; c < 3; ++c) {
        v.m[0][c] = columns[c].x;
        v.m[1][c] = columns[c].y;
        v.m[2][c] = columns[c].z;
    }
    v.m[3][0] = -view.offset[0];
    v.m[3][1] = view.offset[1];
    v.m[3][2] = 0.0f;
    v.m[3][3] = w;
    viewMatrix = v;

    // View-space depth Z = -(depth axis . p): the box's corners give its range.
    float zn = -WIDE_DEPTH, zf = WIDE_DEPTH;
    if (minimum && maximum && Finite(*minimum) && Finite(*maximum) && minimum->x <= maximum->x &&
        minimum->y <= maximum->y && minimum->z <= maximum->z) {
        // The axis is not mirrored here because the box corners are used without negating x.
        tPOINT sceneDepth = ViewDepth(view.viewMode);
        float lo = 0.0f, hi = 0.0f;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the corner: i = 5 takes maximum x, minimum y and maximum z.
            tPOINT c = {(i & 1) ? maximum->x : minimum->x, (i & 2) ? maximum->y : minimum->y,
                        (i & 4) ? maximum->z : minimum->z};
            float d = -DotProduct(sceneDepth, c);
            if (i == 0 || d < lo) lo = d;
            if (i == 0 || d > hi) hi = d;
        }
        // At least 1, so a flat box still spans some depth and zf - zn is not 0: lo = hi = 5 gives
        // 4..6.
        float margin = std::fmax(1.0f, (hi - lo) * 0.5f);
        if (std::isfinite(lo - margin) && std::isfinite(hi + margin)) {
            zn = lo - margin;
            zf = hi + margin;
        }
    }
    D3DMATRIX p{};
    p.m[0][0] = H / W;
    p.m[1][1] = 1.0f;
    // The factor w cancels in the homogeneous divide, leaving (Z - zn) / (zf - zn).
    p.m[2][2] = w / (zf - zn);
    p.m[3][0] = -1.0f;
    p.m[3][1] = 1.0f;
    p.m[3][2] = -zn / (zf - zn);
    p.m[3][3] = 1.0f;
    projection = p;
}

// It is its own inverse, so the flip in GLProjection undoes the one appended to the model-view and
// positions come out unchanged.
D3DMATRIX EyeFlip() {
    D3DMATRIX m = Identity();
    m.m[2][2] = -1.0f;
    return m;
}

D3DMATRIX GLProjection(const D3DMATRIX& projection, int width, int height) {
    D3DMATRIX fix = Identity();
    // Together with the -1 below this makes z into 2z - w, so depth 0 becomes -1 and 1 stays 1.
    fix.m[2][2] = 2.0f;
    fix.m[3][2] = -1.0f;
    // A pixel is 2 / width wide in clip units after the divide, so 1 / width is half of one.
    fix.m[3][0] = width > 0 ? 1.0f / float(width) : 0.0f;
    fix.m[3][1] = height > 0 ? -1.0f / float(height) : 0.0f;
    return Multiply(EyeFlip(), Multiply(projection, fix));
}

D3DMATRIX ScreenProjection(int bufferWidth, int bufferHeight) {
    float W = float(bufferWidth > 0 ? bufferWidth : 1), H = float(bufferHeight > 0 ? bufferHeight : 1);
    D3DMATRIX m = Identity();
    m.m[0][0] = 2.0f / W;
    // With W = 4, pixel 0 lands on -0.75 and pixel 3 on 0.75, the centres of the outer columns.
    m.m[3][0] = 1.0f / W - 1.0f;
    m.m[1][1] = -2.0f / H;
    m.m[3][1] = 1.0f - 1.0f / H;
    m.m[2][2] = 2.0f;
    m.m[3][2] = -1.0f;
    return m;
}

tPOINT TransformCoord(const tPOINT& p, const D3DMATRIX& m, float* wOut) {
    float in[4] = {p.x, p.y, p.z, 1.0f}, out[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) out[c] += in[k] * m.m[k][c];
    // The caller gets the true w, even 0; only the divide below swaps 0 for 1.
    if (wOut) *wOut = out[3];
    float w = out[3] != 0.0f ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

tSphereProbe ProbeSphere(const tPOINT& centre, float radius, const D3DMATRIX& world, const D3DMATRIX& view,
                         const D3DMATRIX& projection, const RECT& viewport) {
    tSphereProbe probe;
    const int width = viewport.right - viewport.left, height = viewport.bottom - viewport.top;
    if (width <= 0 || height <= 0) return probe;
    // View space looks along +z: the nearest point lies `radius` towards the eye.
    float w = 0.0f;
    const tPOINT eye = TransformCoord(centre, Multiply(world, view), &w);
    if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) return probe;
    const tPOINT near{eye.x, eye.y, eye.z - std::fabs(radius)};
    float nearW = 0.0f, centreW = 0.0f;
    const tPOINT nearClip = TransformCoord(near, projection, &nearW);
    const tPOINT centreClip = TransformCoord(eye, projection, &centreW);
    // Signs of w are tested because a point behind the eye would still divide to plausible
    // coordinates. The negated form also turns NaN away.
    if (!(nearW > 0.0f) || !(centreW > 0.0f) || !(nearClip.z >= 0.0f)) return probe;
    const float px = float(viewport.left) + (centreClip.x + 1.0f) * 0.5f * float(width);
    const float py = float(viewport.top) + (1.0f - centreClip.y) * 0.5f * float(height);
    if (!(px >= float(viewport.left)) || !(px < float(viewport.right)) || !(py >= float(viewport.top)) ||
        !(py < float(viewport.bottom)))
        return probe;
    probe.valid = true;
    probe.x = int(std::floor(px));
    probe.y = int(std::floor(py));
    // A nearest point beyond the far plane counts as lying on it, so depth stays in 0..1.
    probe.depth = std::min(nearClip.z, 1.0f);
    return probe;
}

}  // namespace fennick_gl
