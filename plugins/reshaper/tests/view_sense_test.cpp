// Scale and Scaleing read a drag the way every view draws it: dragging right
// or up grows the axis the edit mode picks, in each of the six plane views.
#include <string>

#include "dravel/state.h"
#include "reshaper_fixture.h"

namespace {

using qltest::Left;
using rstest::Near;

struct tSenseCase {
    int viewMode;
    int editMode;
    int dx, dy;  // one drag event in pixels, dy > 0 upward
    tPOINT factor;
};

constexpr float kGrow = 1.01f;  // 10 pixels at 0.001 per pixel
constexpr float kShrink = 0.99f;

// Horizontal: 10 pixels right; vertical: 10 pixels up; the axes of each
// view family as the edit modes pick them.  One shrinking drag per family.
const tSenseCase kCases[] = {
    {VM_TOP, EM_HORIZONTAL, 10, 0, {kGrow, 1, 1}},       {VM_TOP, EM_VERTICAL, 0, 10, {1, 1, kGrow}},
    {VM_BOTTOM, EM_HORIZONTAL, 10, 0, {kGrow, 1, 1}},    {VM_BOTTOM, EM_VERTICAL, 0, 10, {1, 1, kGrow}},
    {VM_BOTTOM, EM_HORIZONTAL, -10, 0, {kShrink, 1, 1}}, {VM_LEFT, EM_HORIZONTAL, 10, 0, {1, 1, kGrow}},
    {VM_LEFT, EM_VERTICAL, 0, 10, {1, kGrow, 1}},        {VM_RIGHT, EM_HORIZONTAL, 10, 0, {1, 1, kGrow}},
    {VM_RIGHT, EM_VERTICAL, 0, 10, {1, kGrow, 1}},       {VM_RIGHT, EM_VERTICAL, 0, -10, {1, kShrink, 1}},
    {VM_FRONT, EM_HORIZONTAL, 10, 0, {kGrow, 1, 1}},     {VM_FRONT, EM_VERTICAL, 0, 10, {1, kGrow, 1}},
    {VM_BACK, EM_HORIZONTAL, 10, 0, {kGrow, 1, 1}},      {VM_BACK, EM_VERTICAL, 0, 10, {1, kGrow, 1}},
    {VM_BACK, EM_HORIZONTAL, -10, 0, {kShrink, 1, 1}},
};

class ViewSenseTest : public rstest::ReshaperTest {
protected:
    // One marked object with one vertex at (1, 1, 1), normal (1, 1, 1); one
    // drag event from its pixel; what the tool made of the vertex.
    tNormalVertex DragOnce(const std::string& tool, const tSenseCase& c) {
        scene.Reset();
        Activate(tool);
        SetLevel(LV_VERTICES);
        CurrentState.SetEditMode(c.editMode);
        const int i = Add(rstest::MakePoints("corner", {{1, 1, 1}}));
        Obj(i).Mark();
        Obj(i).vertices.items[0].normal = {1, 1, 1};
        qltest::ViewDriver view(scene, qltest::MakeView(c.viewMode));
        const POINT at = view.PixelOf({1, 1, 1});
        view.Press(Left, at.x, at.y);
        view.MoveTo(at.x + c.dx, at.y - c.dy);
        view.Release(Left, at.x + c.dx, at.y - c.dy);
        return Obj(i).vertices.items[0];
    }
};

TEST_F(ViewSenseTest, ScaleGrowsWithRightAndUpInEveryView) {
    for (const tSenseCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode << " dx " << c.dx << " dy "
                                        << c.dy);
        const tNormalVertex v = DragOnce("Scale", c);
        EXPECT_TRUE(Near(c.factor, v.position, 1e-5f));
    }
}

TEST_F(ViewSenseTest, ScaleingGrowsWithRightAndUpInEveryView) {
    for (const tSenseCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " mode " << c.editMode << " dx " << c.dx << " dy "
                                        << c.dy);
        const tNormalVertex v = DragOnce("Scaleing", c);
        EXPECT_TRUE(Near(c.factor, v.normal, 1e-5f));
        EXPECT_TRUE(Near({1, 1, 1}, v.position));
    }
}

}  // namespace
