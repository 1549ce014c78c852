// The render passes: order by pass index, the mapper object's place, the
// lists and hooks around them and the device state between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/render_states.h"
#include "core/scene/scene.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/d3d.h"
#include "fennick/d3ddevice.h"
#include "fennick/device.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"
#include "trace.h"

using qlm::CRenderStates;

namespace {

using Strings = std::vector<std::string>;

// The render procedures receive only the object and the view, so Note reaches the engine through
// this pointer. RenderTest sets it and takes it back to null.
CDirect3D* gEngine = nullptr;

// Adds the colour state at the time of the call to the entry: " flat" if the top bit of the view's
// colour1 is set, " colour0" if the engine's colour1 is zero. A temporary change thus stays
// visible after it is undone.
void Note(const char* what, tObject* o, qlmViewDescriptor* v) {
    std::string s = std::string(what) + " " + o->name;
    if (v && (v->engineState.colour1 & 0x80000000)) s += " flat";
    if (gEngine && gEngine->renderState.colour1 == 0) s += " colour0";
    trace::Log().push_back(s);
}
DWORD Solid(tObject* o, qlmViewDescriptor* v) { return Note("solid", o, v), 0; }
DWORD SolidPost(tObject* o, qlmViewDescriptor* v) { return Note("solid post", o, v), 0; }
DWORD Wire(tObject* o, qlmViewDescriptor* v) { return Note("wire", o, v), 0; }
DWORD WirePost(tObject* o, qlmViewDescriptor* v) { return Note("wire post", o, v), 0; }

// Device states written into the trace.
class TracedStates : public CRenderStates {
public:
    void SetAmbient(CDirect3D& e, DWORD c) override {
        // The base class keeps the value, which Ambient() reads and the passes can restore later;
        // the override only adds the trace entry.
        CRenderStates::SetAmbient(e, c);
        Log("ambient %#x", c);
    }
    void SetCulling(CDirect3D& e, tCullMode m) override {
        CRenderStates::SetCulling(e, m);
        Log("cull %d", static_cast<unsigned>(m));
    }
    void SetDepthTest(CDirect3D& e, int on) override {
        CRenderStates::SetDepthTest(e, on);
        Log("depth %d", static_cast<unsigned>(on));
    }
    void SetDepthFunc(CDirect3D& e, DWORD f) override {
        CRenderStates::SetDepthFunc(e, f);
        Log("depth func %d", f);
    }
    // Unlike the setters above, this and UpdateLights only log and do not call the base class.
    void DisableTextureStages(CDirect3D&, int n) override { Log("stages %d", static_cast<unsigned>(n)); }
    void UpdateLights(CDirect3D&) override { trace::Log().push_back("lights"); }
    DWORD Ambient() const { return ambient_; }
    int Depth() const { return depthTest_; }
    tPOINT LightDir() const { return lightDir_; }
    tMATRIX View() const { return view_; }

private:
    static void Log(const char* format, unsigned v) {
        char text[48];
        std::snprintf(text, sizeof text, format, v);
        trace::Log().push_back(text);
    }
};

class RenderTest : public SceneTest {
protected:
    RenderTest() {
        engine.device = &device;
        // Not zero, so " colour0" in the trace can only come from a change made during rendering.
        engine.renderState.colour1 = 0x80101010;
        gEngine = &engine;
        scene.SetEngine(&engine);
        scene.SetRenderStates(&states);
        // A has the higher pre-pass and the lower post-pass, B the reverse. The expected order is
        // B, A and then A, B, which the order of adding alone could not produce.
        Add("A", 2, 0);
        Add("B", 0, 1);
        // With pass 0 for both it would be drawn among the first if the passes did not leave it
        // out by name.
        Add(UV_MAPPER_NAME, 0, 0);
        AddResident(HM_SCENE_RENDER, "8", TRACED("8 pre"), TRACED("8 post"));
        AddResident(HM_SCENE_RENDERED, "9", TRACED("9 pre"), nullptr);
        AddResident(HM_WIRE_RENDER, "10", TRACED("10 pre"), nullptr);
    }
    ~RenderTest() override {
        // The device is declared after the engine and so destroyed before it; the engine must not
        // be left with a pointer to it.
        engine.device = nullptr;
        gEngine = nullptr;
    }
    void Add(const char* name, int pre, int post) {
        tObject o = MakeSquare(name);
        o.visual.render = Solid;
        o.visual.renderPost = SolidPost;
        o.visual.renderWire = Wire;
        o.visual.renderWirePost = WirePost;
        o.visual.prePass = pre;
        o.visual.postPass = post;
        scene.Objects()->AddObject(&o);
    }
    CDirect3D engine;
    tRenderDevice device;
    TracedStates states;
};

TEST_F(RenderTest, Render3DDrawsFivePrePassesThenFivePostPassesWithoutTheMapperObject) {
    qlmViewDescriptor view = qltest::View3D();
    view.engineState.deviceFlags = 0x39 | 0x400;
    engine.deviceFlags = 0x600 | 0x8;
    // An unusual value, set before the trace is cleared, so its return at the end of the trace can
    // only be the renderer restoring it.
    states.SetAmbient(engine, 0x123456);
    trace::Clear();
    scene.Render3D(&engine, &view);
    // The post-passes' full ambient is undone: the next frame's solid passes are lit.
    EXPECT_EQ(trace::Log(),
              (Strings{"8 pre", "hooks 0x1000", "solid B", "solid A", "ambient 0xffffff", "cull 3", "stages 3",
                       "solid post A", "solid post B", "ambient 0x123456", "8 post", "hooks 0x2000", "9 pre"}));
    // The engine's 0x608 and the view's 0x439 end as 0x639: the view's 0x39 comes in and the
    // engine's own 0x600 is kept.
    EXPECT_EQ(engine.deviceFlags, (0x600u | 0x39u)) << "the view's flags under the view mask";
    EXPECT_FALSE(scene.IsBusy());
}

TEST_F(RenderTest, Render3DUpdatesTheSceneWhenTheViewAsksAndKeepsTheModifiedFlag) {
    qlmViewDescriptor view = qltest::View3D();
    view.engineState.deviceFlags = 0x200 | 0x400;
    frame.modified = false;
    AddResident(HM_SCENE_CHANGED, "12", nullptr, TRACED("12 post"));
    trace::Returns()["12 post"] = 0;
    scene.Render3D(&engine, &view);
    bool updated = false;
    // Searches the whole trace, because only the fact of the update matters here and not its place
    // among the passes.
    for (const std::string& s : trace::Log()) updated = updated || s == "12 post";
    EXPECT_TRUE(updated);
    EXPECT_FALSE(frame.modified);
}

TEST_F(RenderTest, Render3DIsStoppedOrRefused) {
    qlmViewDescriptor view = qltest::View3D();
    trace::Returns()["8 pre"] = PR_STOP;
    scene.Render3D(&engine, &view);
    // The hooks are still asked after the stop from Pre; the drawing, the Post list and the
    // rendered list are what is skipped.
    EXPECT_EQ(trace::Log(), (Strings{"8 pre", "hooks 0x1000"}));
    EXPECT_FALSE(scene.IsBusy());

    // This also has to drop the scripted stop of "8 pre", or the next frame would end at "hooks
    // 0x1000" again and never reach the rendered hooks.
    trace::Clear();
    hooks.results[HM_SCENE_RENDERED] = PR_STOP;
    scene.Render3D(&engine, &view);
    EXPECT_EQ(trace::Log().back(), "hooks 0x2000") << "a stop from the rendered hooks keeps list 9's Pre";

    trace::Clear();
    // Two refusals share one empty trace: first a busy scene with a device, then a free scene
    // without one.
    scene.SetBusy(1);
    scene.Render3D(&engine, &view);
    scene.SetBusy(0);
    engine.device = nullptr;
    scene.Render3D(&engine, &view);
    EXPECT_TRUE(trace::Log().empty());
}

TEST_F(RenderTest, FlatViewsDrawOnlyThePostPassesInFlatColours) {
    qlmViewDescriptor view = qltest::FrontView();
    view.flags = VF_DEFAULT & ~VF_SHADED;
    // The top bit is clear here, yet the entries below say "flat": the bit is set in the view's
    // own colour while drawing and must be gone afterwards.
    const DWORD colour = view.engineState.colour1 = 0x101010;
    states.SetAmbient(engine, 0x123456);
    trace::Clear();
    EXPECT_EQ(scene.RenderWire(&view), 0u);
    EXPECT_EQ(trace::Log(), (Strings{"10 pre", "hooks 0x4000", "ambient 0xffffff", "depth 0", "cull 1",
                                     "wire post A flat", "wire post B flat", "ambient 0x123456", "depth 1"}));
    EXPECT_EQ(view.engineState.colour1, colour);

    // The view transform: the offsets and half the height over the scale.
    const tMATRIX m = states.View();
    EXPECT_FLOAT_EQ(m.m[3][0], 1.5f);
    EXPECT_FLOAT_EQ(m.m[3][1], -1.5f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
    // Half of the 300 pixels of height over the scale of 100 gives 1.5.
    EXPECT_FLOAT_EQ(m.m[3][3], 150.0f / 100.0f);
}

// Half the height of a view of odd height is a half pixel more than its
// whole-pixel half: the wires lie where the shaded drawing does.
TEST_F(RenderTest, AViewOfOddHeightTakesHalfItsHeightExactly) {
    qlmViewDescriptor view = qltest::FrontView(400, 301);
    view.flags = VF_DEFAULT & ~VF_SHADED;
    scene.RenderWire(&view);
    // 301 / 2 as whole numbers would give 150 and a value of 1.5; the exact half gives 1.505.
    EXPECT_FLOAT_EQ(states.View().m[3][3], 150.5f / 100.0f);
}

TEST_F(RenderTest, TheUVMapperViewDrawsOnlyTheMapperObject) {
    qlmViewDescriptor view = qltest::UVView();
    scene.RenderWire(&view);
    Strings drawn;
    for (const std::string& s : trace::Log())
        if (s.rfind("wire", 0) == 0) drawn.push_back(s);
    // Only the wire post procedure of the mapper object runs. A and B, which every other view
    // draws, must be missing.
    EXPECT_EQ(drawn, (Strings{"wire post UVMapperDATA flat"}));
}

TEST_F(RenderTest, ShadedViewsLightByViewTypeAndDrawBothPasses) {
    qlmViewDescriptor view = qltest::TopView();
    view.flags = VF_SHADED | VF_ZBUFFER | VF_SEE_THROUGH;
    engine.renderState.colour1 = 0x80FFFFFF;
    scene.RenderWire(&view);
    // "colour0" stands on the wire entries and not on the wire post entries, so the engine's
    // colour is zero for the first passes only and is back before the post passes.
    EXPECT_EQ(trace::Log(), (Strings{"10 pre", "hooks 0x4000", "depth 1", "lights", "ambient 0x404040", "cull 3",
                                     "depth func 2", "wire B colour0", "wire A colour0", "cull 1", "ambient 0xffffff",
                                     "depth func 4", "wire post A", "wire post B", "ambient 0xffffff"}));
    EXPECT_EQ(states.LightDir(), (tPOINT{0, 1, 0}));
    EXPECT_EQ(engine.renderState.colour1, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(states.View().m[3][2], 0.0f) << "the depth shift is removed for the post passes";
}

TEST_F(RenderTest, AStopFromTheWireListSkipsTheDrawingAndIsReturned) {
    qlmViewDescriptor view = qltest::FrontView();
    trace::Returns()["10 pre"] = PR_STOP | PR_OVERLAY;
    // The procedure's whole result is returned, with the PR_OVERLAY bit beside the stop, and the
    // busy flag is released on this early way out too.
    EXPECT_EQ(scene.RenderWire(&view), PR_STOP | PR_OVERLAY);
    EXPECT_EQ(trace::Log(), (Strings{"10 pre", "hooks 0x4000"}));
    EXPECT_FALSE(scene.IsBusy());

    engine.device = nullptr;
    trace::Clear();
    EXPECT_EQ(scene.RenderWire(&view), 0u);
    EXPECT_TRUE(trace::Log().empty());
}

TEST_F(RenderTest, TheUserViewShiftsItsDepthAndBack) {
    qlmViewDescriptor view = qltest::UserView();
    view.flags = VF_SHADED;
    tMATRIX m = states.View();
    // The depth already in the transform must survive. It starts at 5 here because a shift that
    // was not taken back would leave another value.
    m.m[3][2] = 5.0f;
    states.SetViewTransform(engine, m);
    scene.RenderWire(&view);
    EXPECT_FLOAT_EQ(states.View().m[3][2], 5.0f);
    for (const std::string& s : trace::Log()) EXPECT_NE(s, "lights") << "the User view keeps its light";
}

// A device that keeps its states.
class KeepingDevice : public tRenderDevice {
public:
    std::map<DWORD, DWORD> states;
    std::map<std::pair<DWORD, DWORD>, DWORD> stages;
    tMATRIX view = {};
    RECT viewport = {0, 0, 0, 0};
    void SetRenderState(DWORD s, DWORD v) override { states[s] = v; }
    // A state that was never set reads as 0, and the lookup does not add an entry for it.
    DWORD GetRenderState(DWORD s) const override { return states.count(s) ? states.at(s) : 0; }
    void SetTextureStageState(DWORD st, DWORD t, DWORD v) override { stages[{st, t}] = v; }
    void SetTransform(DWORD which, const D3DMATRIX& m) override {
        // Only the view transform is kept; GetTransform returns it whichever transform is asked
        // for.
        if (which == D3DTRANSFORMSTATE_VIEW) view = m;
    }
    D3DMATRIX GetTransform(DWORD) const override { return view; }
    void SetViewport(const RECT& r) override { viewport = r; }
};

TEST(DeviceStatesTest, TheDefaultStatesGoToTheEnginesDevice) {
    qltest::SceneStateGuard guard;
    CScene scene;
    // A new scene is busy until told otherwise, and a busy scene refuses to render.
    scene.SetBusy(0);
    CDirect3D engine;
    KeepingDevice device;
    engine.device = &device;
    scene.SetEngine(&engine);
    tObject o = MakeSquare("box");
    scene.Objects()->AddObject(&o);

    qlmViewDescriptor v3d = qltest::View3D();
    v3d.rect = {10, 20, 110, 220};
    // Written straight into the device, so the renderer can restore it only if it reads the old
    // value from there.
    device.states[D3DRENDERSTATE_AMBIENT] = 0x404040;
    scene.Render3D(&engine, &v3d);
    EXPECT_EQ(device.viewport.left, 10);
    EXPECT_EQ(device.viewport.bottom, 220);
    EXPECT_EQ(device.states[D3DRENDERSTATE_AMBIENT], 0x404040u) << "restored after the post-passes";
    EXPECT_EQ(device.states[D3DRENDERSTATE_CULLMODE], D3DCULL_CCW);
    // Three stages, each with its colour and its alpha operation switched off for the post-passes.
    for (DWORD stage = 0; stage < 3; ++stage) {
        EXPECT_EQ((device.stages[{stage, D3DTSS_COLOROP}]), D3DTOP_DISABLE);
        EXPECT_EQ((device.stages[{stage, D3DTSS_ALPHAOP}]), D3DTOP_DISABLE);
    }

    device.states[D3DRENDERSTATE_AMBIENT] = 0x202020;
    device.states[D3DRENDERSTATE_ZENABLE] = 1;
    qlmViewDescriptor front = qltest::FrontView();
    front.flags &= ~VF_SHADED;
    scene.RenderWire(&front);
    EXPECT_EQ(device.states[D3DRENDERSTATE_AMBIENT], 0x202020u) << "restored";
    EXPECT_EQ(device.states[D3DRENDERSTATE_ZENABLE], 1u) << "restored";
    EXPECT_EQ(device.states[D3DRENDERSTATE_CULLMODE], D3DCULL_NONE) << "see-through";
    EXPECT_FLOAT_EQ(device.view.m[3][0], 1.5f);
    // The device goes out of scope before the engine, so the pointer to it is taken away first.
    engine.device = nullptr;
}

}  // namespace
