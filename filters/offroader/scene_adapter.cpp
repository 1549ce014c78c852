/*
 * Turns a side-file model into a scene object with generated materials. The materials come first,
 * because the faces store indices counted from the first of them; the finished object is then
 * handed to the object set. Vertex indices and texture numbers are used unchecked here, so the
 * model must have passed sc4::CheckModel.
 */
#include "offroader/scene_adapter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"

namespace offroader {
namespace {

tPOINT P(const sc4::Point& p) { return {p.x, p.y, p.z}; }

// Returns the index of the first one (the material count when none is made).
int CreateMaterials(int count, CDirect3D& engine) {
    int first = engine.materials.count();
    for (int n = 0; n < count; ++n) {
        // Blue is drawn first, then green, then red.
        const float b = 0.3f + 0.01f * float(std::rand() % 70);
        // rand() % 70 gives 0 to 69, so a channel lies between 0.3 and 0.99. Separate statements
        // fix the order of the draws.
        const float g = 0.3f + 0.01f * float(std::rand() % 70);
        const float r = 0.3f + 0.01f * float(std::rand() % 70);
        const std::string name = "Screamer:" + std::to_string(n);
        const int index = engine.CreateMaterial({.r = r,
                                                 .g = g,
                                                 .b = b,
                                                 .specular = 1,
                                                 .power = 80,
                                                 .name = name.c_str(),
                                                 .flags = 3,
                                                 .alphaFunc = D3DCMP_NEVER,
                                                 .option = 0});
        // Only the first index is kept: texture numbers are added to it later, which relies on the
        // new materials having consecutive indices.
        if (n == 0) first = index;
    }
    return first;
}

}  // namespace

tObject BuildModelObject(const sc4::Model& model, int firstMaterial) {
    tObject object("test:4x4", int(model.vertices.size()), int(model.faces.size()));
    for (size_t f = 0; f < model.faces.size(); ++f) {
        const sc4::Face& in = model.faces[f];
        tFace& face = object.faces.items[f];
        face.MakeFace(in.vertex[0], in.vertex[1], in.vertex[2]);
        for (int c = 0; c < 3; ++c) {
            // The file stores corner 2 first: corner 0 takes entries 4 and 5, corner 2 entries 0
            // and 1. A stored v of 0.75 becomes 0.25.
            face.u[c] = in.mapping[size_t(2 * (2 - c))];
            face.v[c] = 1 - in.mapping[size_t(2 * (2 - c) + 1)];
            // Sums over all faces sharing the vertex, so normalising has to wait until this loop
            // is done.
            object.vertices.items[in.vertex[size_t(c)]].normal -= P(in.corner[size_t(c)]);
        }
        face.materialIndex = firstMaterial + in.texture - 1;
    }
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        tNormalVertex& v = object.vertices.items[i];
        const sc4::Point& p = model.vertices[i];
        // A stored (10, 20, 0) becomes (1, 0, 2).
        v.position = {0.1f * p.x, 0.1f * p.z, 0.1f * p.y};
        v.NormalizeNormal();
    }
    // A second pass over the faces, since GetNormal needs the converted positions.
    for (size_t f = 0; f < model.faces.size(); ++f) {
        tFace& face = object.faces.items[f];
        const tVertexTable& vs = object.vertices;
        const tPOINT n = GetNormal(vs.items[face.vertexIndex[0]].position, vs.items[face.vertexIndex[1]].position,
                                   vs.items[face.vertexIndex[2]].position);
        // The game's normals point into the model, against the outward
        // normal n of the corner order (the vertex normals above are negated
        // for the same reason): a face whose negated stored normal lies far
        // from n is turned.
        const sc4::Point& stored = model.faces[f].normal;
        // Between unit normals a distance of 1 is an angle of 60 degrees. With n = (0, 1, 0), a
        // stored (0, 1, 0) gives distance 2 and the face is turned; a stored (0, -1, 0) gives 0
        // and it stays.
        if (Dist3D(n, tPOINT{-stored.x, -stored.y, -stored.z}) > 1) face.Reorient();
    }
    return object;
}

void AddImportedModel(const sc4::Model& model, tObjectSet& objects, CDirect3D& engine) {
    int largest = 0;
    // Gaps in the numbering get materials too: textures 1 and 3 make three, which keeps number
    // less one a valid offset.
    for (const sc4::Face& face : model.faces) largest = std::max(largest, int(face.texture));
    const int first = CreateMaterials(largest, engine);
    HandOverObject(&objects, std::make_unique<tObject>(BuildModelObject(model, first)));
}

}  // namespace offroader
