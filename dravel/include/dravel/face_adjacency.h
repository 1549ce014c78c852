// Adjacency of one mesh in compressed rows: row i lists the faces next to
// element i, all rows in one array.  Built in one pass over the faces, so a
// flood fill over a mesh stays linear in its size.
//
// Faces with a corner outside [0, vertexCount) belong to no row and have no
// neighbours.
#pragma once
#include <vector>

#include "dravel/elements.h"

struct QL_API tMeshRows {
    std::vector<int> start;  // rows + 1 offsets into items
    std::vector<int> items;  // face indices

    int Rows() const { return start.empty() ? 0 : static_cast<int>(start.size()) - 1; }
    const int* Begin(int row) const { return items.data() + start[static_cast<size_t>(row)]; }
    const int* End(int row) const { return items.data() + start[static_cast<size_t>(row) + 1]; }
};

// Row v: the faces that use vertex v as a corner (each face once per row).
QL_API tMeshRows BuildVertexFaces(const tFaceTable& faces, int vertexCount);

// Row f: the faces wound the same way as face f across a shared edge, i.e.
// face g is listed when an edge a->b of f (corners 0->1, 1->2, 2->0) is an
// edge b->a of g.  A face is never its own neighbour.
QL_API tMeshRows BuildFaceAdjacency(const tFaceTable& faces, int vertexCount);
