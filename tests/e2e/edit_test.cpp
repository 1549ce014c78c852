// Editing through the real window: a vertex moved by a mouse drag, a tool's
// help box on a right click, and the 3D view's light on a white cube.  Each test starts
// the program on a scene it writes, drives it with real X input and checks
// what the program saved or shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/scenefile/scene_file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "dravel/view.h"
#include "sdk/levels.h"
#include "e2e/support/session.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "platform/scripted.h"

namespace {

using e2e::FrameDump;
using e2e::Point;
using e2e::Rect;

// ---- scenes written and read with the program's own scene file code ----

struct SceneData {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;
    SceneData() {
        // The document's default material.
        engine.CreateMaterial(1, 1, 1, 1, 0.5f, 50, "", "", "", "", "<default material>", 0x40, D3DTOP_MODULATE,
                              D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0,
                              0x80, D3DCMP_ALWAYS, 0, 0, 1);
    }
    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
};

tSceneFileContext Context() {
    tSceneFileContext c;
    c.params.size = sizeof(tProcParams);
    return c;
}

// An editable object of quads: four corners each, two triangles per quad,
// counter-clockwise seen along -z (toward the Front view's viewer at +z).
tObject MakeQuads(const char* name, const std::vector<std::vector<tPOINT>>& quads) {
    tObject o(name, static_cast<int>(quads.size() * 4), static_cast<int>(quads.size() * 2));
    o.SetFlag(AF_PRESET_EDITABLE);
    for (size_t q = 0; q < quads.size(); ++q) {
        const int b = static_cast<int>(q * 4);
        for (int k = 0; k < 4; ++k) o.vertices.items[b + k].MakeVertex(quads[q][k], {0, 0, 0});
        o.faces.items[q * 2].MakeFace(b, b + 1, b + 2);
        o.faces.items[q * 2 + 1].MakeFace(b, b + 2, b + 3);
    }
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(3);
    return o;
}

// A unit cube around `c`, each side a quad of its own, turned by `yaw` about
// the y axis and then `pitch` about the x axis (radians).
tObject MakeCube(tPOINT c, float yaw = 0, float pitch = 0) {
    std::vector<std::vector<tPOINT>> sides;
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int side = 0; side < 6; ++side) {
        const int axis = side / 2;
        const float sign = (side & 1) ? -0.5f : 0.5f;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<tPOINT> quad;
        for (int k = 0; k < 4; ++k) {
            const int kk = sign > 0 ? k : 3 - k;  // outward winding on both sides
            float p[3];
            p[axis] = sign;
            p[u] = corners[kk][0];
            p[v] = corners[kk][1];
            // Turn, then place.
            const float x1 = p[0] * std::cos(yaw) + p[2] * std::sin(yaw), z1 = -p[0] * std::sin(yaw) + p[2] * std::cos(yaw);
            const float y2 = p[1] * std::cos(pitch) - z1 * std::sin(pitch), z2 = p[1] * std::sin(pitch) + z1 * std::cos(pitch);
            quad.push_back({c.x + x1, c.y + y2, c.z + z2});
        }
        sides.push_back(quad);
    }
    return MakeQuads("Cube", sides);
}

// The views a scene file gives the window: Front, then `second` (the Right
// view unless said otherwise), Top and 3D, as a view of each type is after a
// reset.
class Layout : public tViewLayout {
public:
    explicit Layout(int second) : second_(second) {}
    bool GetLayout(qlmViewDescriptor (&views)[4]) override {
        const int modes[4] = {VM_FRONT, second_, VM_TOP, VM_3D};
        const char* captions[4] = {"Front", second_ == VM_3D ? "3D" : "Right", "Top", "3D"};
        for (int i = 0; i < 4; ++i) {
            qlmViewDescriptor& v = views[i];
            v = {};
            InitViewDescriptor(&v, modes[i], captions[i]);
            v.scale = 100.0f;
            v.offset[0] = v.offset[1] = -1.5f;
            v.flags = VF_DEFAULT;
            v.backImageUnit = 128;
            v.engineState.backTexture = -1;
            v.engineState.deviceFlags = ENG_VIEW_DEFAULT;
            v.engineState.colour1 = 0x80FFFFFF;
            v.engineState.colour2 = 0x80101010;
            v.engineState.background = 0xC0808080;
            v.engineState.cameraFrom = {0, 0, 3.0f};
            v.engineState.cameraAt = {0, 0, 0};
            v.engineState.cameraUp = {0, 1.0f, 0};
            v.engineState.fieldOfView = 45.0f;
            v.engineState.backImageScale = 1.0f;
        }
        return true;
    }
    void SetLayout(const qlmViewDescriptor (&)[4]) override {}

private:
    int second_;
};

void WriteScene(const std::string& path, std::vector<tObject> objects, int secondView = VM_RIGHT) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    SceneData s;
    for (tObject& o : objects) s.objects.AddObject(&o);
    tSceneFileContext context = Context();
    Layout layout(secondView);
    context.options = OPT_SAVE_VIEWS;
    context.views = &layout;
    const tSceneFileResult r = WriteSceneFile(path, s.Targets(), context);
    ASSERT_TRUE(r.ok) << r.error;
}

