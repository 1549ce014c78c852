/*
 * Builds two lookup tables from triangle corners: the faces around each vertex and the faces
 * joined to each face across an edge. Both are packed, with row i running from start[i] up to
 * start[i + 1] in items. The second table uses the first to find its candidates. A face with a
 * corner outside the vertex range adds no entries to either.
 */
#include "dravel/face_adjacency.h"

namespace {

bool CornersValid(const tFace& f, int vertexCount) {
    for (int c = 0; c < 3; ++c)
        if (f.vertexIndex[c] < 0 || f.vertexIndex[c] >= vertexCount) return false;
    return true;
}

// Corner c of f, unless an earlier corner names the same vertex.
bool FirstUseOfCorner(const tFace& f, int c) {
    // A face with corners 5, 5, 7 is thus listed once under vertex 5.
    for (int k = 0; k < c; ++k)
        if (f.vertexIndex[k] == f.vertexIndex[c]) return false;
    return true;
}

}  // namespace

tMeshRows BuildVertexFaces(const tFaceTable& faces, int vertexCount) {
    tMeshRows rows;
    if (vertexCount < 0) vertexCount = 0;
    rows.start.assign(static_cast<size_t>(vertexCount) + 1, 0);
    for (int i = 0; i < faces.count; ++i) {
        const tFace& f = faces.items[i];
        if (!CornersValid(f, vertexCount)) continue;
        for (int c = 0; c < 3; ++c)
            if (FirstUseOfCorner(f, c)) ++rows.start[static_cast<size_t>(f.vertexIndex[c]) + 1];
    }
    // Counts were stored one slot up, so the running sum turns them into row starts: counts 2, 0,
    // 1 give 0, 2, 2, 3.
    for (int v = 0; v < vertexCount; ++v) rows.start[v + 1] += rows.start[v];
    rows.items.resize(static_cast<size_t>(rows.start[vertexCount]));
    std::vector<int> fill(rows.start.begin(), rows.start.end() - 1);
    for (int i = 0; i < faces.count; ++i) {
        const tFace& f = faces.items[i];
        // Both passes must skip the same faces and corners, or entries would spill into the next
        // row.
        if (!CornersValid(f, vertexCount)) continue;
        for (int c = 0; c < 3; ++c)
            if (FirstUseOfCorner(f, c)) rows.items[static_cast<size_t>(fill[f.vertexIndex[c]]++)] = i;
    }
    return rows;
}

tMeshRows BuildFaceAdjacency(const tFaceTable& faces, int vertexCount) {
    // Every vertex's faces; an edge a->b of f meets an edge b->a of g only
    // when g uses b, so the candidates are the faces of b.
    const tMeshRows around = BuildVertexFaces(faces, vertexCount < 0 ? 0 : vertexCount);
    tMeshRows rows;
    rows.start.reserve(static_cast<size_t>(faces.count) + 1);
    rows.start.push_back(0);
    for (int i = 0; i < faces.count; ++i) {
        const tFace& f = faces.items[i];
        if (CornersValid(f, vertexCount)) {
            for (int c = 0; c < 3; ++c) {
                const int a = f.vertexIndex[c];
                const int b = f.vertexIndex[(c + 1) % 3];
                for (const int* g = around.Begin(b); g != around.End(b); ++g) {
                    if (*g == i) continue;
                    const tFace& h = faces.items[*g];
                    for (int k = 0; k < 3; ++k) {
                        // Only an edge running the other way matches: faces 0 1 2 and 2 1 3 meet
                        // at 1-2. A face sharing two edges is listed twice.
                        if (h.vertexIndex[k] == b && h.vertexIndex[(k + 1) % 3] == a) {
                            rows.items.push_back(*g);
                            break;
                        }
                    }
                }
            }
        }
        // Also done for a skipped face, whose empty row keeps row numbers equal to face numbers.
        rows.start.push_back(static_cast<int>(rows.items.size()));
    }
    return rows;
}
