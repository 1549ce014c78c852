// Edge-defined surfaces: a Coons patch over four splines joined at their
// corner vertices.
#include "shapeforge/logic/surface_size.h"
#include "shapeforge/logic/surfaces.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

// Reverses a border, counting it in `reversed`.
void Reverse(tVertReference* border, int& reversed) {
    border->Reorient();
    ++reversed;
}

// Puts the four borders into the order op1 A->B, op2 B->C, op3 D->C, op4
// A->D, reversing op2..op4 where only their direction differs (reversed[i]
// counts the turns of op[i]); false after the message of the first broken
// joint.
bool OrderBorders(tVertReference* const op[4], int reversed[4]) {
    if (op[0]->GetLast() == op[1]->GetLast()) Reverse(op[1], reversed[1]);
    if (op[0]->GetLast() != op[1]->GetFirst()) {
        ShowMessage("Operands 1 and 2 are not sequental. Try again, picking the splines sequentally.");
        return false;
    }
    if (op[1]->GetLast() == op[2]->GetFirst()) Reverse(op[2], reversed[2]);
    if (op[1]->GetLast() != op[2]->GetLast()) {
        ShowMessage("Operands 2 and 3 are not sequental. They must have the SAME LAST point.");
        return false;
    }
    if (op[2]->GetFirst() == op[3]->GetFirst()) Reverse(op[3], reversed[3]);
    if (op[2]->GetFirst() != op[3]->GetLast()) {
        ShowMessage("Operands 4 and 3 are not sequental. Try again, picking the splines sequentally.");
        return false;
    }
    if (op[3]->GetFirst() != op[0]->GetFirst()) {
        ShowMessage("Operands 4 and 1 are not sequental. They must have the SAME FIRST point.");
        return false;
    }
    return true;
}

// A walk over a border that stays on its last node.
const tSplineNode* Step(const tSplineNode* node) { return node && node->next ? node->next : node; }

// The patch over borders in the order OrderBorders leaves them.
int BuildPatch(tObjectSet* set, tVertReference* const op[4], tSystemRequest request) {
    for (int i = 0; i < 4; ++i) op[i]->Indexate();
    const int g = op[0]->GetLastIndex() + 1, m = op[1]->GetLastIndex() + 1;
    if (g != op[2]->GetLastIndex() + 1) {
        ShowMessage(
            "Operands 1 and 3 have a different number of points.\nThe opposide splines must have the same number of "
            "points.");
        return -1;
    }
    if (m != op[3]->GetLastIndex() + 1) {
        ShowMessage(
            "Operands 2 and 4 have a different number of points.\nThe opposide splines must have the same number of "
            "points.");
        return -1;
    }
    if (g < 2 || m < 2) {
        ShowMessage("Invalid splines for that operation: At least two vertices in each spline is required.");
        return -1;
    }
    int64_t vertexCount = 0, cells = 0, faceCount = 0;
    if (!CheckedMulAdd(g, m, 0, &vertexCount) || !CheckedMulAdd(g - 1, m - 1, 0, &cells) ||
        !CheckedMulAdd(cells, 2, 0, &faceCount)) {
        ShowMessage(kSurfaceTooBigText);
        return -1;
    }
    if (!CheckSurfaceSize(vertexCount, faceCount)) return -1;

    tObject object;
    object.vertices.Init(static_cast<int>(vertexCount), 0);
    const tPOINT A = op[0]->GetFirst()->position, B = op[1]->GetFirst()->position;
    const tPOINT C = op[2]->GetLast()->position, D = op[3]->GetLast()->position;
    const tSplineNode* q2 = op[1]->first;
    const tSplineNode* q4 = op[3]->first;
    for (int h = 0; h < m; ++h, q2 = Step(q2), q4 = Step(q4)) {
        const float v = static_cast<float>(h) / static_cast<float>(m - 1);
        const tSplineNode* q1 = op[0]->first;
        const tSplineNode* q3 = op[2]->first;
        for (int t = 0; t < g; ++t, q1 = Step(q1), q3 = Step(q3)) {
            const float u = static_cast<float>(t) / static_cast<float>(g - 1);
            const tPOINT P = v * (q3->vertex->position - u * C - (1 - u) * D) +
                             (1 - v) * (q1->vertex->position - u * B - (1 - u) * A) + (1 - u) * q4->vertex->position +
                             u * q2->vertex->position;
            object.vertices.items[h * g + t].MakeVertex(P, {0, 0, 0});
        }
    }
    object.faces.Init(static_cast<int>(faceCount), 0);
    tFace* face = object.faces.items;
    for (int h = 0; h + 1 < m; ++h)
        for (int t = 0; t + 1 < g; ++t) {
            const int k = h * g + t;
            (face++)->MakeFace(k, k + 1, k + g);
            (face++)->MakeFace(k + g, k + 1, k + g + 1);
        }
    object.SetName("Surface");
    return FinishSurface(set, object, request, true);
}

}  // namespace

int BuildEdgeDefinedSurface(tObjectSet* set, tVertReference* const op[4], tSystemRequest request) {
    if (!set || !request || !op) return -1;
    for (int i = 0; i < 4; ++i)
        if (!op[i] || !op[i]->first) return -1;
    int reversed[4] = {};
    const int index = OrderBorders(op, reversed) ? BuildPatch(set, op, request) : -1;
    // Nothing built: every border runs as the user drew it again.
    if (index < 0)
        for (int i = 0; i < 4; ++i)
            if (reversed[i] % 2) op[i]->Reorient();
    return index;
}

}  // namespace shapeforge
