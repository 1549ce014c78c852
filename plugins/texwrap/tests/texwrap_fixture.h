// The UV Remapper as the program runs it: the built texwrap.qlp loaded once
// per test binary, a CScene with a fake host and an engine whose materials
// the tests name, and small meshes built in code.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/scene/scene.h"
#include "fennick/direct3d.h"
#include "platform/module.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"

namespace twtest {

// The built plug-in, loaded on first use and kept for the test binary's life.
QLModule Texwrap();
template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Texwrap(), name));
}

// Appends materials with these names to the engine (record 0 first).
void AddMaterials(CDirect3D& engine, std::initializer_list<const char*> names);

class TexwrapTest : public ::testing::Test {
protected:
    TexwrapTest();
    ~TexwrapTest() override;

    void SetLevel(int level);
    // A mesh of one triangle per three points, its faces' corners at (u, v)
    // (0, 0), (1, 0), (1, 1), the faces' materials in order.
    int AddMesh(const char* name, std::initializer_list<tPOINT> points, std::initializer_list<int> materials);
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    tProcParams* Params() { return &scene.Params(); }

    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    CDirect3D engine;
};

}  // namespace twtest
