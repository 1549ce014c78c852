// sightline as the program runs it: the built plug-in loaded once per test
// binary, a procedure's handler set bound from its exports, a CScene with a
// fake host, and small scenes built in code.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"

namespace sltest {

QLModule Sightline();
std::string SightlinePath();

template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Sightline(), name));
}

// Handler set of procedure P (its export prefix), as the loader binds it.
qlmProcsSet BindProcedure(const std::string& proc);

// A triangle per three points.
tObject MakeMesh(const char* name, std::initializer_list<tPOINT> points);

class SightlineTest : public ::testing::Test {
protected:
    SightlineTest();
    ~SightlineTest() override;

    void Activate(const std::string& proc);
    void SetLevel(int level);
    int Add(const tObject& o);
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    // The parameter block as the scene fills it, for calling handlers directly.
    tProcParams* Direct(qlmViewDescriptor* view, POINT* mouse, int* keys);
    // Two meshes: "a" around pixel (200, 150) of the front view, "b" apart.
    void TwoObjects(qltest::ViewDriver& view);
    // The plug-in's handler of a served request code (none: nullptr).
    static tSystemRequest Handler(DWORD wanted) {
        auto map = Export<tSystemRequestMapProc>(ql_export::SystemRequestMap);
        DWORD code = 0;
        for (tSystemRequest h = map(&code); h; h = map(&code))
            if (code == wanted) return h;
        return nullptr;
    }

    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    qlmProcsSet procs = {};
};

}  // namespace sltest
