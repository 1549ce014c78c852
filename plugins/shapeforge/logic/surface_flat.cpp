// Flat surfaces: a grid over a rectangle dragged in a view.
#include "dravel/view.h"
#include "sdk/requests.h"
#include "shapeforge/logic/surface_size.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

int BuildFlatSurface(tObjectSet* set, const tPOINT& p0, const tPOINT& p1, const qlmViewDescriptor* view,
                     tSystemRequest request) {
    if (!set || !view || !request) return -1;
    const POINT s0 = ConvertToScreen(p0.x, p0.y, p0.z, view), s1 = ConvertToScreen(p1.x, p1.y, p1.z, view);
    // A drag with no width or no height on screen spans no area, so it ends before the user is
    // asked anything.
    if (s0.x == s1.x || s0.y == s1.y) return -1;
    int H = 2, V = 2;
    char name[64] = "Surface";
    // H and V count the inner grid lines, so 0 is valid: H = V = 0 gives a single cell of two
    // faces.
    if (AskObjectName(request, set, name, &H, &V) != IDOK || H < 0 || V < 0) return -1;
    // (H + 2)(V + 2) vertices and 2(H + 1)(V + 1) faces.
    int64_t vertexCount = 0, cells = 0, faceCount = 0;
    // H and V are widened before the addition, so that a huge answer cannot overflow int on its
    // way to the size check.
    if (!CheckedMulAdd(int64_t(H) + 2, int64_t(V) + 2, 0, &vertexCount) ||
        !CheckedMulAdd(int64_t(H) + 1, int64_t(V) + 1, 0, &cells) || !CheckedMulAdd(cells, 2, 0, &faceCount)) {
        ShowMessage(kSurfaceTooBigText);
        return -1;
    }
    if (!CheckSurfaceSize(vertexCount, faceCount)) return -1;

    name[sizeof name - 1] = 0;
    tObject object(name, static_cast<int>(vertexCount), static_cast<int>(faceCount));
    const tPOINT2D q0 = Make2D(p0, view), q1 = Make2D(p1, view);
    // A row holds V + 2 vertices. The defaults H = V = 2 make 4 x 4 = 16 vertices and 18 faces.
    const int columns = V + 2;
    for (int r = 0; r <= H + 1; ++r) {
        // The fraction runs from 0 to 1, so the first and last rows lie on the edges of the
        // dragged rectangle.
        const float y = q0.y + (q1.y - q0.y) * static_cast<float>(r) / static_cast<float>(H + 1);
        for (int c = 0; c <= V + 1; ++c) {
            const float x = q0.x + (q1.x - q0.x) * static_cast<float>(c) / static_cast<float>(V + 1);
            object.vertices.items[r * columns + c].MakeVertex(Make3D(tPOINT2D{x, y}, view), {0, 0, 0});
        }
    }
    for (int r = 0; r <= H; ++r)
        for (int c = 0; c <= V; ++c) {
            // k numbers vertices and e numbers cells, whose rows are one shorter. With V = 2, r =
            // 1, c = 1: k = 5 and e = 4, so faces 8 and 9 are (6, 5, 9) and (6, 9, 10).
            const int k = r * columns + c, e = r * (V + 1) + c;
            object.faces.items[2 * e].MakeFace(k + 1, k, k + columns);
            object.faces.items[2 * e + 1].MakeFace(k + 1, k + columns, k + columns + 1);
        }
    // The grid faces the view.
    object.vertices.MarkAll();
    object.Mark();
    // The cells are all wound alike, so the first face decides for the whole grid.
    const tFace& f0 = object.faces.items[0];
    if (!IsFaceVisible(object.vertices.items[f0.vertexIndex[0]].position,
                       object.vertices.items[f0.vertexIndex[1]].position,
                       object.vertices.items[f0.vertexIndex[2]].position, view))
        object.Reorient(1, 0, 1);
    object.UnMark();
    return FinishSurface(set, object, request, false);
}

}  // namespace shapeforge
