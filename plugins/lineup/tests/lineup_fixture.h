// The lineup tools as the program runs them: the built lineup.qlp loaded
// once per test binary, a procedure's handler set bound from its exports as
// the procedure loader binds it, a CScene with a fake host, and objects built
// in code.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"

namespace lutest {

QLModule Lineup();
template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Lineup(), name));
}

class LineupTest : public qltest::ToolSceneTest {
protected:
    void Activate(const std::string& proc);
    // The editing level, for the scene and the active tool alike.
    void SetLevel(int level);
    // A marked object with one vertex per point (no faces).
    int AddMarked(std::initializer_list<tPOINT> points);
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    tPOINT& Pos(int object, int vertex) { return Obj(object).vertices.items[vertex].position; }
    // The parameter block for a direct handler call at pixel (x, y) of `view`.
    tProcParams* Direct(qlmViewDescriptor* view, int x, int y, int keys = 0);

    POINT directMouse = {0, 0};
    int directKeys = 0;
};

using qltest::Near;
// Distance of p from the line through a and b, and from the plane through p0, p1, p2.
float LineDistance(const tPOINT& a, const tPOINT& b, const tPOINT& p);
float PlaneDistance(const tPOINT& p0, const tPOINT& p1, const tPOINT& p2, const tPOINT& p);
// Length of the part of d that is not along `along` (unit length).
float Across(const tPOINT& d, const tPOINT& along);

}  // namespace lutest
