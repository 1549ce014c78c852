/*
 * Builds a scene object from one mesh in two passes: the vertices first, then the decoded
 * triangles, whose corners look up u and v in the mesh by vertex index.
 */
#include "interceptor/scene_adapter.h"

#include "dravel/object.h"

namespace interceptor {

std::unique_ptr<tObject> BuildMeshObject(const hp2::Mesh& mesh) {
    const std::vector<std::array<int, 3>> triangles = hp2::DecodeStrip(mesh.strip);
    auto object = std::make_unique<tObject>(mesh.name.c_str(), int(mesh.vertices.size()),
                                            int(hp2::FaceTableSize(mesh, triangles.size())));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const hp2::Vertex& v = mesh.vertices[i];
        // Negating both x and z is a half turn about y, not a mirror, so the triangles keep their
        // winding.
        object->vertices.items[i].MakeVertex({-v.position[0], v.position[1], -v.position[2]},
                                             {-v.normal[0], v.normal[1], -v.normal[2]});
    }
    // The face table is never smaller than the triangle count, so f stays in range.
    for (size_t f = 0; f < triangles.size(); ++f) {
        tFace& face = object->faces.items[f];
        face.MakeFace(triangles[f][0], triangles[f][1], triangles[f][2]);
        for (int k = 0; k < 3; ++k) {
            face.u[k] = mesh.vertices[size_t(triangles[f][k])].u;
            face.v[k] = mesh.vertices[size_t(triangles[f][k])].v;
        }
    }
    return object;
}

}  // namespace interceptor
