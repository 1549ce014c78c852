/*
 * Generates the preview bodies as plain triangle lists without an index, so neighbouring triangles
 * can differ in normals and texture coordinates. BuildMaterialBody picks a builder by number. In
 * all three builders the corner order makes the cross product of a triangle's first two edges
 * point outward; another order would turn the face inside out for culling.
 */
#include "ui/view/material_bodies.h"

#include <cmath>

#include "dravel/math.h"

namespace qlm {
namespace {

constexpr double kPi = 3.14159265358979323846;

tBlockVertex Vertex(tPOINT position, tPOINT normal, double u, double v) {
    tBlockVertex out{};
    out.position = position;
    out.normal = normal;
    out.u = float(u);
    out.v = float(v);
    return out;
}

tBlockVertex SpherePoint(int i, int j) {
    // j from -16 to 16 gives latitudes of -90 to 90 degrees. Point (8, 0) lies at (0, 0, 1) with u
    // and v 0.5. Column 32 repeats the position of column 0 with u 2 instead of 0.
    const double lat = j * kPi / 32, lon = i * kPi / 16;
    const tPOINT p = {float(std::cos(lat) * std::cos(lon)), float(std::sin(lat)), float(std::cos(lat) * std::sin(lon))};
    return Vertex(p, p, i / 16.0, (16 - j) / 32.0);
}

}  // namespace

std::vector<tBlockVertex> BuildSphereBody() {
    std::vector<tBlockVertex> v;
    v.reserve(6144);
    for (int j = -16; j < 16; ++j)
        for (int i = 0; i < 32; ++i) {
            // In the bands at the poles one triangle of each cell shrinks to no area but is still
            // emitted, which keeps the count at 32 * 32 * 6 = 6144.
            v.push_back(SpherePoint(i, j));
            v.push_back(SpherePoint(i, j + 1));
            v.push_back(SpherePoint(i + 1, j));
            v.push_back(SpherePoint(i + 1, j));
            v.push_back(SpherePoint(i, j + 1));
            v.push_back(SpherePoint(i + 1, j + 1));
        }
    return v;
}

std::vector<tBlockVertex> BuildCylinderBody() {
    std::vector<tBlockVertex> v;
    v.reserve(384);
    const auto ring = [](int i, float y) {
        const double a = i * kPi / 16;
        const float c = float(std::cos(a)), s = float(std::sin(a));
        return Vertex({c, y, s}, {0.7f * c, 0.5f * y, 0.7f * s}, i / 16.0, y < 0 ? 1.0 : 0.0);
    };
    // The rim vertex comes by value, so the side triangles keep their slanted normals while the
    // cap's copy gets a flat one.
    const auto cap = [](tBlockVertex rim, float y) {
        rim.normal = {0, y, 0};
        return rim;
    };
    for (int i = 0; i < 32; ++i) {
        const tBlockVertex b0 = ring(i, -1), b1 = ring(i + 1, -1), t0 = ring(i, 1), t1 = ring(i + 1, 1);
        v.insert(v.end(), {b0, t0, b1, b1, t0, t1});
        const tBlockVertex top = Vertex({0, 1, 0}, {0, 1, 0}, (i + 0.5) / 16.0, 0.0);
        const tBlockVertex bottom = Vertex({0, -1, 0}, {0, -1, 0}, (i + 0.5) / 16.0, 1.0);
        v.insert(v.end(), {cap(t0, 1), top, cap(t1, 1)});
        v.insert(v.end(), {cap(b0, -1), cap(b1, -1), bottom});
    }
    return v;
}

std::vector<tBlockVertex> BuildCubeBody() {
    std::vector<tBlockVertex> v;
    v.reserve(36);
    constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {1, -1}) {
            // In-plane axes whose cross product is the face's outward normal.
            const int a = sign > 0 ? (axis + 1) % 3 : (axis + 2) % 3;
            // For axis 0, sign 1 picks y and z, whose cross product is x; sign -1 picks z and y,
            // which gives -x.
            const int b = sign > 0 ? (axis + 2) % 3 : (axis + 1) % 3;
            tBlockVertex quad[4];
            for (int k = 0; k < 4; ++k) {
                float p[3];
                p[axis] = float(sign);
                p[a] = float(kCorners[k][0]);
                p[b] = float(kCorners[k][1]);
                const tPOINT position = {p[0], p[1], p[2]};
                const tPOINT normal = {0.6f * p[0], 0.6f * p[1], 0.6f * p[2]};
                // The corners are -1 or 1, so the integer halves are exact: corner 0 gets u 0, v 1
                // and corner 2 gets u 1, v 0.
                quad[k] = Vertex(position, normal, (kCorners[k][0] + 1) / 2, (1 - kCorners[k][1]) / 2);
            }
            v.insert(v.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
    return v;
}

std::vector<tBlockVertex> BuildMaterialBody(int body) {
    switch (body) {
        case MATERIAL_BODY_SPHERE: return BuildSphereBody();
        case MATERIAL_BODY_CYLINDER: return BuildCylinderBody();
        case MATERIAL_BODY_CUBE: return BuildCubeBody();
        default: return {};
    }
}

}  // namespace qlm
