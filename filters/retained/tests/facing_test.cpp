// Closed models exported through retained.qlf and read back by libassimp:
// the reader sees each one as the scene holds it (its points map onto ours
// by a turn of the axes, not a mirror), enclosed by faces that face out and
// with normals that agree with those faces.
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/assimp_facing.h"
#include "support/filter_harness.h"
#include "support/mesh_facing.h"

namespace {

// An object of these points whose triangles are turned to face away from
// `centre` (the shapes are convex), each vertex's normal pointing away from
// it as well.
tObject ConvexObject(const char* name, const std::vector<tPOINT>& points, const std::vector<std::array<int, 3>>& faces,
                     const tPOINT& centre) {
    tObject o(name, int(points.size()), int(faces.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        tPOINT normal = points[i] - centre;
        NormalizeVector(normal);
        o.vertices.items[i].MakeVertex(points[i], normal);
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        auto [a, b, c] = faces[f];
        const tPOINT middle = (points[size_t(a)] + points[size_t(b)] + points[size_t(c)]) / 3.0f;
        if (DotProduct(GetNormal(points[size_t(a)], points[size_t(b)], points[size_t(c)]), middle - centre) < 0)
            std::swap(b, c);
        o.faces.items[f].MakeFace(a, b, c);
    }
    return o;
}

// A box of about 2 x 1 x 3 whose corners are moved a little, so that no turn
// or mirror of the axes maps them onto themselves.
tObject LopsidedBox() {
    std::vector<tPOINT> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back({(k & 1 ? 2.0f : 0.0f) + 0.03f * k, (k & 2 ? 1.0f : 0.0f) + 0.011f * k * k,
                           (k & 4 ? 3.0f : 0.0f) - 0.07f * k + 0.2f});
    std::vector<std::array<int, 3>> faces;
    for (const std::array<int, 4>& q :
         {std::array<int, 4>{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}}) {
        faces.push_back({q[0], q[1], q[2]});
        faces.push_back({q[0], q[2], q[3]});
    }
    return ConvexObject("Box", corners, faces, {1.1f, 0.6f, 1.5f});
}

// An ellipsoid of radii 1.3, 0.8 and 0.6 about (0.4, 0.9, -0.7): poles on y,
// six rings of ten points.
tObject Ellipsoid() {
    const tPOINT centre{0.4f, 0.9f, -0.7f};
    const int rings = 6, around = 10;
    std::vector<tPOINT> points{centre + tPOINT{0, 0.8f, 0}, centre + tPOINT{0, -0.8f, 0}};
    for (int r = 1; r <= rings; ++r) {
        const double polar = M_PI * r / (rings + 1);
        for (int k = 0; k < around; ++k) {
            const double azimuth = 2 * M_PI * k / around;
            points.push_back(centre + tPOINT{float(1.3 * std::sin(polar) * std::cos(azimuth)),
                                             float(0.8 * std::cos(polar)),
                                             float(0.6 * std::sin(polar) * std::sin(azimuth))});
        }
    }
    auto at = [&](int r, int k) { return 2 + (r - 1) * around + (k % around); };
    std::vector<std::array<int, 3>> faces;
    for (int k = 0; k < around; ++k) {
        faces.push_back({0, at(1, k), at(1, k + 1)});
        faces.push_back({1, at(rings, k), at(rings, k + 1)});
        for (int r = 1; r < rings; ++r) {
            faces.push_back({at(r, k), at(r + 1, k), at(r + 1, k + 1)});
            faces.push_back({at(r, k), at(r + 1, k + 1), at(r, k + 1)});
        }
    }
    return ConvexObject("Ellipsoid", points, faces, centre);
}

TEST(RetainedFacing, AssimpReadsClosedModelsUnmirroredAndFacingOut) {
    for (tObject (*make)() : {LopsidedBox, Ellipsoid}) {
        tObject model = make();
        const std::string name = model.name;
        // The scene's own sense: faces out, normals with them.
        ASSERT_GT(qltest::SignedVolume(model), 0.5) << name;
        ASSERT_EQ(qltest::CornersAgainstTheirFaces(model), 0) << name;

        qltest::FilterHost host("retained.qlf");
        host.scene().objects.AddObject(&model);
        qltest::TempFiles files;
        const std::string path = files.path("model.x");
        ASSERT_EQ(host.exportFile(path), 1u) << name;

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        const qltest::ReaderFacing theirs = qltest::FacingOf(*scene);
        EXPECT_EQ(theirs.faces, unsigned(model.faces.count)) << name;
        const double volume = qltest::SignedVolume(model);
        EXPECT_NEAR(theirs.volume, volume, 1e-3 * volume) << name << ": assimp sees the faces facing in";
        EXPECT_EQ(theirs.cornersAgainst, 0) << name << ": assimp's faces disagree with their normals";

        std::vector<qltest::Point3> ours;
        for (int k = 0; k < model.vertices.count; ++k) {
            const tPOINT& p = model.vertices.items[k].position;
            ours.push_back({p.x, p.y, p.z});
        }
        const std::vector<qltest::AxisMap> fits = qltest::AxisMapsOnto(theirs.points, ours);
        ASSERT_EQ(fits.size(), 1u) << name;
        EXPECT_EQ(fits[0].Determinant(), 1.0) << name << ": assimp sees the model mirrored";
    }
}

}  // namespace
