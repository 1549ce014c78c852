// Which side of a face the program takes for its front, through the window:
// a face picked in a view without See-Through is the one turned to the user,
// and a face built in the Front view is lit in the 3D view, which looks at
// the scene from the front.  The program started on a scene it writes,
// driven with real X input; the saved scene read back or the screen read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravel/object.h"
#include "dravel/objectset.h"
#include "e2e/support/clicks.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::Point;
using e2e::ReadScene;
using e2e::Rect;
using e2e::SceneData;
using e2e::ViewRect;

// Pane 0 is the Front view, pane 3 the 3D view.
constexpr int kFront = 0, k3D = 3;

// The Cube tool's cube of half side 0.5 about the origin: its corners and
// faces as the tool lists them (clockwise seen from outside).  Faces 10 and
// 11 are the side toward +z, the Front view's viewer; 8 and 9 the side
// behind them.
tObject MakeCube() {
    static const float kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const int kFaces[12][3] = {{0, 4, 1}, {4, 5, 1}, {1, 5, 2}, {5, 6, 2}, {2, 6, 3}, {6, 7, 3},
                                      {3, 7, 0}, {7, 4, 0}, {0, 1, 2}, {2, 3, 0}, {4, 6, 5}, {6, 4, 7}};
    tObject o("Cube", 8, 12);
    o.SetFlag(AF_PRESET_EDITABLE);
    for (int i = 0; i < 8; ++i)
        o.vertices.items[i].MakeVertex({0.5f * kSigns[i][0], 0.5f * kSigns[i][1], 0.5f * kSigns[i][2]}, {0, 0, 0});
    for (int f = 0; f < 12; ++f) o.faces.items[f].MakeFace(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    return o;
}

// A small triangle in the Front view's bottom-left corner, facing it: the
// object new faces are added to.
tObject MakeTarget() {
    tObject o("Target", 3, 1);
    o.SetFlag(AF_PRESET_EDITABLE);
    const tPOINT corners[3] = {{-1.35f, -1.35f, 0}, {-1.35f, -1.05f, 0}, {-1.05f, -1.35f, 0}};
    for (int k = 0; k < 3; ++k) o.vertices.items[k].MakeVertex(corners[k], {0, 0, 0});
    o.faces.items[0].MakeFace(0, 1, 2);
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    return o;
}

// The Front view shows the scene at 100 pixels a unit with the scene point
// (-1.5, 1.5) at its top-left pixel, x right and y up.
Point FrontPixel(const Rect& view, float x, float y) {
    return {view.x + static_cast<int>(std::lround((x + 1.5f) * 100)),
            view.y + static_cast<int>(std::lround((1.5f - y) * 100))};
}

// Mean grey of the 7 x 7 pixels about (x, y).
int GreyAt(const e2e::ScreenImage& image, int x, int y) {
    int sum = 0, n = 0;
    for (int yy = y - 3; yy <= y + 3; ++yy)
        for (int xx = x - 3; xx <= x + 3; ++xx) {
            if (xx < 0 || yy < 0 || xx >= image.width || yy >= image.height) continue;
            const e2e::Rgb c = image.At(xx, yy);
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        }
    return n ? sum / n : -1;
}

class Facing : public ::testing::Test {
protected:
    bool ClickControl(const std::string& text) { return e2e::ClickControl(session, text); }
    bool ClickToolbox(const std::vector<std::string>& rows) { return e2e::ClickToolbox(session, rows); }
    // An item of the pop-up menu of the view's corner button.
    bool PickViewMenu(const Rect& view, const std::string& item) {
        session.MoveMouse(view.x + 9, view.y + 9);
        session.Click(view.x + 7, view.y + 7);
        const FrameDump d = session.WaitForDump([&](const FrameDump& f) { return f.MenuItem(item) != nullptr; });
        const e2e::DumpItem* entry = d.MenuItem(item);
        if (!entry) {
            ADD_FAILURE() << "no pop-up menu item \"" << item << "\"\n" << session.Report();
            return false;
        }
        session.MoveMouse(entry->rect.Centre().x, entry->rect.Centre().y);
        session.Click(entry->rect.Centre().x, entry->rect.Centre().y);
        session.WaitForSettled();
        return true;
    }
    // The pointer brought onto `p` as a hand would, so the view's hover sees it.
    void Hover(Point p) {
        session.MoveMouse(p.x + 3, p.y + 3);
        session.MoveMouse(p.x, p.y);
    }
    void Click(Point p, int button = 1) {
        Hover(p);
        session.Click(p.x, p.y, button);
    }
    bool Save() {
        session.Focus(session.MainWindow());
        session.Key("ctrl+s");
        return session.WaitForWindow("^scene.qlm - Quillon$", std::chrono::seconds(30)) != 0;
    }

    e2e::Session session{e2e::SessionOptions{{1600, 1000}}};
};

// See-Through turned off in the Front view, Faces, then Select > Single and
// a right click inside the cube's outline: the face selected is the one on
// the near side (+z), not the one behind it under the same pixel.
TEST_F(Facing, WithoutSeeThroughAClickOnTheCubeSelectsTheNearFace) {
    const std::string scenePath = session.Folder() + "/scene.qlm";
    tObject cube = MakeCube();
    e2e::WriteSceneObjects(scenePath, {&cube});
    ASSERT_TRUE(session.Start({scenePath})) << session.Report();
    const Rect front = ViewRect(session.WaitForSettled(), kFront);
    ASSERT_FALSE(front.Empty()) << session.Report();

    ASSERT_TRUE(PickViewMenu(front, "See-Through"));  // on by default: now off
    Click({front.x + front.w - 40, front.y + 40});    // the view takes the pointer again, on nothing
    ASSERT_TRUE(ClickControl("Faces"));
    // Below the diagonal of the +z side: inside faces 10 (near) and 8 (behind).
    const Point onFace = FrontPixel(front, 0.2f, -0.2f);
    Click(onFace);  // on the object: its faces become editable
    ASSERT_TRUE(ClickToolbox({"Select...", "Single"}));
    Click(onFace, 3);
    session.WaitForSettled();
    EXPECT_TRUE(Save()) << session.Report();
    ASSERT_TRUE(session.Quit()) << session.Report();

    const std::unique_ptr<SceneData> saved = ReadScene(scenePath);
    ASSERT_EQ(saved->objects.count, 1);
    const tObject& o = saved->objects.objects[0];
    ASSERT_EQ(o.faces.count, 12);
    for (int f = 0; f < 12; ++f) EXPECT_EQ(o.faces.items[f].Selected() != 0, f == 10) << "face " << f;
}

// Vertices, the target object, then Create > Faces > Single and three clicks
// on free places in the Front view, with normals updated automatically: the
// new face lies across the middle of the 3D view, which looks at the scene
// from the front, and is drawn there lit, far brighter than the view behind
// it was, on a second frame too.
TEST_F(Facing, AFaceMadeInTheFrontViewIsLitInThe3DView) {
    const std::string scenePath = session.Folder() + "/scene.qlm";
    tObject target = MakeTarget();
    e2e::WriteSceneObjects(scenePath, {&target});
    ASSERT_TRUE(session.Start({scenePath})) << session.Report();
    const FrameDump d = session.WaitForSettled();
    const Rect front = ViewRect(d, kFront), view3d = ViewRect(d, k3D);
    ASSERT_FALSE(front.Empty() || view3d.Empty()) << session.Report();
    // A little off the middle, clear of lines drawn through the origin.
    const Point sample = {view3d.x + view3d.w / 2 + 9, view3d.y + view3d.h / 2 - 9};
    const std::optional<e2e::ScreenImage> empty = session.Screenshot();
    ASSERT_TRUE(empty);
    const int background = GreyAt(*empty, sample.x, sample.y);

    // Normals follow the faces as they are made.
    ASSERT_TRUE(session.PickMenu("Options", {"Normals", "Automatic Update"})) << session.Report();
    ASSERT_TRUE(ClickControl("Vertices"));
    Click(FrontPixel(front, -1.25f, -1.25f));  // on the target: it takes the new vertices
    ASSERT_TRUE(ClickToolbox({"Create...", "Faces...", "Single"}));
    for (const Point p :
         {FrontPixel(front, -1.0f, -0.8f), FrontPixel(front, 0.0f, 1.0f), FrontPixel(front, 1.0f, -0.8f)})
        Click(p);
    session.WaitForSettled();
    const std::optional<e2e::ScreenImage> first = session.Screenshot();
    ASSERT_TRUE(first);
    session.MoveMouse(front.x + 20, front.y + front.h - 20);  // the views drawn again
    session.WaitForSettled();
    const std::optional<e2e::ScreenImage> again = session.Screenshot();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Save()) << session.Report();
    ASSERT_TRUE(session.Quit()) << session.Report();

    const std::unique_ptr<SceneData> saved = ReadScene(scenePath);
    ASSERT_EQ(saved->objects.count, 1);
    ASSERT_EQ(saved->objects.objects[0].faces.count, 2) << "one face made";
    for (const e2e::ScreenImage* image : {&*first, &*again}) {
        // Lit from the front it is far brighter than the view was; turned
        // away, only the ambient light reaches it and it is darker.
        EXPECT_GT(GreyAt(*image, sample.x, sample.y), background + 60) << "background " << background;
    }
}

}  // namespace
