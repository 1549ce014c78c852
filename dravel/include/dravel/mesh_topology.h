// Which face corners use each vertex of a mesh, and the faces on an edge.
//
// The table is built in one pass over the faces and one over the vertices
// (counts, prefix sums, then the corners in place), so a question about any
// number of vertices costs the size of the mesh once, not once per vertex.
#pragma once
#include <vector>

#include "dravel/elements.h"

class QL_API tVertexCorners {
public:
    // A corner is written face * 3 + corner.  Corners naming a vertex outside
    // the table are left out.
    tVertexCorners(const tVertexTable& vertices, const tFaceTable& faces);

    int VertexCount() const { return static_cast<int>(start_.size()) - 1; }
    // How many corners use vertex v (0 for an index outside the table).
    int Uses(int v) const;
    // The corners of vertex v in face order (corners 0, 1, 2 within a face).
    const int* Begin(int v) const;
    const int* End(int v) const;

private:
    std::vector<int> start_;    // VertexCount() + 1 prefix sums
    std::vector<int> corners_;  // grouped by vertex
};

// The faces that have both a and b among their corners, in face order, each
// once.  A face that names one vertex at two corners is not on any edge.
QL_API std::vector<int> FacesOnEdge(const tVertexCorners& corners, const tFaceTable& faces, int a, int b);

// True when the face's three corners name three different vertices of the table.
QL_API bool HasThreeCorners(const tFace& face, const tVertexTable& vertices);
