/*
 * Builds the input that several tests share: a complete .4ds model as raw bytes and a scene object
 * of one face. The model is joined from the header's piece builders in file order, so its counts
 * and its references by number must be kept in step by hand. The object has its vertices already
 * moved to the place its matrix gives, ready to be added to a scene.
 */
#include "lostheaven_fixture.h"

#include "dravel/math.h"

namespace lhtest {

Bytes RichModel() {
    MaterialBytes plain;
    plain.flags = 0x801001 | 0x40000 | 0x80000 | 0x100;
    plain.env = "ENV2.BMP";
    plain.envRatio = 0.3f;
    plain.diffuseName = "BODY.BMP";
    MaterialBytes strong = plain;
    strong.envRatio = 0.5f;
    MaterialBytes alpha;
    alpha.flags = 0x801001 | 0x40000 | 0x8000 | 0x40000000;
    alpha.diffuseName = "WHEEL.BMP";
    alpha.alpha = "WHEELA.BMP";
    alpha.emission = 0.5f;
    Transform body;
    body.position[0] = -1;  // scene x 1
    body.position[1] = 2;
    body.position[2] = 3;
    Transform dummy;
    dummy.position[1] = 1;
    Transform wheel;
    wheel.rotation[0] = 0;  // 180 degrees about z
    wheel.rotation[3] = 1;
    Transform copy;
    copy.position[2] = 5;
    Bytes b = Cat({Header(3), Material(plain), Material(strong), Material(alpha), U16(4)});
    b = Cat({b, MeshHead(0, body, "BODY", "[DEFORM BODY]"), U8s({0, 0, 3}), TriangleLevel(2000, 1, 1),
             TriangleLevel(2000, 2, 2), TriangleLevel(0, 3, 3)});
    b = Cat({b, DummyFrame(1, dummy, "DWHLFL", "[40]")});
    b = Cat({b, MeshHead(2, wheel, "WHEEL", ""), U8s({0, 0, 1}), TriangleLevel(4000, 1, 3)});
    // The bytes 3, 0 are the number of the third frame, WHEEL, whose mesh this one shares; no
    // level count or levels follow.
    b = Cat({b, MeshHead(0, copy, "COPY", ""), U8s({3, 0})});
    return Cat({b, U16(0)});
}

tObject Triangle(const char* name, tPOINT at, int material, DWORD kind) {
    tObject o(name);
    const tPOINT p[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const tPOINT& q : p) o.vertices.AddVertex(q + at, tPOINT{0, 0, 1});
    tFace face;
    face.MakeFace(0, 1, 2);
    const float u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    for (int c = 0; c < 3; ++c) {
        face.u[c] = u[c];
        face.v[c] = v[c];
    }
    face.materialIndex = material;
    o.faces.AddFace(face);
    SetMatrixPosition(o.matrix, at);
    o.SetMiscFlag(0, kind);
    return o;
}

}  // namespace lhtest
