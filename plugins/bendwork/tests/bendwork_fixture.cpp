/*
 * Builds the grid meshes the tests deform and gives the base test class the built plugin, an edit
 * level, scene objects and scripted bar answers. Each test starts and ends with Axis at the origin
 * and no chosen gismo, since both live outside the scene; the destructor deactivates the tool
 * before it clears them.
 */
#include "bendwork_fixture.h"

#include "bendwork/logic/deform_tools.h"
#include "bendwork/logic/tool_event.h"
#include "dravel/global.h"
#include "sdk/requests.h"
#include "support/tool_params.h"

namespace bwtest {

QLModule Bendwork() {
    static QLModule module = qltest::LoadBuiltPlugin("bendwork.qlp");
    return module;
}

tObject MakeGrid(const char* name, int n, float step, int u, int v) {
    tObject o(name);
    // The axis numbers 1, 2 and 3 sum to 6, so u = 1, v = 3 leaves w = 2.
    const int w = 6 - u - v;
    tPOINT normal{0, 0, 0};
    bendwork::SetCoord(normal, w, 1);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            tPOINT p{0, 0, 0};
            bendwork::SetCoord(p, u, i * step);
            bendwork::SetCoord(p, v, j * step);
            o.vertices.AddVertex(p, normal);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Vertices run along u first: for n = 2 the cell i = 1, j = 1 has a = 4, b = 5, c = 7,
            // d = 8.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            tFace f;
            f.MakeFace(a, b, d);
            o.faces.Add(f);
            f.MakeFace(a, d, c);
            o.faces.Add(f);
        }
    o.UpdateBox();
    return o;
}

BendworkTest::BendworkTest() {
    Axis = {0, 0, 0};
    bendwork::ForgetGismo();
}

BendworkTest::~BendworkTest() {
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
    bendwork::ForgetGismo();
}

void BendworkTest::Activate(const std::string& proc) { ActivateBound(Bendwork(), proc, 1000); }

void BendworkTest::SetLevel(int level) { qltest::SetEditLevel(level); }

int BendworkTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* BendworkTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    return qltest::PointParamsAtScene(scene, view, mouse, keys);
}

void BendworkTest::BarValue(int value) {
    host.Respond(SR_GET_BAR_VALUE, [value](const qltest::RequestCall&) -> uintptr_t {
        // Going through DWORD keeps a negative value a 32-bit pattern, with no sign extension in a
        // 64-bit result.
        return static_cast<uintptr_t>(static_cast<DWORD>(value));
    });
}

}  // namespace bwtest
