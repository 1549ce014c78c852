// Faces chosen with a selection rectangle in the Front view, then moved:
// the program started on a scene it writes, driven with real X input, and
// the saved scene read back.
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

// Two flat quads in the z = 0 plane, each with four vertices of its own and
// two triangles facing the Front view: vertices 0-3 the left quad, 4-7 the
// right one.
const std::vector<tPOINT> kCorners = {{-1.2f, -0.5f, 0}, {-0.2f, -0.5f, 0}, {-0.2f, 0.5f, 0}, {-1.2f, 0.5f, 0},
                                      {0.0f, -0.5f, 0},  {1.0f, -0.5f, 0},  {1.0f, 0.5f, 0},  {0.0f, 0.5f, 0}};

tObject MakePanels() {
    tObject o("Panels", 8, 4);
    o.SetFlag(AF_PRESET_EDITABLE);
    for (int i = 0; i < 8; ++i) o.vertices.items[i].MakeVertex(kCorners[i], {0, 0, 0});
    for (int q = 0; q < 2; ++q) {
        const int b = q * 4;
        // Clockwise as the Front view shows them (x right, y up).
        o.faces.items[q * 2].MakeFace(b, b + 2, b + 1);
        o.faces.items[q * 2 + 1].MakeFace(b, b + 3, b + 2);
    }
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    return o;
}

void WriteScene(const std::string& path) {
    tObject panels = MakePanels();
    e2e::WriteSceneObjects(path, {&panels});
}

// The Front view (pane 0) shows the scene at 100 pixels a unit with the
// scene point (-1.5, 1.5) at its top-left pixel, x right and y up.
Point FrontPixel(const Rect& view, float x, float y) {
    return {view.x + static_cast<int>(std::lround((x + 1.5f) * 100)),
            view.y + static_cast<int>(std::lround((1.5f - y) * 100))};
}

class FaceMove : public ::testing::Test {
protected:
    bool ClickControl(const std::string& text) { return e2e::ClickControl(session, text); }
    bool ClickToolbox(const std::vector<std::string>& rows) { return e2e::ClickToolbox(session, rows); }
    // The pointer brought onto `p` as a hand would, so the view's hover sees it.
    void Hover(Point p) {
        session.MoveMouse(p.x + 3, p.y + 3);
        session.MoveMouse(p.x, p.y);
    }

    e2e::Session session{e2e::SessionOptions{{1600, 1000}}};
};

// Faces level, a rectangle dragged (right button, the Quadr tool) around the
// right quad's triangles, then Vertices, SEL and a Move drag: the four
// vertices of the chosen faces move by the drag, the other quad stays.
TEST_F(FaceMove, RectangleSelectedFacesMoveByADrag) {
    const std::string scenePath = session.Folder() + "/scene.qlm";
    WriteScene(scenePath);
    ASSERT_TRUE(session.Start({scenePath})) << session.Report();
    const FrameDump d = session.WaitForSettled();
    const Rect front = ViewRect(d, 0);
    ASSERT_FALSE(front.Empty()) << session.Report();

    ASSERT_TRUE(ClickControl("Faces"));
    const Point onRight = FrontPixel(front, 0.2f, 0.4f);
    Hover(onRight);
    session.Click(onRight.x, onRight.y);  // on the object: its faces become editable
    ASSERT_TRUE(ClickToolbox({"Select...", "Quadr"}));
    // From inside the right quad's top-left corner to beyond its bottom-right:
    // both its triangles' centres are inside, neither of the left quad's.
    Hover(onRight);
    session.Drag(onRight, FrontPixel(front, 1.3f, -0.8f), 3);  // right button
    session.WaitForSettled();

    ASSERT_TRUE(ClickControl("Vertices"));  // the chosen faces' vertices become the chosen vertices
    ASSERT_TRUE(ClickControl("SEL"));       // tools act on the chosen elements
    ASSERT_TRUE(ClickToolbox({"Modify...", "Move"}));
    const Point from = FrontPixel(front, 0.5f, 0.0f);
    Hover(from);
    session.Drag(from, {from.x + 30, from.y - 20});
    session.WaitForSettled();

    session.Focus(session.MainWindow());
    session.Key("ctrl+s");
    EXPECT_TRUE(session.WaitForWindow("^scene.qlm - Quillon$", std::chrono::seconds(30))) << session.Report();
    ASSERT_TRUE(session.Quit()) << session.Report();

    const std::unique_ptr<SceneData> saved = ReadScene(scenePath);
    ASSERT_EQ(saved->objects.count, 1);
    const tObject& o = saved->objects.objects[0];
    ASSERT_EQ(o.vertices.count, 8);
    for (int i = 0; i < 8; ++i) {
        const tPOINT now = o.vertices.items[i].position;
        const tPOINT want = i < 4 ? kCorners[i] : kCorners[i] + tPOINT{0.3f, 0.2f, 0};
        EXPECT_TRUE(Near(now, want, 0.011f))
            << "vertex " << i << ": " << PointText(kCorners[i]) << " -> " << PointText(now);
    }
}

}  // namespace
