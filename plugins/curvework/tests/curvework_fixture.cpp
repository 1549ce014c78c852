/*
 * Gives the curvework tests their helpers: loading the built module, activating a procedure,
 * making and reading splines, and comparing points. Most of the work is passed on to the shared
 * tool-test support.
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
    static QLModule module = qltest::LoadBuiltPlugin("curvework.qlp");
    return module;
}

void CurveworkTest::Activate(const std::string& proc) { ActivateBound(Curvework(), proc, 2000); }

tVertReference* CurveworkTest::AddSpline(std::initializer_list<tPOINT> points, bool closed) {
    return qltest::AddSpline(Splines(), points, closed);
}

std::vector<tPOINT> CurveworkTest::Points(int i) {
    std::vector<tPOINT> out;
    const tVertReference* s = Splines().GetSpline(i);
    // An index without a spline gives an empty list, so a wrong index shows up as a size mismatch
    // in SamePoints.
    for (const tSplineNode* n = s ? s->first : nullptr; n; n = n->next) out.push_back(n->vertex->position);
    return out;
}

// The mouse and key values are passed by address, so they are fixture members and each call
// overwrites those of the call before.
tProcParams* CurveworkTest::Direct(qlmViewDescriptor* view, int x, int y) {
    directMouse = {x, y};
    scene.cursorPoint = ConvertFromScreen(x, y, view);
    return qltest::PointParamsAtScene(scene, view, &directMouse, &directKeys);
}

::testing::AssertionResult SamePoints(const std::vector<tPOINT>& e, const std::vector<tPOINT>& a) {
    // Checked first, because the loop indexes both lists by the length of one.
    if (e.size() != a.size())
        return ::testing::AssertionFailure() << "expected " << e.size() << " points, got " << a.size();
    for (size_t i = 0; i < e.size(); ++i)
        if (auto r = Near(e[i], a[i]); !r) return r << " at point " << i;
    return ::testing::AssertionSuccess();
}

}  // namespace cwtest
