/*
 * Builds one scene object per mesh, sized up front, filled by index and handed to the set last,
 * since the pointer is moved away there.
 */
#include "unleashed/scene_adapter.h"

#include <memory>

#include "dravel/objectset.h"
#include "filtercommon/handover.h"

namespace unleashed {

void AddMeshes(const crp::File& file, tObjectSet& objects) {
    for (const crp::Mesh& mesh : file.meshes) {
        auto object = std::make_unique<tObject>(mesh.name.c_str(), int(mesh.positions.size()), int(mesh.faceCount));
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const crp::Vec3& p = mesh.positions[i];
            // Read by the vertex's index, so a mesh needs a normal for each position.
            const crp::Vec3& n = mesh.normals[i];
            object->vertices.items[i].MakeVertex(tPOINT{p.x, p.y, p.z}, tPOINT{n.x, n.y, n.z});
        }
        // The object is made for faceCount faces, so a longer list is cut there.
        for (size_t i = 0; i < mesh.faces.size() && i < mesh.faceCount; ++i) {
            const crp::Face& src = mesh.faces[i];
            tFace& face = object->faces.items[i];
            for (int c = 0; c < 3; ++c) {
                face.vertexIndex[c] = int(src.corner[c]);
                face.u[c] = src.u[c];
                face.v[c] = src.v[c];
            }
        }
        if (!mesh.visible) object->Hide();
        HandOverObject(&objects, std::move(object));
    }
}

}  // namespace unleashed
