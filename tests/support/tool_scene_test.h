// The scene side of the tool plug-in tests: a built plug-in loaded from the
// program's Plugins folder, a fixture with a CScene, a fake host and
// scripted prompts in which one procedure's handler set is active, and the
// checks and edits these tests share.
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
#include "support/view_driver.h"

namespace qltest {

// The plug-in `file` of the program's Plugins folder; a test failure and
// NULL when it does not load.
QLModule LoadBuiltPlugin(const std::string& file);

// Point equality within a tolerance, with a readable message.
::testing::AssertionResult Near(const tPOINT& expected, const tPOINT& actual, float tolerance = 1e-4f);

// The editing level, for the scene and the active tool alike.
void SetEditLevel(int level);

// A spline through the points, closed or open; returns it.
tVertReference* AddSpline(tSplines& splines, std::initializer_list<tPOINT> points, bool closed = false);

class ToolSceneTest : public ::testing::Test {
protected:
    ToolSceneTest();
    ~ToolSceneTest() override;

    // Binds procedure P of `module` as the loader binds it and activates it
    // (its PreMode runs).
    void ActivateBound(QLModule module, const std::string& proc, intptr_t ownerId);

    SceneStateGuard guard;
    ScriptedPrompts prompts;
    CScene scene;
    FakeHost host;
    qlmProcsSet procs = {};
};

}  // namespace qltest
