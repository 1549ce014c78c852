/*
 * Loads the built plug-in, binds a procedure's handlers from it and gives each test a scene wired
 * to a fake host. Activate stores the handler set in the fixture and passes the scene its address,
 * so the destructor deactivates the tool while both still exist. Axis lives outside the fixture
 * and is zeroed before and after each test.
 */
#include "sightline_fixture.h"

#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/plugin.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace sltest {

std::string SightlinePath() { return std::string(QUILLON_BIN_DIR) + "/Plugins/sightline.qlp"; }

QLModule Sightline() {
    // The static initialiser runs once. After a failed load the null module is kept, so later
    // callers get null without a second attempt or message.
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(SightlinePath(), error);
        if (!m) ADD_FAILURE() << "cannot load " << SightlinePath() << ": " << error;
        return m;
    }();
    return module;
}

qlmProcsSet BindProcedure(const std::string& proc) { return qltest::BindToolProcedure(Sightline(), proc, 1001); }

tObject MakeMesh(const char* name, std::initializer_list<tPOINT> points) {
    return qltest::MakeMeshObject(name, points);
}

SightlineTest::SightlineTest() {
    scene.SetBusy(0);
    host.Attach(scene);
    Axis = {0, 0, 0};
    prompts.allowUnusedAnswers();
}

SightlineTest::~SightlineTest() {
    scene.Tools().ActivateProc(nullptr);
    Axis = {0, 0, 0};
}

void SightlineTest::Activate(const std::string& proc) {
    procs = BindProcedure(proc);
    scene.Tools().ActivateProc(&procs);
}

void SightlineTest::SetLevel(int level) {
    CurrentState.SetLevel(level);
    CurrentState.toolLevel = level;
}

int SightlineTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* SightlineTest::Direct(qlmViewDescriptor* view, POINT* mouse, int* keys) {
    return qltest::PointParamsAtScene(scene, view, mouse, keys);
}

void SightlineTest::TwoObjects(qltest::ViewDriver& view) {
    // Six points make two triangles, the second to the right of the first.
    Add(MakeMesh("a", {view.PointAt(180, 130), view.PointAt(220, 130), view.PointAt(200, 170), view.PointAt(240, 130),
                       view.PointAt(260, 130), view.PointAt(250, 170)}));
    Add(MakeMesh("b", {view.PointAt(300, 50), view.PointAt(340, 50), view.PointAt(320, 90)}));
}

}  // namespace sltest
