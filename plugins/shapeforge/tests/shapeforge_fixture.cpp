/*
 * Runs the plug-in's tools in tests by loading the built module, binding a procedure's handlers
 * and making them the scene's active ones. Setup clears the global axis and sets the name dialog
 * to answer OK; teardown lets go of the handlers and clears the axis again. A test may set other
 * answers, but must do so before the click that opens the dialog. What the dialog was shown is
 * kept in members for later checks.
 */
#include "shapeforge_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/requests.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace sftest {

QLModule Shapeforge() {
    // Loaded on the first call and then shared by the tests of the binary.
    static QLModule module = qltest::LoadBuiltPlugin("shapeforge.qlp");
    return module;
}

qlmProcsSet BindProcedure(const std::string& proc) { return qltest::BindToolProcedure(Shapeforge(), proc, 2000); }

ShapeforgeTest::ShapeforgeTest() {
    Axis = {0, 0, 0};
    NameAnswers(IDOK);
}

ShapeforgeTest::~ShapeforgeTest() {
    // The scene was given the address of `procs`, so the handlers are released here, before the
    // inherited members are destroyed.
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
}

void ShapeforgeTest::NameAnswers(int result, int horizontal, int vertical, const char* name) {
    const std::string chosen = name ? name : "";
    // The request may carry no buffer or step counts, so each pointer is tested before use. The
    // shown values are stored first, because the answers go into the same memory. An empty `name`
    // leaves the offered name in place.
    host.Respond(SR_NAME_OBJECT, [=, this](const qltest::RequestCall& c) -> uintptr_t {
        char* buffer = reinterpret_cast<char*>(c.a3);
        if (buffer) lastName = buffer;
        int* h = reinterpret_cast<int*>(c.a4);
        int* v = reinterpret_cast<int*>(c.a5);
        shownHorizontal = h ? *h : 0;
        shownVertical = v ? *v : 0;
        if (h && horizontal != kKeep) *h = horizontal;
        if (v && vertical != kKeep) *v = vertical;
        if (buffer && !chosen.empty()) std::snprintf(buffer, 64, "%s", chosen.c_str());
        return static_cast<uintptr_t>(result);
    });
}

void ShapeforgeTest::Activate(const std::string& proc) {
    procs = BindProcedure(proc);
    scene.Tools().ActivateProc(&procs);
}

void ShapeforgeTest::SetLevel(int level) { qltest::SetEditLevel(level); }

int ShapeforgeTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tVertReference* ShapeforgeTest::AddSpline(std::initializer_list<tPOINT> points, bool closed) {
    return qltest::AddSpline(Splines(), points, closed);
}

tProcParams* ShapeforgeTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    return qltest::PointParamsAtScene(scene, view, mouse, keys);
}

::testing::AssertionResult FacesValid(const tObject& o) {
    // Stops at the first bad corner and names it; an object without faces passes.
    for (int f = 0; f < o.faces.count; ++f)
        for (int c = 0; c < 3; ++c)
            if (!o.vertices.Valid(o.faces.items[f].vertexIndex[c]))
                return ::testing::AssertionFailure()
                       << "face " << f << " corner " << c << " names " << o.faces.items[f].vertexIndex[c];
    return ::testing::AssertionSuccess();
}

}  // namespace sftest
