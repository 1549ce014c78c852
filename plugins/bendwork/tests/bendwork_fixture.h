// The bendwork tools as the program runs them: the built bendwork.qlp loaded
// once per test binary, a procedure's handler set bound as the procedure
// loader binds it, a CScene with a fake host, and meshes built in code.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"

namespace bwtest {

QLModule Bendwork();
template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Bendwork(), name));
}

// A flat grid of (n + 1) x (n + 1) vertices spaced `step` apart in the plane
// of axes u and v (axis numbers 1 to 3), two triangles per cell, normals
// along the third axis.
tObject MakeGrid(const char* name, int n, float step, int u, int v);

class BendworkTest : public qltest::ToolSceneTest {
protected:
    BendworkTest();
    ~BendworkTest() override;

    void Activate(const std::string& proc);
    void SetLevel(int level);
    int Add(const tObject& o);
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    tProcParams* Direct(qlmViewDescriptor* view, POINT* mouse, int* keys);
    // The first numeric bar answers `value`.
    void BarValue(int value);
};

using qltest::Near;

}  // namespace bwtest
