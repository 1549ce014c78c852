// How libassimp's reading of a file faces, and how its points map onto the
// scene's: for checks that a filter's axes and corner orders agree with an
// independent reader of the format.  Header only; the test links assimp.
//
//   const qltest::ReaderFacing theirs = qltest::FacingOf(*scene);
//   EXPECT_GT(theirs.volume, 0);                      // faces out
//   const auto fits = qltest::AxisMapsOnto(theirs.points, ours);
//   ASSERT_EQ(fits.size(), 1u);
//   EXPECT_EQ(fits[0].Determinant(), 1.0);            // a turn, not a mirror
#pragma once
#include <assimp/scene.h>

#include <array>
#include <cmath>
#include <vector>

namespace qltest {

using Point3 = std::array<double, 3>;

// What assimp's meshes give: the volume their faces enclose (assimp's front
// side is counter-clockwise: each fan triangle a, b, d adds a . (b x d) / 6),
// the corners whose normal (when the reader gives normals) points against
// their face, the number of faces and every point.
struct ReaderFacing {
    double volume = 0;
    int cornersAgainst = 0;
    unsigned faces = 0;
    std::vector<Point3> points;
};

inline ReaderFacing FacingOf(const aiScene& scene) {
    ReaderFacing out;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned v = 0; v < mesh.mNumVertices; ++v)
            out.points.push_back({mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z});
        for (unsigned f = 0; f < mesh.mNumFaces; ++f, ++out.faces) {
            const aiFace& face = mesh.mFaces[f];
            for (unsigned c = 1; c + 1 < face.mNumIndices; ++c) {
                const unsigned i[3] = {face.mIndices[0], face.mIndices[c], face.mIndices[c + 1]};
                const aiVector3D a = mesh.mVertices[i[0]], b = mesh.mVertices[i[1]], d = mesh.mVertices[i[2]];
                out.volume += double(a * (b ^ d)) / 6.0;
                if (!mesh.mNormals) continue;
                const aiVector3D front = (b - a) ^ (d - a);
                for (unsigned k : i) out.cornersAgainst += mesh.mNormals[k] * front > 0 ? 0 : 1;
            }
        }
    }
    return out;
}

// One of the 48 maps that permute the axes and change their signs.
struct AxisMap {
    int axis[3];
    double sign[3];
    double Determinant() const {
        const int inversions = (axis[0] > axis[1]) + (axis[0] > axis[2]) + (axis[1] > axis[2]);
        return (inversions % 2 ? -1.0 : 1.0) * sign[0] * sign[1] * sign[2];
    }
    Point3 operator()(const Point3& p) const {
        return {sign[0] * p[size_t(axis[0])], sign[1] * p[size_t(axis[1])], sign[2] * p[size_t(axis[2])]};
    }
};

inline std::vector<AxisMap> AxisMaps() {
    std::vector<AxisMap> maps;
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders)
        for (int s = 0; s < 8; ++s)
            maps.push_back(
                {{order[0], order[1], order[2]}, {s & 1 ? -1.0 : 1.0, s & 2 ? -1.0 : 1.0, s & 4 ? -1.0 : 1.0}});
    return maps;
}

inline bool NearPoint(const Point3& a, const Point3& b) {
    return std::abs(a[0] - b[0]) < 1e-5 && std::abs(a[1] - b[1]) < 1e-5 && std::abs(a[2] - b[2]) < 1e-5;
}

// The maps that carry every one of `theirs` onto one of `ours`.
inline std::vector<AxisMap> AxisMapsOnto(const std::vector<Point3>& theirs, const std::vector<Point3>& ours) {
    std::vector<AxisMap> fits;
    for (const AxisMap& map : AxisMaps()) {
        bool all = true;
        for (const Point3& p : theirs) {
            bool found = false;
            for (const Point3& q : ours) found = found || NearPoint(map(p), q);
            all = all && found;
        }
        if (all) fits.push_back(map);
    }
    return fits;
}

}  // namespace qltest
