// A primitive made from the Geometry toolbar in a view that was not the
// active one: the program started on a scene it writes, driven with real X
// input, and the saved scene read back.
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

// A unit cube around the origin, each side a quad of its own.
tObject MakeBox() {
    const int kSides = 6;
    tObject o("Box", kSides * 4, kSides * 2);
    o.SetFlag(AF_PRESET_EDITABLE);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int side = 0; side < kSides; ++side) {
        const int axis = side / 2, u = (axis + 1) % 3, v = (axis + 2) % 3, b = side * 4;
        const float sign = (side & 1) ? -0.5f : 0.5f;
        for (int k = 0; k < 4; ++k) {
            const int kk = sign > 0 ? k : 3 - k;  // outward winding on both sides
            float p[3];
            p[axis] = sign;
            p[u] = corners[kk][0];
            p[v] = corners[kk][1];
            o.vertices.items[b + k].MakeVertex({p[0], p[1], p[2]}, {0, 0, 0});
        }
        // Clockwise seen from outside.
        o.faces.items[side * 2].MakeFace(b, b + 2, b + 1);
        o.faces.items[side * 2 + 1].MakeFace(b, b + 3, b + 2);
    }
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    return o;
}

void WriteScene(const std::string& path) {
    tObject box = MakeBox();
    e2e::WriteSceneObjects(path, {&box});
}

// Pane 0 is the Front view, pane 2 the Top view; both show the scene at 100
// pixels a unit with scene x = -1.5 at their left edge.
constexpr int kFront = 0, kTop = 2;

const e2e::DumpControl* Exposed(const FrameDump& d, const std::string& owner, const std::string& text) {
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == owner && c.text == text && c.exposed) return &c;
    return nullptr;
}

class Primitive : public ::testing::Test {
protected:
    void Hover(Point p) {
        session.MoveMouse(p.x + 3, p.y + 3);
        session.MoveMouse(p.x, p.y);
    }
    bool ClickToolbox(const std::vector<std::string>& rows) { return e2e::ClickToolbox(session, rows); }
    // Presses a Geometry toolbar button, through the bar's extension button
    // when the bar is too short to show it.
    bool ClickGeometry(const std::string& text) {
        FrameDump d = session.FreshDump();
        if (!Exposed(d, "Geometry", text)) {
            const e2e::DumpControl* more = Exposed(d, "Geometry", "");
            if (!more || more->className != "QToolBarExtension") {
                ADD_FAILURE() << "no \"" << text << "\" on the Geometry toolbar\n" << session.Report();
                return false;
            }
            session.Click(more->rect.Centre().x, more->rect.Centre().y);
            d = session.WaitForDump([&](const FrameDump& f) { return Exposed(f, "Geometry", text) != nullptr; });
        }
        const e2e::DumpControl* button = Exposed(d, "Geometry", text);
        if (!button) {
            ADD_FAILURE() << "no \"" << text << "\" on the Geometry toolbar\n" << session.Report();
            return false;
        }
        session.Click(button->rect.Centre().x, button->rect.Centre().y);
        return true;
    }

    e2e::Session session{e2e::SessionOptions{{1600, 1000}}};
};

