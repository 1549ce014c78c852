/*
 * Gives the curvework tests the loaded plugin, a scene with splines and ways to compare the points
 * that come out. A test adds splines, activates a procedure or builds handler parameters with
 * Direct, then reads a spline back through Points and checks it with SamePoints. The active
 * procedure set, the mouse position and the key flags are fixture members because the scene is
 * given their addresses.
 */
#include "curvework_fixture.h"

#include <cmath>
#include <cstdio>

#include "dravel/state.h"
#include "dravel/view.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace cwtest {

QLModule Curvework() {
    // The static runs the load once per process. If it fails, the failure is added to the test
    // that asked first, and later callers get the same empty module.
    static QLModule module = [] {
        const std::string path = std::string(QUILLON_BIN_DIR) + "/Plugins/curvework.qlp";
        std::string error;
        QLModule m = platform::loadModule(path, &error);
        if (!m) ADD_FAILURE() << "cannot load " << path << ": " << error;
        return m;
    }();
    return module;
}

CurveworkTest::CurveworkTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    prompts.allowUnusedAnswers();
}

// Switches the tool off while procs, whose address Activate passed on, is still alive.
CurveworkTest::~CurveworkTest() { scene.Tools().ActivateProc(nullptr); }

void CurveworkTest::Activate(const std::string& proc) {
    procs = qltest::BindToolProcedure(Curvework(), proc, 2000);
    scene.Tools().ActivateProc(&procs);
}

tVertReference* CurveworkTest::AddSpline(std::initializer_list<tPOINT> points, bool closed) {
    tVertReference* s = Splines().CreateNewSpline();
    for (const tPOINT& p : points) s->AddVertex(p);
    // Closing is a flag only: the first point is not added again, so a closed square has four
    // points.
    s->closed = closed ? 1 : 0;
    return s;
}

std::vector<tPOINT> CurveworkTest::Points(int i) {
    std::vector<tPOINT> out;
    const tVertReference* s = Splines().GetSpline(i);
    // A missing spline gives an empty list, just like one without nodes. The walk stops at a null
    // next, so it relies on a closed spline's last node not linking back to the first.
    for (const tSplineNode* n = s ? s->first : nullptr; n; n = n->next) out.push_back(n->vertex->position);
    return out;
}

tProcParams* CurveworkTest::Direct(qlmViewDescriptor* view, int x, int y) {
    directMouse = {x, y};
    // Moves the scene's cursor to the point under the given pixel, so the mouse position and the
    // cursor point agree as a handler reads them.
    scene.cursorPoint = ConvertFromScreen(x, y, view);
    return qltest::PointParamsAtScene(scene, view, &directMouse, &directKeys);
}

::testing::AssertionResult Near(const tPOINT& e, const tPOINT& a, float tolerance) {
    if (std::fabs(e.x - a.x) <= tolerance && std::fabs(e.y - a.y) <= tolerance && std::fabs(e.z - a.z) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "expected (%g, %g, %g), got (%g, %g, %g)", e.x, e.y, e.z, a.x, a.y, a.z);
    return ::testing::AssertionFailure() << text;
}

::testing::AssertionResult SamePoints(const std::vector<tPOINT>& e, const std::vector<tPOINT>& a) {
    // Sizes are compared first, so a[i] below cannot run past the shorter list.
    if (e.size() != a.size())
        return ::testing::AssertionFailure() << "expected " << e.size() << " points, got " << a.size();
    // Stops at the first pair that is out of tolerance and adds its index to the message from
    // Near.
    for (size_t i = 0; i < e.size(); ++i)
        if (auto r = Near(e[i], a[i]); !r) return r << " at point " << i;
    return ::testing::AssertionSuccess();
}

}  // namespace cwtest
