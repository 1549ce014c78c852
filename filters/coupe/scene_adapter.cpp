/*
 * Builds one scene object from each mesh of a car file and hands it over to the object set. All
 * objects of a file get the same title as their name.
 */
#include "coupe/scene_adapter.h"

#include <memory>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "filtercommon/handover.h"

namespace coupe {

tObject BuildMeshObject(const gt2car::Mesh& mesh, const std::string& name) {
    const size_t faceCount = gt2car::FaceCount(mesh);
    tObject object(name.c_str(), int(mesh.vertices.size()), int(faceCount));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const gt2car::Vertex& v = mesh.vertices[i];
        // Scales by a thousandth and mirrors z: (1500, 0, 2000) becomes (1.5, 0, -2).
        object.vertices.items[i].position = {0.001f * v.x, 0.001f * v.y, -0.001f * v.z};
    }
    object.vertices.MarkAll();
    int f = 0;
    // The running index f goes through all four loops, so they must add exactly the FaceCount
    // faces the object was made with: two per quad, split along corners 0 and 2.
    auto add = [&](int a, int b, int c) { object.faces.items[f++].MakeFace(a, b, c); };
    for (const gt2car::Quad& q : mesh.texturedQuads) add(q[0], q[1], q[2]), add(q[0], q[2], q[3]);
    for (const gt2car::Triangle& t : mesh.texturedTriangles) add(t[0], t[1], t[2]);
    for (const gt2car::Quad& q : mesh.plainQuads) add(q[0], q[1], q[2]), add(q[0], q[2], q[3]);
    for (const gt2car::Triangle& t : mesh.plainTriangles) add(t[0], t[1], t[2]);
    object.CalculateNormals(1, 0, 1);
    tMATRIX identity;
    SetIdentityMatrix(identity);
    object.Transform(identity);
    return object;
}

void AddImportedFile(const gt2car::File& file, const std::string& title, tObjectSet& objects) {
    for (const gt2car::Mesh& mesh : file.meshes)
        HandOverObject(&objects, std::make_unique<tObject>(BuildMeshObject(mesh, title)));
}

}  // namespace coupe