// The box selected in the Front view, then Cube and three left clicks in the
// Top view: the first only makes Top the active view, the next two give the
// cube's centre and a corner.  Saved: the box and one new cube there, the
// box still selected.
TEST_F(Primitive, CubeInAnotherViewKeepsTheSelection) {
    const std::string scenePath = session.Folder() + "/scene.qlm";
    WriteScene(scenePath);
    ASSERT_TRUE(session.Start({scenePath})) << session.Report();
    const FrameDump d = session.WaitForSettled();
    const Rect front = ViewRect(d, kFront), top = ViewRect(d, kTop);
    ASSERT_FALSE(front.Empty() || top.Empty()) << session.Report();

    ASSERT_TRUE(ClickToolbox({"Select...", "Single"}));
    const Point empty = {front.x + 30, front.y + 30};  // Front made the active view
    Hover(empty);
    session.Click(empty.x, empty.y);
    const Point onBox = {front.x + 160, front.y + 140};  // scene (0.1, 0.1) in Front
    Hover(onBox);
    session.Click(onBox.x, onBox.y, 3);
    session.WaitForSettled();

    ASSERT_TRUE(ClickGeometry("Cube"));
    const Point activate = {top.x + 50, top.y + 50};  // scene x = -1.0, away from the box
    const Point centre = {top.x + 250, top.y + 150};  // scene x = 1.0
    const Point corner = {centre.x + 60, centre.y};   // 0.6 from the centre
    for (const Point p : {activate, centre, corner}) {
        Hover(p);
        session.Click(p.x, p.y);
    }
    session.WaitForSettled();

    session.Focus(session.MainWindow());
    session.Key("ctrl+s");
    EXPECT_TRUE(session.WaitForWindow("^scene.qlm - Quillon$", std::chrono::seconds(30))) << session.Report();
    ASSERT_TRUE(session.Quit()) << session.Report();

    const std::unique_ptr<SceneData> saved = ReadScene(scenePath);
    ASSERT_EQ(saved->objects.count, 2) << "one cube made";
    const tObject& box = saved->objects.objects[0];
    EXPECT_STREQ(box.name, "Box");
    EXPECT_TRUE(box.Selected()) << "the box's selection was cleared";
    const tObject& cube = saved->objects.objects[1];
    ASSERT_GT(cube.vertices.count, 0);
    tPOINT lo = cube.vertices.items[0].position, hi = lo;
    for (int i = 1; i < cube.vertices.count; ++i) {
        const tPOINT p = cube.vertices.items[i].position;
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    // The half side is the centre-corner distance times 0.70422536.
    const float half = 0.6f * 0.70422536f;
    EXPECT_NEAR((lo.x + hi.x) / 2, 1.0f, 0.011f) << PointText(lo) << " " << PointText(hi);
    EXPECT_NEAR((hi.x - lo.x) / 2, half, 0.011f) << PointText(lo) << " " << PointText(hi);
    EXPECT_NEAR((hi.z - lo.z) / 2, half, 0.011f) << PointText(lo) << " " << PointText(hi);
}

// File > New on the program started with a scene, then Cube and two left
// clicks in the Front view, which the new scene starts with as its active
// view: the clicks give the cube's centre and a corner, as they do in a
// program just started.  Saved through File > Save As: the new cube alone.
TEST_F(Primitive, AfterNewCubeTakesTwoClicksInTheFrontView) {
    const std::string scenePath = session.Folder() + "/scene.qlm";
    const std::string newPath = session.Folder() + "/new.qlm";
    WriteScene(scenePath);
    ASSERT_TRUE(session.Start({scenePath})) << session.Report();
    session.WaitForSettled();
    ASSERT_TRUE(session.PickMenu("File", {"New"})) << session.Report();
    session.WaitForDump([](const FrameDump& f) { return f.window.title.find("Untitled") == 0; });
    const FrameDump d = session.WaitForSettled();
    const Rect front = ViewRect(d, kFront);
    ASSERT_FALSE(front.Empty()) << session.Report();

    ASSERT_TRUE(ClickGeometry("Cube"));
    const Point centre = {front.x + 150, front.y + 150};  // the scene's origin
    const Point corner = {centre.x + 50, centre.y};       // 0.5 from the centre
    for (const Point p : {centre, corner}) {
        Hover(p);
        session.Click(p.x, p.y);
    }
    session.WaitForSettled();

    ASSERT_TRUE(session.PickMenu("File", {"Save As..."})) << session.Report();
    const unsigned long dialog = session.WaitForWindow("^Save As$");
    ASSERT_TRUE(dialog) << session.Report();
    session.Focus(dialog);
    session.Key("ctrl+a");
    session.Type(newPath);
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindow("^new.qlm - Quillon$", std::chrono::seconds(30))) << session.Report();
    ASSERT_TRUE(session.Quit()) << session.Report();

    const std::unique_ptr<SceneData> saved = ReadScene(newPath);
    ASSERT_EQ(saved->objects.count, 1) << "no cube made by the two clicks";
    const tObject& cube = saved->objects.objects[0];
    ASSERT_GT(cube.vertices.count, 0);
    float lo = cube.vertices.items[0].position.x, hi = lo;
    for (int i = 1; i < cube.vertices.count; ++i) {
        lo = std::fmin(lo, cube.vertices.items[i].position.x);
        hi = std::fmax(hi, cube.vertices.items[i].position.x);
    }
    EXPECT_NEAR((lo + hi) / 2, 0.0f, 0.011f);
    EXPECT_NEAR((hi - lo) / 2, 0.5f * 0.70422536f, 0.011f);
}

}  // namespace
