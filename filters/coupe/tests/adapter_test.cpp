// The scene adapter of coupe on records built in code.
#include <gtest/gtest.h>

#include "coupe/scene_adapter.h"
#include "dravel/object.h"

// The triangle is set last but must come out first, which tells an order by polygon kind from an
// order of assignment.
TEST(CoupeAdapter, OnePlainQuadAndOneTexturedTriangleGiveThreeFacesTriangleFirst) {
    gt2car::Mesh mesh;
    mesh.vertices = {{1000, -500, 250}, {0, 0, 0}, {0, 1000, 0}, {1000, 1000, 0}};
    mesh.plainQuads = {{0, 1, 2, 3}};
    mesh.texturedTriangles = {{1, 2, 3}};
    const tObject o = coupe::BuildMeshObject(mesh, "body");
    EXPECT_STREQ(o.name, "body");
    ASSERT_EQ(o.faces.count, 3);
    // The quad (0, 1, 2, 3) splits along its 0-2 diagonal and gives the last two rows.
    const int expected[3][3] = {{1, 2, 3}, {0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(o.faces.items[f].vertexIndex[c], expected[f][c]);
    // Vertex 0 is (1000, -500, 250) in the file, so y keeps its sign and only z turns.
    EXPECT_FLOAT_EQ(o.vertices.items[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(o.vertices.items[0].position.y, -0.5f);
    EXPECT_FLOAT_EQ(o.vertices.items[0].position.z, -0.25f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(o.vertices.items[i].Marked());
}
