/*
 * Gives the sightline tests the loaded plugin, a scene, and meshes placed where a view can find
 * them. Activate binds a procedure's exports by name and makes them the active tool, while Direct
 * prepares the scene's parameters for calling a handler by hand. TwoObjects sets up a common
 * starting scene through a view driver. The destructor switches the tool off and zeroes the global
 * Axis, which would otherwise carry over to the next test.
 */
#include "sightline_fixture.h"

#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/plugin.h"

namespace sltest {

std::string SightlinePath() { return std::string(QUILLON_BIN_DIR) + "/Plugins/sightline.qlp"; }

QLModule Sightline() {
    // Runs once per process, so the plugin stays loaded between tests and a failed load is
    // reported only to the first test that needs it.
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(SightlinePath(), &error);
        if (!m) ADD_FAILURE() << "cannot load " << SightlinePath() << ": " << error;
        return m;
    }();
    return module;
}

qlmProcsSet BindProcedure(const std::string& proc) {
    QLModule module = Sightline();
    // Zeroed first, so fields that are not assigned below, such as cursors the plugin does not
    // set, start out empty.
    qlmProcsSet set = {};
    // Joins the procedure's name and a handler suffix into the export to look up; the string lives
    // until the lookup returns.
    auto slot = [&](const char* suffix) {
        return reinterpret_cast<tProcedure>(platform::moduleExport(module, (proc + suffix).c_str()));
    };
    set.leftModule = set.rightModule = module;
    set.ownerId = 1001;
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
    // Skipped if the plugin has no such export. The returned amount is not used; what counts is
    // that the plugin has been called once before its cursors are requested.
    if (auto amount = reinterpret_cast<tIndexWordProc>(platform::moduleExport(module, ql_export::GetProcsAmount)))
        amount(0);
    // Kept to the end so that the plugin sees a filled set and its cursors are the last thing
    // written.
    if (auto cursors = reinterpret_cast<tCustomCursorsProc>(
            platform::moduleExport(module, (proc + ql_suffix::CustomCursors).c_str())))
        cursors(&set);
    return set;
}

tObject MakeMesh(const char* name, std::initializer_list<tPOINT> points) {
    tObject o(name);
    for (const tPOINT& p : points) o.vertices.AddVertex(p, {0, 0, 1});
    // Takes points three at a time and leaves one or two spare points without a face: 6 points
    // give 2 faces, 5 give 1.
    for (int i = 0; i + 2 < o.vertices.count; i += 3) o.faces.AddFace(i, i + 1, i + 2);
    return o;
}

SightlineTest::SightlineTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    Axis = {0, 0, 0};
    prompts.allowUnusedAnswers();
}

SightlineTest::~SightlineTest() {
    // Must come before the members go, as the scene was given the address of procs.
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
}

void SightlineTest::Activate(const std::string& proc) {
    // Replaces the set in place, so the scene is given the same address on each activation.
    procs = BindProcedure(proc);
    scene.Tools().ActivateProc(&procs);
}

void SightlineTest::SetLevel(int level) {
    CurrentState.SetLevel(level);
    CurrentState.toolLevel = level;
}

int SightlineTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* SightlineTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    // This is the scene's own block and not a copy: each call overwrites the last one's view,
    // mouse and keys, and the pointers are good only while the scene and the caller's variables
    // live.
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

void SightlineTest::TwoObjects(qltest::ViewDriver& view) {
    // Two triangles in one object, at x 180 to 220 and 240 to 260 with y 130 to 170, as passed to
    // PointAt. The gap between them lets a test reach one face without the other.
    Add(MakeMesh("a", {view.PointAt(180, 130), view.PointAt(220, 130), view.PointAt(200, 170), view.PointAt(240, 130),
                       view.PointAt(260, 130), view.PointAt(250, 170)}));
    // A single triangle at x 300 to 340 and y 50 to 90, which overlaps the first object in neither
    // direction, so a test can address either one alone.
    Add(MakeMesh("b", {view.PointAt(300, 50), view.PointAt(340, 50), view.PointAt(320, 90)}));
}

}  // namespace sltest