std::unique_ptr<SceneData> ReadScene(const std::string& path) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    auto s = std::make_unique<SceneData>();
    const tSceneFileResult r = ReadSceneFile(path, s->Targets(), Context());
    EXPECT_TRUE(r.ok) << r.error;
    return s;
}

const tObject* Find(const SceneData& s, const std::string& name) {
    for (int i = 0; i < s.objects.count; ++i)
        if (name == s.objects.objects[i].name) return &s.objects.objects[i];
    return nullptr;
}

bool Near(const tPOINT& a, const tPOINT& b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

std::string Str(const tPOINT& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// ---- the window ----

// The editing views as the program lays them out: pane 0 Front, 1 Right,
// 2 Top, 3 the 3D view; each shows the scene at 100 pixels a unit with the
// scene point (-1.5, 1.5) at its top-left pixel (Front: x right, y up).
Rect ViewRect(const FrameDump& d, int pane) {
    for (const e2e::DumpView& v : d.views)
        if (v.pane == pane) return v.rect;
    return {};
}

// The screen pixel of a scene point in the Front view (x, y) or the Right
// view (z, y: the Right view looks along -x, its z runs to the left).
Point FrontPixel(const Rect& view, float x, float y) {
    return {view.x + static_cast<int>(std::lround((x + 1.5f) * 100)), view.y + static_cast<int>(std::lround((1.5f - y) * 100))};
}

class Edit : public ::testing::Test {
protected:
    void SetUp() override {
        scenePath = session.Folder() + "/scene.qlm";
    }
    // Starts the program on the scene and waits until it has settled.
    // A window taller than the screen is first brought onto it (there is no
    // window manager to do that), so that all four views can be reached.
    FrameDump Start() {
        EXPECT_TRUE(session.Start({scenePath})) << session.Report();
        FrameDump d = session.WaitForSettled();
        const Rect screen{0, 0, session.Screen().width, session.Screen().height};
        if (d.valid && !screen.Contains(d.window.rect)) {
            const std::string id = std::to_string(session.MainWindow());
            session.RunTool({"xdotool", "windowmove", id, "0", "0"});
            session.RunTool({"xdotool", "windowsize", id, std::to_string(screen.w), std::to_string(screen.h)});
            d = session.WaitForSettled();
        }
        return d;
    }
    // Clicks a control (a toolbar button, a check box) by its text.
    // Clicks a control (a toolbar button) by its text.
    bool ClickControl(const std::string& text) {
        const FrameDump d = session.ReadDump();
        for (const e2e::DumpControl& c : d.controls)
            if (c.text == text && c.exposed) {
                session.Click(c.rect.Centre().x, c.rect.Centre().y);
                return true;
            }
        ADD_FAILURE() << "no control \"" << text << "\" to click\n" << session.Report();
        return false;
    }
    // Clicks the toolbox rows in turn (folders open as they are clicked).
    bool ClickToolbox(const std::vector<std::string>& rows, int button = 1) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const FrameDump d =
                session.WaitForDump([&](const FrameDump& f) { return f.ToolboxItem(rows[i]) != nullptr; });
            const e2e::DumpItem* row = d.ToolboxItem(rows[i]);
            if (!row) {
                ADD_FAILURE() << "no toolbox row \"" << rows[i] << "\"\n" << session.Report();
                return false;
            }
            // The pointer moves onto the row first: the toolbox acts on the row it hovers.
            session.MoveMouse(row->rect.Centre().x - 2, row->rect.Centre().y);
            session.Click(row->rect.Centre().x, row->rect.Centre().y, i + 1 == rows.size() ? button : 1);
        }
        return true;
    }
    // A click in an editing view, the pointer brought there first.
    void ClickAt(Point p, int button = 1) {
        session.MoveMouse(p.x + 3, p.y + 3);
        session.MoveMouse(p.x, p.y);
        session.Click(p.x, p.y, button);
    }
    // Saves the scene in place and waits until the title says so.
    void SaveAndQuit() {
        session.Focus(session.MainWindow());
        session.Key("ctrl+s");
        EXPECT_TRUE(session.WaitForWindow("^scene.qlm - Quillon$", std::chrono::seconds(30))) << session.Report();
        EXPECT_TRUE(session.Quit()) << session.Report();
    }

    e2e::Session session{e2e::SessionOptions{{1600, 1000}}};
    std::string scenePath;
};

