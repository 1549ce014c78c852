/*
 * Gives the lineup tests the loaded plugin, a scene with marked point objects, and measures of how
 * well points line up. Activate makes one procedure the active tool, and Direct builds parameters
 * for a handler from a pixel and key flags. The distance helpers at the end then measure the
 * result against a line, a plane or a direction.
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
    // One load serves the whole run; a failed one is kept too, so it is reported once and not
    // retried.
    static QLModule module = [] {
        const std::string path = std::string(QUILLON_BIN_DIR) + "/Plugins/lineup.qlp";
        std::string error;
        QLModule m = platform::loadModule(path, &error);
        if (!m) ADD_FAILURE() << "cannot load " << path << ": " << error;
        return m;
    }();
    return module;
}

LineupTest::LineupTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    prompts.allowUnusedAnswers();
}

LineupTest::~LineupTest() { scene.Tools().ActivateProc(nullptr); }

void LineupTest::Activate(const std::string& proc) {
    procs = qltest::BindToolProcedure(Lineup(), proc, 3000);
    scene.Tools().ActivateProc(&procs);
}

void LineupTest::SetLevel(int level) {
    CurrentState.SetLevel(level);
    CurrentState.toolLevel = level;
}

int LineupTest::AddMarked(std::initializer_list<tPOINT> points) {
    // The object is marked and its box updated before it is added, so the scene receives it
    // complete.
    tObject o = qltest::MakePointsObject("points", points);
    o.Mark();
    o.UpdateBox();
    return scene.Objects()->AddObject(&o);
}

tProcParams* LineupTest::Direct(qlmViewDescriptor* view, int x, int y, int keys) {
    // Position and keys are stored in members because their addresses go into the returned
    // parameters; locals would be gone by the time a handler reads them. A later call overwrites
    // both.
    directMouse = {x, y};
    directKeys = keys;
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

// The cross product with a unit direction has the length of the perpendicular, measured to the
// endless line and not to the segment. For a=(0,0,0), b=(2,0,0), p=(5,3,0) it is (0,0,-3), so 3. a
// and b must differ.
float LineDistance(const tPOINT& a, const tPOINT& b, const tPOINT& p) {
    tPOINT d = b - a;
    NormalizeVector(d);
    return VectLen(CrossProduct(p - a, d));
}

// Projects p onto the plane's unit normal. With p0=(0,0,0), p1=(1,0,0), p2=(0,2,0) the normal is
// (0,0,1), and p=(4,4,-3) gives 3. The three points must not lie on one line.
float PlaneDistance(const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& p) {
    tPOINT n = CrossProduct(p1 - p0, p2 - p0);
    NormalizeVector(n);
    return std::fabs(DotProduct(p - p0, n));
}

// Length of what is left of d once its part along the given direction is taken away; that
// direction must have unit length. d=(3,4,0) along (1,0,0) leaves (0,4,0), so 4.
float Across(const tPOINT& d, const tPOINT& along) { return VectLen(d - along * DotProduct(d, along)); }

}  // namespace lutest
