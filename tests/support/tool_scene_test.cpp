/*
 * Loads plug-ins and runs one tool procedure at a time against a real scene with a fake host and
 * scripted prompts. The fixture prepares the scene when it is made, ActivateBound fills procs and
 * hands its address to the scene's tools, and the destructor deactivates it.
 */
#include "support/tool_scene_test.h"

#include <cmath>
#include <cstdio>

#include "dravel/state.h"
#include "support/tool_fixtures.h"

namespace qltest {

QLModule LoadBuiltPlugin(const std::string& file) {
    const std::string path = std::string(QUILLON_BIN_DIR) + "/Plugins/" + file;
    std::string error;
    QLModule m = platform::loadModule(path, error);
    if (!m) ADD_FAILURE() << "cannot load " << path << ": " << error;
    return m;
}

::testing::AssertionResult Near(const tPOINT& e, const tPOINT& a, float tolerance) {
    // Each axis is compared by itself, so the tolerance is a box and not a distance. A NaN on
    // either side fails, since comparisons with it are false.
    if (std::fabs(e.x - a.x) <= tolerance && std::fabs(e.y - a.y) <= tolerance && std::fabs(e.z - a.z) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "expected (%g, %g, %g), got (%g, %g, %g)", e.x, e.y, e.z, a.x, a.y, a.z);
    return ::testing::AssertionFailure() << text;
}

void SetEditLevel(int level) {
    CurrentState.SetLevel(level);
    CurrentState.toolLevel = level;
}

tVertReference* AddSpline(tSplines& splines, std::initializer_list<tPOINT> points, bool closed) {
    tVertReference* s = splines.CreateNewSpline();
    for (const tPOINT& p : points) s->AddVertex(p);
    s->closed = closed ? 1 : 0;
    return s;
}

ToolSceneTest::ToolSceneTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    prompts.allowUnusedAnswers();
}

// The tools were given the address of procs, which is declared after scene and so destroyed before
// it. Deactivating here happens while both still exist.
ToolSceneTest::~ToolSceneTest() { scene.Tools().ActivateProc(nullptr); }

void ToolSceneTest::ActivateBound(QLModule module, const std::string& proc, intptr_t ownerId) {
    procs = BindToolProcedure(module, proc, ownerId);
    scene.Tools().ActivateProc(&procs);
}

}  // namespace qltest
