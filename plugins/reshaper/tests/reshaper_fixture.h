// The reshaper tools as the program runs them: the built reshaper.qlp loaded
// once per test binary, a procedure's handler set bound from its exports as
// the procedure loader binds it, a CScene with a fake host, and small scenes
// built in code.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"

namespace rstest {

// The built plug-in, loaded on first use and kept for the test binary's life.
QLModule Reshaper();
std::string ReshaperPath();
template <typename F>
F Export(const char* name);

// The handler set of procedure P (its validated name), bound like the loader
// binds it: P + each handler suffix, then P + "CustomCursors".
qlmProcsSet BindProcedure(QLModule module, const std::string& proc);

// Objects in code.  The frame is the identity unless given.
tObject MakePoints(const char* name, std::initializer_list<tPOINT> points);
// A triangle per three points.
tObject MakeMesh(const char* name, std::initializer_list<tPOINT> points);

class ReshaperTest : public qltest::ToolSceneTest {
protected:
    ReshaperTest();
    ~ReshaperTest() override;

    // Activates procedure P of the plug-in (its PreMode runs).
    void Activate(const std::string& proc);
    // The editing level, for the scene and the active tool alike.
    void SetLevel(int level);
    int Add(const tObject& o);
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    tSplines& Splines() { return *scene.Splines(); }
    // The parameter block as the scene fills it before a dispatch, for calling
    // handlers directly (the 3D view passes no button events to the tools).
    // The cursor, previous and press points are the scene's.
    tProcParams* Direct(qlmViewDescriptor* view, POINT* mouse, int* keys);
    // A spline through the points, closed or open; returns it.
    tVertReference* AddSpline(std::initializer_list<tPOINT> points, bool closed = false);
};

using qltest::Near;

}  // namespace rstest

template <typename F>
F rstest::Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Reshaper(), name));
}
