/*
 * Connects the built plug-in's handlers to a test scene and gives the tests short ways to fill
 * that scene. Activate loads the module on first need, binds the named procedure's handlers into
 * procs and passes the address of procs to the scene's tools; the destructor takes it away again.
 * The object, spline and parameter helpers hand their work to the shared qltest functions.
 */
#include "reshaper_fixture.h"

#include <cstdio>

#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace rstest {

std::string ReshaperPath() { return std::string(QUILLON_BIN_DIR) + "/Plugins/reshaper.qlp"; }

QLModule Reshaper() {
    // Runs once per process. A failed load is kept as well: it is reported in the test that first
    // asked, and later calls return the same null module without another try.
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(ReshaperPath(), error);
        if (!m) ADD_FAILURE() << "cannot load " << ReshaperPath() << ": " << error;
        return m;
    }();
    return module;
}

qlmProcsSet BindProcedure(QLModule module, const std::string& proc) {
    return qltest::BindToolProcedure(module, proc, 1000);
}

tObject MakePoints(const char* name, std::initializer_list<tPOINT> points) {
    return qltest::MakePointsObject(name, points);
}

tObject MakeMesh(const char* name, std::initializer_list<tPOINT> points) {
    return qltest::MakeMeshObject(name, points);
}

ReshaperTest::ReshaperTest() { Axis = {0, 0, 0}; }

ReshaperTest::~ReshaperTest() {
    // Deactivated here because the tools were given the address of procs, which still exists while
    // this body runs.
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
}

void ReshaperTest::Activate(const std::string& proc) {
    procs = BindProcedure(Reshaper(), proc);
    scene.Tools().ActivateProc(&procs);
}

void ReshaperTest::SetLevel(int level) { qltest::SetEditLevel(level); }

int ReshaperTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* ReshaperTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    return qltest::PointParamsAtScene(scene, view, mouse, keys);
}

tVertReference* ReshaperTest::AddSpline(std::initializer_list<tPOINT> points, bool closed) {
    return qltest::AddSpline(Splines(), points, closed);
}

}  // namespace rstest
