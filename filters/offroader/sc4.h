// The six side files of a Screamer 4x4 vehicle, which together hold one
// mesh of triangles: faces, vertices, face normals, corner normals, texture
// coordinates and texture numbers.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace sc4 {

// In the order they are opened and checked.
enum SideFile { kFaces, kVertices, kFaceNormals, kCornerNormals, kMapCoords, kTextures, kSideFileCount };
constexpr std::array<const char*, kSideFileCount> kSideFileNames = {"faces.dat", "verticle.dat", "fnorms.dat",
                                                                    "norms.dat", "mapcoord.dat", "textures.dat"};

struct Point {
    float x = 0, y = 0, z = 0;
};

struct Face {
    std::array<uint16_t, 3> vertex = {};
    Point normal;                  // from "fnorms.dat"
    std::array<Point, 3> corner;   // corner normals, corners 0, 1, 2
    std::array<float, 6> mapping;  // u, v of corner 2, then corner 1, then corner 0
    uint16_t texture = 1;          // 1-based
};

struct Model {
    std::vector<Face> faces;
    std::vector<Point> vertices;
};

}  // namespace sc4
