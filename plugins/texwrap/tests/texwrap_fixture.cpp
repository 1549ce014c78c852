/*
 * Wires the scene, fake host and engine together for each test and detaches the engine at the end;
 * the tests then add materials and meshes, whose material numbers index the engine's records.
 */
#include "texwrap_fixture.h"

#include <cstring>

#include "support/qt_app.h"
#include "support/tool_fixtures.h"
#include "support/tool_scene_test.h"

namespace twtest {

QLModule Texwrap() {
    static QLModule module = qltest::LoadBuiltPlugin("texwrap.qlp");
    return module;
}

void AddMaterials(CDirect3D& engine, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        tMaterialRecord r{};
        // At most size - 1 characters go into a zeroed record, so a longer name is cut but stays
        // terminated.
        std::strncpy(r.name, name, sizeof r.name - 1);
        for (int32_t& t : r.textureIndex) t = -1;
        engine.materials.Add(r);
    }
}

TexwrapTest::TexwrapTest() {
    qltest::EnsureQtApp();
    scene.SetBusy(0);
    host.Attach(scene);
    scene.SetEngine(&engine);
}

// Members are destroyed in reverse order, so engine goes before scene; detaching it first keeps
// scene from holding a dangling pointer.
TexwrapTest::~TexwrapTest() { scene.SetEngine(nullptr); }

void TexwrapTest::SetLevel(int level) { qltest::SetEditLevel(level); }

int TexwrapTest::AddMesh(const char* name, std::initializer_list<tPOINT> points, std::initializer_list<int> materials) {
    tObject o = qltest::MakeMeshObject(name, points);
    int f = 0;
    for (int m : materials) {
        // Materials beyond the last face are ignored.
        if (f >= o.faces.count) break;
        tFace& face = o.faces.items[f++];
        face.materialIndex = m;
        const float u[3] = {0, 1, 1}, v[3] = {0, 0, 1};
        for (int c = 0; c < 3; ++c) face.u[c] = u[c], face.v[c] = v[c];
    }
    return scene.Objects()->AddObject(&o);
}

}  // namespace twtest
