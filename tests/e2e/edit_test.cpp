// Editing through the real window: a vertex moved by a mouse drag and a
// tool's help box on a right click.  Each test starts
// the program on a scene it writes, drives it with real X input and checks
// what the program saved or shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/scenefile/scene_file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "e2e/support/clicks.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "platform/scripted.h"

namespace {

using e2e::FrameDump;
using e2e::Near;
using e2e::Point;
using e2e::PointText;
using e2e::ReadScene;
using e2e::Rect;
using e2e::SceneData;
using e2e::ViewRect;

// ---- scenes written and read with the program's own scene file code ----

// An editable object of quads: four corners each, two triangles per quad.
// A quad whose corners are listed counter-clockwise seen from some side
// faces that side (the triangles run clockwise seen from there).
tObject MakeQuads(const char* name, const std::vector<std::vector<tPOINT>>& quads) {
    tObject o(name, static_cast<int>(quads.size() * 4), static_cast<int>(quads.size() * 2));
    o.SetFlag(AF_PRESET_EDITABLE);
    for (size_t q = 0; q < quads.size(); ++q) {
        const int b = static_cast<int>(q * 4);
        for (int k = 0; k < 4; ++k) o.vertices.items[b + k].MakeVertex(quads[q][k], {0, 0, 0});
        o.faces.items[q * 2].MakeFace(b, b + 2, b + 1);
        o.faces.items[q * 2 + 1].MakeFace(b, b + 3, b + 2);
    }
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    return o;
}

// A unit cube around `c`, each side a quad of its own.
tObject MakeCube(tPOINT c) {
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
            quad.push_back({c.x + p[0], c.y + p[1], c.z + p[2]});
        }
        sides.push_back(quad);
    }
    return MakeQuads("Cube", sides);
}

void WriteScene(const std::string& path, std::vector<tObject> objects) {
    std::vector<tObject*> list;
    for (tObject& o : objects) list.push_back(&o);
    e2e::WriteSceneObjects(path, list);
}

const tObject* Find(const SceneData& s, const std::string& name) {
    for (int i = 0; i < s.objects.count; ++i)
        if (name == s.objects.objects[i].name) return &s.objects.objects[i];
    return nullptr;
}

// ---- the window ----

// The editing views as the program lays them out: pane 0 Front, 1 Right,
// 2 Top, 3 the 3D view; each shows the scene at 100 pixels a unit with the
// scene point (-1.5, 1.5) at its top-left pixel (Front: x right, y up).
// The screen pixel of a scene point (x, y) in the Front view.
Point FrontPixel(const Rect& view, float x, float y) {
    return {view.x + static_cast<int>(std::lround((x + 1.5f) * 100)),
            view.y + static_cast<int>(std::lround((1.5f - y) * 100))};
}

class Edit : public ::testing::Test {
protected:
    void SetUp() override { scenePath = session.Folder() + "/scene.qlm"; }
    // Starts the program on the scene and waits until it has settled.
    FrameDump Start() {
        EXPECT_TRUE(session.Start({scenePath})) << session.Report();
        return session.WaitForSettled();
    }
    bool ClickControl(const std::string& text) { return e2e::ClickControl(session, text); }
    bool ClickToolbox(const std::vector<std::string>& rows, int button = 1) {
        return e2e::ClickToolbox(session, rows, button);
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
        EXPECT_TRUE(Near(now, was + tPOINT{0.3f, 0.2f, 0}, 0.011f))
            << i << ": " << PointText(was) << " -> " << PointText(now);
        EXPECT_TRUE(Near(was, {-0.5f, 0.5f, was.z})) << i << ": " << PointText(was);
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

}  // namespace
