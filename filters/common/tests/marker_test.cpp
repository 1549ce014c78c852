// The dummy-point marker: the octahedron's vertices, corners and states.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "dravel/object.h"
#include "filtercommon/marker.h"

namespace {

TEST(MarkerObject, OctahedronAroundThePoint) {
    // The point (1, 2, 3), a radius of 0.5, the name, hidden, and material 7.
    const auto o = MakeMarkerObject(1, 2, 3, 0.5f, "Dummy:FL", 1, 7);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->name, "Dummy:FL");
    ASSERT_EQ(o->vertices.count, 6);
    ASSERT_EQ(o->faces.count, 8);
    // The order is top, +z, +x, -z, -x, bottom. Each position is the point plus 0.5 times the
    // normal. The texture place follows the normal as well: u = 0.5 + x / 2 and v = 0.5 - y / 2,
    // so +x has u = 1 and the top has v = 0.
    const struct {
        tPOINT position, normal;
        float u, v;
    } want[6] = {
        {{1, 2.5f, 3}, {0, 1, 0}, 0.5f, 0},  {{1, 2, 3.5f}, {0, 0, 1}, 0.5f, 0.5f},
        {{1.5f, 2, 3}, {1, 0, 0}, 1, 0.5f},  {{1, 2, 2.5f}, {0, 0, -1}, 0.5f, 0.5f},
        {{0.5f, 2, 3}, {-1, 0, 0}, 0, 0.5f}, {{1, 1.5f, 3}, {0, -1, 0}, 0.5f, 1},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(o->vertices.items[i].position, want[i].position) << i;
        EXPECT_EQ(o->vertices.items[i].normal, want[i].normal) << i;
    }
    // Four faces meet at the top vertex 0 and four at the bottom vertex 5; both groups share the
    // ring 1 to 4.
    const int faces[8][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};
    std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
    for (int f = 0; f < 8; ++f) {
        const tFace& face = o->faces.items[f];
        EXPECT_EQ(face.materialIndex, 7);
        for (int c = 0; c < 3; ++c) {
            const int vi = face.vertexIndex[c];
            EXPECT_EQ(vi, faces[f][c]) << f;
            EXPECT_EQ(face.u[c], want[vi].u) << f << " " << c;
            EXPECT_EQ(face.v[c], want[vi].v) << f << " " << c;
            // The third corner leads back to the first, so 8 faces give 24 directed edges, two for
            // each of the octahedron's 12 edges.
            ++edges[{vi, face.vertexIndex[(c + 1) % 3]}];
        }
    }
    // A closed surface wound one way: every edge once in each direction.
    EXPECT_EQ(edges.size(), 24u);
    for (const auto& [edge, uses] : edges) {
        EXPECT_EQ(uses, 1);
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
    EXPECT_TRUE(o->Hidden());
    EXPECT_EQ(o->requireFlags, RQ_REBUILD);
    // The matrix holds the point although the vertex positions already include it.
    EXPECT_EQ(GetMatrixPosition(o->matrix), (tPOINT{1, 2, 3}));
}

TEST(MarkerObject, ShownAndNamelessMarkers) {
    const auto o = MakeMarkerObject(0, 0, 0, 0.05f, nullptr, 0, 0);
    EXPECT_STREQ(o->name, "");
    EXPECT_FALSE(o->Hidden());
    EXPECT_EQ(o->flags & EF_STATES, 0u);
    // Vertex 5 is the bottom one, so it shows the radius as y = 0 - 0.05.
    EXPECT_EQ(o->vertices.items[5].position, (tPOINT{0, -0.05f, 0}));
    EXPECT_EQ(o->faces.items[3].materialIndex, 0);
}

}  // namespace
