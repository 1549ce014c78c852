// The curvework tools as the program runs them: the built curvework.qlp
// loaded once per test binary, a procedure's handler set bound from its
// exports as the procedure loader binds it, a CScene with a fake host, and
// helpers over the scene's splines.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"

namespace cwtest {

QLModule Curvework();
template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Curvework(), name));
}

class CurveworkTest : public qltest::ToolSceneTest {
protected:
    // Activates procedure P (its PreMode runs: the spline vertex level).
    void Activate(const std::string& proc);
    tSplines& Splines() { return *scene.Splines(); }
    // A spline through the points; returns it.
    tVertReference* AddSpline(std::initializer_list<tPOINT> points, bool closed = false);
    // The positions along spline i, in list order.
    std::vector<tPOINT> Points(int i);
    // The parameter block for a direct handler call at pixel (x, y) of `view`.
    tProcParams* Direct(qlmViewDescriptor* view, int x, int y);

    POINT directMouse = {0, 0};
    int directKeys = 0;
};

using qltest::Near;
// The points of a spline against the expected ones, in order.
::testing::AssertionResult SamePoints(const std::vector<tPOINT>& expected, const std::vector<tPOINT>& actual);

}  // namespace cwtest
