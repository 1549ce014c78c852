/*
 * Builds an index from vertices to the face corners that use them, and answers edge queries with
 * it. The constructor packs the corners of all vertices into one array, with start_ marking where
 * the run of each vertex begins. A corner is stored as face * 3 + corner, so dividing by 3 gives
 * the face back. The index is filled once, so it has to be built again after the faces change.
 */
#include "dravel/mesh_topology.h"

tVertexCorners::tVertexCorners(const tVertexTable& vertices, const tFaceTable& faces) {
    const int n = vertices.count > 0 ? vertices.count : 0;
    start_.assign(static_cast<size_t>(n) + 1, 0);
    for (int f = 0; f < faces.count; ++f)
        for (int c = 0; c < 3; ++c) {
            const int v = faces.items[f].vertexIndex[c];
            if (v >= 0 && v < n) ++start_[static_cast<size_t>(v) + 1];
        }
    // Turns counts into offsets. Faces (0,1,2) and (0,2,3) count as 0,2,1,2,1 and sum to
    // 0,2,3,5,6, so vertex 2 owns slots 3 and 4, holding corners 2 and 4.
    for (int v = 0; v < n; ++v) start_[static_cast<size_t>(v) + 1] += start_[static_cast<size_t>(v)];
    corners_.resize(static_cast<size_t>(start_.back()));
    // Write cursors, kept apart so that start_ survives the filling. The loop below must skip the
    // same bad indexes as the counting loop, or runs would overlap.
    std::vector<int> next(start_.begin(), start_.end() - 1);
    for (int f = 0; f < faces.count; ++f)
        for (int c = 0; c < 3; ++c) {
            const int v = faces.items[f].vertexIndex[c];
            if (v >= 0 && v < n) corners_[static_cast<size_t>(next[static_cast<size_t>(v)]++)] = f * 3 + c;
        }
}

int tVertexCorners::Uses(int v) const {
    if (v < 0 || v >= VertexCount()) return 0;
    return start_[static_cast<size_t>(v) + 1] - start_[static_cast<size_t>(v)];
}

// Begin and End both give null for a bad index, so a loop between them runs zero times.
const int* tVertexCorners::Begin(int v) const {
    if (v < 0 || v >= VertexCount()) return nullptr;
    return corners_.data() + start_[static_cast<size_t>(v)];
}

const int* tVertexCorners::End(int v) const {
    if (v < 0 || v >= VertexCount()) return nullptr;
    return corners_.data() + start_[static_cast<size_t>(v) + 1];
}

bool HasThreeCorners(const tFace& face, const tVertexTable& vertices) {
    const int* c = face.vertexIndex;
    for (int k = 0; k < 3; ++k)
        if (!vertices.Valid(c[k])) return false;
    return c[0] != c[1] && c[1] != c[2] && c[2] != c[0];
}

std::vector<int> FacesOnEdge(const tVertexCorners& corners, const tFaceTable& faces, int a, int b) {
    std::vector<int> out;
    if (a == b || corners.Uses(a) == 0) return out;
    for (const int* k = corners.Begin(a); k != corners.End(a); ++k) {
        const int f = *k / 3;
        if (f >= faces.count) continue;
        const tFace& face = faces.items[f];
        const int* c = face.vertexIndex;
        const bool distinct = c[0] != c[1] && c[1] != c[2] && c[2] != c[0];
        if (distinct && face.Uses(b)) out.push_back(f);
    }
    return out;
}
