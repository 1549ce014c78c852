/*
 * Gives the lineup tests their shared module handle, scene setup and distance measures. Lineup
 * loads the plugin on its first call and hands back the same handle afterwards, and Activate binds
 * a procedure from it. Direct prepares a handler call without a click, while the measures check
 * where vertices ended up.
 */
#include "lineup_fixture.h"

#include <cmath>
#include <cstdio>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace lutest {

QLModule Lineup() {
    static QLModule module = qltest::LoadBuiltPlugin("lineup.qlp");
    return module;
}

void LineupTest::Activate(const std::string& proc) { ActivateBound(Lineup(), proc, 3000); }

void LineupTest::SetLevel(int level) { qltest::SetEditLevel(level); }

int LineupTest::AddMarked(std::initializer_list<tPOINT> points) {
    tObject o = qltest::MakePointsObject("points", points);
    o.Mark();
    o.UpdateBox();
    return scene.Objects()->AddObject(&o);
}

tProcParams* LineupTest::Direct(qlmViewDescriptor* view, int x, int y, int keys) {
    // The block is given the addresses of these members, so the next call overwrites the previous
    // mouse and keys.
    directMouse = {x, y};
    directKeys = keys;
    scene.cursorPoint = ConvertFromScreen(x, y, view);
    return qltest::PointParamsAtScene(scene, view, &directMouse, &directKeys);
}

float LineDistance(const tPOINT& a, const tPOINT& b, const tPOINT& p) {
    tPOINT d = b - a;
    NormalizeVector(d);
    return VectLen(CrossProduct(p - a, d));
}

float PlaneDistance(const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& p) {
    tPOINT n = CrossProduct(p1 - p0, p2 - p0);
    NormalizeVector(n);
    return std::fabs(DotProduct(p - p0, n));
}

float Across(const tPOINT& d, const tPOINT& along) { return VectLen(d - along * DotProduct(d, along)); }

}  // namespace lutest
