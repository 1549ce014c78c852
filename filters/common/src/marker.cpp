/*
 * Builds an octahedron of radius r around a point, from constant tables of six corners and eight
 * faces.
 */
#include "filtercommon/marker.h"

#include "dravel/object.h"

namespace {

struct sMarkerCorner {
    float dx, dy, dz;  // direction from the centre, also the normal
    float u, v;
};

constexpr sMarkerCorner kCorners[6] = {
    {0, 1, 0, 0.5f, 0},     {0, 0, 1, 0.5f, 0.5f}, {1, 0, 0, 1, 0.5f},
    {0, 0, -1, 0.5f, 0.5f}, {-1, 0, 0, 0, 0.5f},   {0, -1, 0, 0.5f, 1},
};

// Corner 0 is the top (+y), 5 the bottom, 1 to 4 the ring. Every face winds the same way: (b - a)
// x (c - a) points towards the centre, so a new face must keep that order.
constexpr int kFaces[8][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};

}  // namespace

std::unique_ptr<tObject> MakeMarkerObject(float x, float y, float z, float r, const char* name, int hidden,
                                          int material) {
    auto object = std::make_unique<tObject>(name, 6, 8);
    for (int i = 0; i < 6; ++i) {
        const sMarkerCorner& k = kCorners[i];
        object->vertices.items[i].MakeVertex({x + r * k.dx, y + r * k.dy, z + r * k.dz}, {k.dx, k.dy, k.dz});
    }
    for (int f = 0; f < 8; ++f) {
        tFace& face = object->faces.items[f];
        face.MakeFace(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
        for (int c = 0; c < 3; ++c) {
            face.u[c] = kCorners[kFaces[f][c]].u;
            face.v[c] = kCorners[kFaces[f][c]].v;
        }
        face.materialIndex = material;
    }
    if (hidden) object->Hide();
    object->requireFlags = RQ_REBUILD;
    // The vertices already include the centre: with x = 10 and r = 2, corner 2 lies at x = 12.
    SetMatrixPosition(object->matrix, {x, y, z});
    return object;
}
