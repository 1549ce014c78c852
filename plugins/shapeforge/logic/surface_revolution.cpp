// Surfaces of revolution: a spline turned about an axis through a centre.
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/view.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "shapeforge/logic/surface_size.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

bool AskCap(const char* question) {
    return platform::messageBox(platform::mainWindow(), question, "surface features", MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

// The axis direction from the view's camera.
tPOINT RevolutionAxis(const tPOINT& centre, const qlmViewDescriptor* view) {
    const tPOINT c1 = view->engineState.cameraFrom, c2 = view->engineState.cameraAt;
    if (view->viewMode == VM_USER) return {centre.x - c1.x, c1.y - centre.y, c1.z - centre.z};
    // Elsewhere the spline turns about the line of sight, pointing from the camera's target back
    // to the camera.
    return c1 - c2;
}

// Axis moved level with p along the view's depth.
void LevelAxisWith(const tPOINT& p, int viewMode) {
    // Axis is a global that the caller has set to the centre. Just the tested view's depth
    // coordinate changes; when no test holds, Axis stays as it was.
    if (IsTop(viewMode)) Axis.y = p.y;
    if (IsSide(viewMode)) Axis.x = p.x;
    if (IsFrontal(viewMode)) Axis.z = p.z;
}

}  // namespace

// Places `segments` turned copies of the spline, the first one unturned, and joins neighbouring
// copies with two faces per spline edge. Node j of copy s is vertex s * n + j; the cap centres
// come after all the copies. Returns the new object's index, or -1 when nothing was added.
int BuildRevolutionSurface(tObjectSet* set, tVertReference* S, const tPOINT& centre, const qlmViewDescriptor* view,
                           tSystemRequest request) {
    if (!set || !S || !request || !view) return -1;
    S->Indexate();
    const int n = S->GetLastIndex() + 1;
    tObject object("Surface of Revolution");
    int segments = 12;
    if (AskObjectName(request, set, object.name, &segments) == IDCANCEL || segments <= 1 || n < 2) return -1;
    const bool closed = S->IsClosed() != 0;
    int caps = 0;
    bool capStart = false, capEnd = false;
    // A closed spline has no ends, so the questions are asked for an open one alone.
    if (!closed) {
        capStart = AskCap("Cap Start?");
        capEnd = AskCap("Cap End?");
        caps = (capStart ? 1 : 0) + (capEnd ? 1 : 0);
    }
    // vertices = segments * n + caps; faces = segments * (caps + 2n - 2), plus
    // 2 * segments when closed.
    int64_t vertexCount = 0, faceCount = 0;
    // For 12 segments, an open spline of 5 nodes and both caps: 12 * 5 + 2 = 62 vertices and 12 *
    // (2 + 10 - 2) = 120 faces.
    if (!CheckedMulAdd(segments, n, caps, &vertexCount) ||
        !CheckedMulAdd(segments, int64_t(caps) + 2 * int64_t(n) - 2 + (closed ? 2 : 0), 0, &faceCount)) {
        ShowMessage(kSurfaceTooBigText);
        return -1;
    }
    if (!CheckSurfaceSize(vertexCount, faceCount)) return -1;

    object.vertices.Init(static_cast<int>(vertexCount), 0);
    // Axis must hold the centre before the turning loop, which uses it as the pivot; the caps move
    // it afterwards.
    Axis = centre;
    const tPOINT d = RevolutionAxis(centre, view);
    SetMatrixPosition(object.matrix, centre);
    for (int s = 0; s < segments; ++s) {
        // 12 segments step by 30 degrees and end at 330, as copy 0 already stands where 360 would
        // fall.
        const float angle = static_cast<float>(s * 2.0 * M_PI / segments);
        int j = 0;
        for (const tSplineNode* node = S->first; node && j < n; node = node->next, ++j) {
            tNormalVertex& v = object.vertices.items[s * n + j];
            v.MakeVertex(node->vertex->position, {0, 0, 0});
            RotateAround(v.position, d, angle, &Axis);
        }
    }
    object.faces.Init(static_cast<int>(faceCount), 0);
    tFace* face = object.faces.items;
    // A closed spline has one more edge, from its last node back to node 0, which h1 reaches by
    // wrapping.
    const int cells = closed ? n : n - 1;
    for (int r = 0; r < segments; ++r) {
        const int r1 = r + 1 == segments ? 0 : r + 1;
        for (int h = 0; h < cells; ++h) {
            const int h1 = h + 1 == n ? 0 : h + 1;
            (face++)->MakeFace(r * n + h, r * n + h1, r1 * n + h);
            (face++)->MakeFace(r1 * n + h, r * n + h1, r1 * n + h1);
        }
    }
    const int last = static_cast<int>(vertexCount) - 1;
    if (capStart) {
        LevelAxisWith(S->GetFirst()->position, view->viewMode);
        // With both caps the start centre is the vertex before the last one; in the example above,
        // 60 for the start and 61 for the end.
        const int cap = capEnd ? last - 1 : last;
        for (int r = 0; r < segments; ++r) (face++)->MakeFace(r * n, (r + 1 == segments ? 0 : r + 1) * n, cap);
        object.vertices.items[cap].MakeVertex(Axis, {0, 0, 0});
    }
    if (capEnd) {
        LevelAxisWith(S->GetLast()->position, view->viewMode);
        // The ring vertices are taken in the opposite order to the start cap, so the two caps face
        // opposite ways.
        for (int r = 0; r < segments; ++r)
            (face++)->MakeFace((r + 1 == segments ? 0 : r + 1) * n + n - 1, r * n + n - 1, last);
        object.vertices.items[last].MakeVertex(Axis, {0, 0, 0});
    }
    return FinishSurface(set, object, request, false);
}

}  // namespace shapeforge
