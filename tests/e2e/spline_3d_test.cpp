// Splines in the 3D view, through the window: the program starts on a
// scene of a square face and a closed spline round the same square, and
// the 3D view draws the spline on the face's outline, before and after
// its camera was turned with the mouse.  The screen read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/scenefile/scene_file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"
#include "sdk/levels.h"

namespace {

using e2e::FrameDump;
using e2e::Rect;
using e2e::ToString;
using e2e::ViewRect;

constexpr int k3D = 3;  // pane 3 is the 3D view
// A square off the middle of the scene, in the z = 0 plane.
constexpr float kLeft = -0.5f, kBottom = -0.45f, kRight = 0.1f, kTop = 0.15f;

void WriteScene(const std::string& path) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    e2e::SceneData s;
    tObject o("Plate", 4, 2);
    o.SetFlag(AF_PRESET_EDITABLE);
    const tPOINT corners[4] = {{kLeft, kBottom, 0}, {kRight, kBottom, 0}, {kRight, kTop, 0}, {kLeft, kTop, 0}};
    for (int k = 0; k < 4; ++k) o.vertices.items[k].MakeVertex(corners[k], {0, 0, 1});
    o.faces.items[0].MakeFace(0, 2, 1);  // facing +z, the 3D view's camera
    o.faces.items[1].MakeFace(0, 3, 2);
    o.DoWhatRequire(RQ_REBUILD);
    s.objects.AddObject(&o);
    tVertReference* outline = s.splines.CreateNewSpline();
    for (const tPOINT& p : corners) outline->AddVertex(p);
    outline->closed = 1;
    tSceneFileContext context = e2e::SceneContext();
    context.options = OPT_SAVE_SPLINES;
    const tSceneFileResult r = WriteSceneFile(path, s.Targets(), context);
    ASSERT_TRUE(r.ok) << r.error;
}

int Grey(const e2e::Rgb& c) { return (c.r + c.g + c.b) / 3; }
// The spline's pen: a light blue, far from any grey.
bool SplineBlue(const e2e::Rgb& c) { return c.b > 200 && c.r < 70 && c.g > 110 && c.g < 210; }

// The bounding box of the pixels of `area` that pass `test`.
template <typename Test>
std::optional<Rect> BoxOf(const e2e::ScreenImage& image, const Rect& area, Test test) {
    int x0 = area.Right(), y0 = area.Bottom(), x1 = area.x - 1, y1 = area.y - 1;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if (test(image.At(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < x0) return std::nullopt;
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool Matches(const Rect& a, const Rect& b, int tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.Right() - b.Right()) <= tolerance && std::abs(a.Bottom() - b.Bottom()) <= tolerance;
}

struct tDrawn {
    Rect face, spline;
};

// Where the 3D view shows the lit face and the spline (the caption strip
// left out).
std::optional<tDrawn> Drawn(e2e::Session& s, const Rect& view, int background) {
    const std::optional<e2e::ScreenImage> image = s.Screenshot();
    if (!image) return std::nullopt;
    const Rect area{view.x + 2, view.y + 20, view.w - 4, view.h - 22};
    const auto face =
        BoxOf(*image, area, [&](const e2e::Rgb& c) { return !SplineBlue(c) && Grey(c) > background + 60; });
    const auto spline = BoxOf(*image, area, SplineBlue);
    if (!face || !spline) {
        ADD_FAILURE() << (face ? "" : "no lit face in the 3D view; ") << (spline ? "" : "no spline in the 3D view");
        return std::nullopt;
    }
    return tDrawn{*face, *spline};
}

TEST(Spline3D, TheSplineLiesOnTheFaceMadeFromItAndFollowsTheCamera) {
    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
    const std::string path = s.Folder() + "/scene.qlm";
    WriteScene(path);
    ASSERT_TRUE(s.Start({path})) << s.Report();
    const FrameDump d = s.WaitForSettled();
    const Rect view = ViewRect(d, k3D);
    ASSERT_FALSE(view.Empty()) << s.Report();
    const std::optional<e2e::ScreenImage> first = s.Screenshot();
    ASSERT_TRUE(first);
    const int background = Grey(first->At(view.x + view.w - 12, view.y + view.h - 12));

    const std::optional<tDrawn> before = Drawn(s, view, background);
    ASSERT_TRUE(before) << s.Report();
    EXPECT_TRUE(Matches(before->spline, before->face, 4))
        << "spline " << ToString(before->spline) << ", face " << ToString(before->face);

    // A click makes the 3D view the active one, then a left drag there
    // turns its camera about the scene.
    const e2e::Point corner = {view.Right() - 30, view.Bottom() - 30};
    s.MoveMouse(corner.x + 3, corner.y + 3);
    s.MoveMouse(corner.x, corner.y);
    s.Click(corner.x, corner.y);
    s.WaitForSettled();
    const e2e::Point from = view.Centre();
    s.MoveMouse(from.x + 3, from.y + 3);
    s.MoveMouse(from.x, from.y);
    s.Drag(from, {from.x + 70, from.y + 25});
    s.WaitForSettled();
    const std::optional<tDrawn> after = Drawn(s, view, background);
    ASSERT_TRUE(after) << s.Report();
    EXPECT_FALSE(Matches(after->face, before->face, 8)) << "the camera did not turn: face " << ToString(after->face);
    EXPECT_TRUE(Matches(after->spline, after->face, 4))
        << "spline " << ToString(after->spline) << ", face " << ToString(after->face);
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
