/*
 * Gives the reshaper tests the loaded plugin, a scene, and small meshes and splines to act on.
 * BindProcedure looks up a procedure's handlers in the module by name, Activate makes the
 * resulting set the scene's active tool, and Direct fills the scene's parameter block for calling
 * a handler with a chosen view, mouse and keys. The global Axis is zeroed before and after each
 * test, so one test's pivot does not reach the next.
 */
#include "reshaper_fixture.h"

#include <cstdio>

#include "dravel/global.h"
#include "dravel/state.h"
#include "platform/module.h"
#include "sdk/plugin.h"

namespace rstest {

std::string ReshaperPath() { return std::string(QUILLON_BIN_DIR) + "/Plugins/reshaper.qlp"; }

QLModule Reshaper() {
    // The first call loads the plugin and later ones return the same module, so procedures bound
    // by different tests come from one loaded copy.
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(ReshaperPath(), &error);
        if (!m) ADD_FAILURE() << "cannot load " << ReshaperPath() << ": " << error;
        return m;
    }();
    return module;
}

qlmProcsSet BindProcedure(QLModule module, const std::string& proc) {
    qlmProcsSet set = {};
    // An export is named by the procedure followed by a suffix, so one name finds all its
    // handlers. The tests treat a null slot as a handler the procedure does not have.
    auto slot = [&](const char* suffix) {
        return reinterpret_cast<tProcedure>(platform::moduleExport(module, (proc + suffix).c_str()));
    };
    // Both mouse buttons are served by the same module, as one procedure supplies the left and
    // right handlers.
    set.leftModule = set.rightModule = module;
    set.ownerId = 1000;
    set.onLButtonDown = slot(ql_suffix::OnLButtonDown);
    set.onLButtonUp = slot(ql_suffix::OnLButtonUp);
    set.onMouseMove = slot(ql_suffix::OnMouseMove);
    set.onMouseMoveLBD = slot(ql_suffix::OnMouseMoveLBD);
    set.onMouseMoveRBD = slot(ql_suffix::OnMouseMoveRBD);
    set.onRButtonDown = slot(ql_suffix::OnRButtonDown);
    set.onRButtonUp = slot(ql_suffix::OnRButtonUp);
    set.preMode = slot(ql_suffix::PreMode);
    set.postMode = slot(ql_suffix::PostMode);
    set.onKey = slot(ql_suffix::OnKey);
    set.onHelp = slot(ql_suffix::OnHelp);
    // The export is optional and its result is dropped: the call is made for what the plugin does
    // in it, and it comes before the custom cursors are asked for.
    if (auto amount = reinterpret_cast<tIndexWordProc>(platform::moduleExport(module, ql_export::GetProcsAmount)))
        amount(0);
    // Also optional. It runs last and receives the whole set, so what it writes is not overwritten
    // by the assignments above.
    if (auto cursors = reinterpret_cast<tCustomCursorsProc>(
            platform::moduleExport(module, (proc + ql_suffix::CustomCursors).c_str())))
        cursors(&set);
    return set;
}

tObject MakePoints(const char* name, std::initializer_list<tPOINT> points) {
    tObject o(name);
    for (const tPOINT& p : points) o.vertices.AddVertex(p, {0, 0, 1});
    return o;
}

tObject MakeMesh(const char* name, std::initializer_list<tPOINT> points) {
    tObject o = MakePoints(name, points);
    // Each three points in a row make a face of their own and share no vertices. Seven points give
    // 0,1,2 and 3,4,5; at i=6 the test 8 < 7 fails, so the last point stays a loose vertex.
    for (int i = 0; i + 2 < o.vertices.count; i += 3) o.faces.AddFace(i, i + 1, i + 2);
    return o;
}

ReshaperTest::ReshaperTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    Axis = {0, 0, 0};
    prompts.allowUnusedAnswers();
}

ReshaperTest::~ReshaperTest() {
    // The scene was handed a pointer to procs, so the tool is dropped before the members are
    // destroyed.
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
}

void ReshaperTest::Activate(const std::string& proc) {
    procs = BindProcedure(Reshaper(), proc);
    scene.Tools().ActivateProc(&procs);
}

void ReshaperTest::SetLevel(int level) {
    CurrentState.SetLevel(level);
    // Written separately so that the tool level is certain to equal the level just set.
    CurrentState.toolLevel = level;
}

int ReshaperTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* ReshaperTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    // Refills the scene's own parameter block, so a second call changes what an earlier result
    // points to. The mouse and keys stay the caller's and must live until the handler has run.
    tProcParams& p = scene.Params();
    p.objectSet = scene.Objects();
    p.splines = scene.Splines();
    p.view = view;
    p.mousePoint = mouse;
    p.keyFlags = keys;
    p.cursorPoint = &scene.cursorPoint;
    p.previousPoint = &scene.previousPoint;
    p.pressPoint = &scene.pressPoint;
    p.dragValue1 = &scene.dragValue1;
    p.dragValue2 = &scene.dragValue2;
    p.undoStack = scene.UndoStack();
    p.systemRequest = scene.SystemRequest();
    return &p;
}

tVertReference* ReshaperTest::AddSpline(std::initializer_list<tPOINT> points, bool closed) {
    tVertReference* s = Splines().CreateNewSpline();
    for (const tPOINT& p : points) s->AddVertex(p);
    // The points are stored as given; closing sets the flag and adds no node.
    s->closed = closed ? 1 : 0;
    return s;
}

::testing::AssertionResult Near(const tPOINT& e, const tPOINT& a, float tolerance) {
    if (std::fabs(e.x - a.x) <= tolerance && std::fabs(e.y - a.y) <= tolerance && std::fabs(e.z - a.z) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "expected (%g, %g, %g), got (%g, %g, %g)", e.x, e.y, e.z, a.x, a.y, a.z);
    return ::testing::AssertionFailure() << text;
}

}  // namespace rstest
