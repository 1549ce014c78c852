// The file vertices an export makes of an object's corners: one per position
// and texture coordinate, in the order of their first corner.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chunkmesh/scene_adapter.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"

namespace {

struct Corner {
    int vertex;
    float u, v;
};

// An object of the vertices' positions and one face per three corners.
tObject MakeObject(const std::vector<tPOINT>& positions, const std::vector<Corner>& corners) {
    tObject o("Welded");
    for (const tPOINT& p : positions) o.vertices.AddVertex(p, tPOINT{0, 0, 0});
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const int f = o.faces.AddFace(corners[i].vertex, corners[i + 1].vertex, corners[i + 2].vertex);
        for (int c = 0; c < 3; ++c) {
            o.faces.items[f].u[c] = corners[i + size_t(c)].u;
            o.faces.items[f].v[c] = corners[i + size_t(c)].v;
        }
    }
    return o;
}

chunk3ds::Mesh ExportedMesh(tObject& o) {
    tObjectSet set;
    set.AddObject(&o);
    CDirect3D engine;
    chunk3ds::File file;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(chunkmesh::BuildExportFile(set, engine, file, warnings, error)) << error;
    return file.meshes.empty() ? chunk3ds::Mesh{} : file.meshes.front();
}

}  // namespace

// 0 and -0 are one value (the first corner's bits are kept), a texture
// coordinate apart makes another vertex, and a NaN matches nothing, not
// even itself; faces list their file vertices in the opposite order.
TEST(ChunkExportWeld, FileVerticesFollowTheFirstCornerOfEachPositionAndUv) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tObject o = MakeObject({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-0.0f, 0, -0.0f}, {nan, 0, 0}},
                           {{0, 0, 0},
                            {1, 0, 0},
                            {2, 0, 0},  // three new vertices
                            {3, 0, 0},
                            {2, 0, 0},
                            {1, 0, 0},  // -0 is 0: all known
                            {0, 0.5f, 0},
                            {1, 0, 0},
                            {4, 0, 0},  // another u; a NaN
                            {4, 0, 0},
                            {1, 0, 0},
                            {2, 0, 0.25f},  // the NaN again; another v
                            {0, 0, 0},
                            {0, 0.5f, 0},
                            {2, 0, 0.25f},  // a vertex's UVs in turn: all known
                            {1, nan, 0},
                            {1, nan, 0},
                            {2, 0, 0}});  // a NaN u, twice
    const chunk3ds::Mesh mesh = ExportedMesh(o);
    // Scene (x, y, z) is file (x, -z, y); file v is 1 - v.
    const std::vector<std::vector<float>> expected = {{0, 0, 0, 0, 1},      {1, 0, 0, 0, 1},   {0, -1, 0, 0, 1},
                                                      {0, 0, 0, 0.5f, 1},   {nan, 0, 0, 0, 1}, {nan, 0, 0, 0, 1},
                                                      {0, -1, 0, 0, 0.75f}, {1, 0, 0, nan, 1}, {1, 0, 0, nan, 1}};
    ASSERT_EQ(mesh.vertices.size(), expected.size());
    ASSERT_EQ(mesh.uvs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const float got[5] = {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z, mesh.uvs[i].u, mesh.uvs[i].v};
        for (int k = 0; k < 5; ++k) {
            if (std::isnan(expected[i][size_t(k)]))
                EXPECT_TRUE(std::isnan(got[k])) << "vertex " << i << " field " << k;
            else
                EXPECT_EQ(got[k], expected[i][size_t(k)]) << "vertex " << i << " field " << k;
        }
    }
    // The first corner's bits: x 0, y -0 (minus a zero z).
    EXPECT_FALSE(std::signbit(mesh.vertices[0].x));
    EXPECT_TRUE(std::signbit(mesh.vertices[0].y));

    const std::vector<std::vector<uint16_t>> faces = {{0, 2, 1}, {0, 1, 2}, {3, 4, 1}, {5, 6, 1}, {0, 6, 3}, {7, 2, 8}};
    ASSERT_EQ(mesh.faces.size(), faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(mesh.faces[i].a, faces[i][0]) << "face " << i;
        EXPECT_EQ(mesh.faces[i].b, faces[i][1]) << "face " << i;
        EXPECT_EQ(mesh.faces[i].c, faces[i][2]) << "face " << i;
    }
}