// Vertices, a cube, one corner of it dragged in the Front view with Move:
// that vertex alone moves, by the drag.
TEST_F(Edit, VertexLevelMoveOfOneVertexByAMouseDrag) {
    WriteScene(scenePath, {MakeCube({0, 0, 0})});
    const FrameDump d = Start();
    const Rect front = ViewRect(d, 0);
    ASSERT_FALSE(front.Empty()) << session.Report();
    ASSERT_TRUE(ClickControl("Vertices"));
    ClickAt(FrontPixel(front, 0.1f, -0.2f));  // on the cube: its vertices become editable
    ASSERT_TRUE(ClickToolbox({"Modify...", "Move"}));
    // The corner (-0.5, 0.5) in the Front view, dragged 30 pixels right and 20 up.
    const Point corner = FrontPixel(front, -0.5f, 0.5f);
    session.MoveMouse(corner.x + 4, corner.y + 4);
    session.MoveMouse(corner.x, corner.y);
    session.Drag(corner, {corner.x + 30, corner.y - 20});
    SaveAndQuit();

    const std::unique_ptr<SceneData> saved = ReadScene(scenePath);
    const tObject* cube = Find(*saved, "Cube");
    ASSERT_TRUE(cube);
    const tObject before = MakeCube({0, 0, 0});
    ASSERT_EQ(cube->vertices.count, before.vertices.count);
    int moved = 0;
    for (int i = 0; i < cube->vertices.count; ++i) {
        const tPOINT was = before.vertices.items[i].position, now = cube->vertices.items[i].position;
        if (Near(was, now)) continue;
        ++moved;
        EXPECT_TRUE(Near(now, was + tPOINT{0.3f, 0.2f, 0}, 0.011f)) << i << ": " << Str(was) << " -> " << Str(now);
        EXPECT_TRUE(Near(was, {-0.5f, 0.5f, was.z})) << i << ": " << Str(was);
    }
    EXPECT_EQ(moved, 1);
}

// Bend's hint says "Right-click for detailed help!": a right click on its
// toolbox row shows a box (here: that its help file is not there).
TEST_F(Edit, RightClickOnAToolShowsItsHelp) {
    WriteScene(scenePath, {MakeCube({0, 0, 0})});
    Start();
    ASSERT_TRUE(ClickToolbox({"Modify...", "Extended...", "Bend"}, 3));
    const unsigned long box = session.WaitForWindow("^Quillon Help$", std::chrono::seconds(20));
    ASSERT_TRUE(box) << "no help box\n" << session.Report();
    const FrameDump d = session.WaitForDump([](const FrameDump& f) { return f.Top("Quillon Help") != nullptr; });
    const e2e::DumpTop* top = d.Top("Quillon Help");
    ASSERT_TRUE(top) << session.Report();
    bool named = false;
    for (const std::string& label : top->labels) named = named || label.find("bendwork.chm") != std::string::npos;
    EXPECT_TRUE(named) << session.Report();
    session.Focus(box);
    session.Key("Return");
    EXPECT_TRUE(session.WaitForNoWindow("^Quillon Help$")) << session.Report();
    EXPECT_TRUE(session.Quit()) << session.Report();
}

// A white cube turned to show three sides in the 3D view: the sides take
// different shades of the light.
TEST_F(Edit, TheThreeDViewShadesAWhiteCubeBySide) {
    WriteScene(scenePath, {MakeCube({0, 0, 0}, 0.6f, 0.5f)}, VM_3D);
    const FrameDump d = Start();
    // The scene gives the second pane a 3D view, so that the test does not
    // depend on where the fourth pane is.
    const Rect view = ViewRect(d, 1);
    ASSERT_FALSE(view.Empty()) << session.Report();
    session.MoveMouse(view.x + view.w / 2, view.y + 5);
    session.WaitForSettled();
    e2e::Pause(2000);
    // The part of the view on the screen holds its middle, where the cube is.
    const Rect shown{view.x, view.y, std::min(view.w, session.Screen().width - view.x),
                     std::min(view.h, session.Screen().height - view.y)};
    ASSERT_TRUE(shown.Contains(Point{view.x + view.w / 2 + 60, view.y + view.h / 2 + 60})) << e2e::ToString(view);
    const std::optional<e2e::ScreenImage> screen = session.Screenshot();
    ASSERT_TRUE(screen);
    // The shades of the grey pixels inside the view, away from its caption,
    // other than the background's.
    const e2e::Rgb background = screen->At(shown.Right() - 5, shown.Bottom() - 5);
    std::map<int, int> shades;
    int grey = 0;
    for (int y = shown.y + 20; y < shown.Bottom() - 2; ++y)
        for (int x = shown.x + 2; x < shown.Right() - 2; ++x) {
            const e2e::Rgb c = screen->At(x, y);
            const bool neutral = std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6;
            if (!neutral || c.r < 60 || std::abs(c.r - background.r) < 10) continue;  // the edges, the background
            ++grey;
            ++shades[c.r / 16];
        }
    ASSERT_GT(grey, 500) << "no cube in the 3D view " << e2e::ToString(view);
    // Two shade bands far apart, each covering a good part of a side.
    int bands = 0;
    for (const auto& [band, count] : shades)
        if (count > grey / 10) ++bands;
    std::string histogram;
    for (const auto& [band, count] : shades) histogram += std::to_string(band * 16) + ":" + std::to_string(count) + " ";
    EXPECT_GE(bands, 2) << histogram;
    EXPECT_TRUE(session.Quit()) << session.Report();
}

}  // namespace
