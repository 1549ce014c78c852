/*
 * Gives the bendwork tests the loaded plugin, a scene to run it against and flat grids to work on.
 * The constructor attaches the host to the scene and zeroes the global Axis; Activate then binds
 * one procedure of the plugin into procs and makes it the scene's active tool. Axis outlives a
 * test, so the destructor zeroes it again after switching the tool off.
 */
#include "bendwork_fixture.h"

#include <cmath>
#include <cstdio>

#include "bendwork/logic/tool_event.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/requests.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace bwtest {

QLModule Bendwork() {
    // Loaded on the first call and kept for the rest of the run. A failed load is reported once,
    // and later calls return the same empty module without trying again.
    static QLModule module = [] {
        const std::string path = std::string(QUILLON_BIN_DIR) + "/Plugins/bendwork.qlp";
        std::string error;
        QLModule m = platform::loadModule(path, &error);
        if (!m) ADD_FAILURE() << "cannot load " << path << ": " << error;
        return m;
    }();
    return module;
}

tObject MakeGrid(const char* name, int n, float step, int u, int v) {
    tObject o(name);
    // Axes are numbered 1 to 3 and sum to 6, so the one left over carries the normal: u=1, v=3
    // gives w=2. This needs u and v to differ.
    const int w = 6 - u - v;
    tPOINT normal{0, 0, 0};
    bendwork::SetCoord(normal, w, 1);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            tPOINT p{0, 0, 0};
            bendwork::SetCoord(p, u, i * step);
            bendwork::SetCoord(p, v, j * step);
            o.vertices.AddVertex(p, normal);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // A row holds n+1 vertices, so the next row's corner lies n+1 further on. With n=2,
            // i=1, j=1: a=4, b=5, c=7, d=8, giving faces 4,5,8 and 4,8,7, which share the diagonal
            // from a to d.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            tFace f;
            f.MakeFace(a, b, d);
            o.faces.Add(f);
            f.MakeFace(a, d, c);
            o.faces.Add(f);
        }
    o.UpdateBox();
    return o;
}

BendworkTest::BendworkTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    Axis = {0, 0, 0};
    prompts.allowUnusedAnswers();
}

BendworkTest::~BendworkTest() {
    // ActivateProc was given the address of procs, so the tool is switched off while that member
    // still exists.
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
}

void BendworkTest::Activate(const std::string& proc) {
    procs = qltest::BindToolProcedure(Bendwork(), proc, 1000);
    scene.Tools().ActivateProc(&procs);
}

void BendworkTest::SetLevel(int level) {
    CurrentState.SetLevel(level);
    CurrentState.toolLevel = level;
}

int BendworkTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* BendworkTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    return qltest::PointParamsAtScene(scene, view, mouse, keys);
}

void BendworkTest::BarValue(int value) {
    host.Respond(SR_GET_BAR_VALUE, [value](const qltest::RequestCall&) -> uintptr_t {
        // Going through DWORD keeps a negative value to its 32-bit pattern, so -1 arrives as
        // 0xFFFFFFFF and is not sign-extended in a 64-bit uintptr_t.
        return static_cast<uintptr_t>(static_cast<DWORD>(value));
    });
}

::testing::AssertionResult Near(const tPOINT& e, const tPOINT& a, float tolerance) {
    // Each axis is compared on its own, so the tolerance is a box around the point and not a
    // radius. A NaN in either point fails, as comparisons with it are false.
    if (std::fabs(e.x - a.x) <= tolerance && std::fabs(e.y - a.y) <= tolerance && std::fabs(e.z - a.z) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "expected (%g, %g, %g), got (%g, %g, %g)", e.x, e.y, e.z, a.x, a.y, a.z);
    return ::testing::AssertionFailure() << text;
}

}  // namespace bwtest
