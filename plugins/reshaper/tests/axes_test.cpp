// The rotation axis per edit mode and the object mark-up of the transforms.
#include <gtest/gtest.h>

#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "reshaper/logic/axes.h"
#include "reshaper/logic/context.h"
#include "reshaper_fixture.h"
#include "support/tool_fixtures.h"
#include "support/view_driver.h"

namespace {

using rstest::Near;

// A view that shows through its camera (the User view): the camera block
// gives the viewing direction and the up direction.
TEST(RotationAxis, ByEditMode) {
    qlmViewDescriptor view = qltest::UserView();
    view.engineState.cameraFrom = {0, 0, 5};
    view.engineState.cameraAt = {0, 0, 1};
    view.engineState.cameraUp = {0, 1, 0};
    tObject o("o");
    SetRotationMatrix(o.matrix, {0, 0, 1}, 0.5f);
    SetMatrixPosition(o.matrix, {3, 4, 5});
    const tPOINT axisPoint = {7, 8, 9};
    struct {
        int mode;
        tPOINT axis;
        tPOINT centre;
    } cases[] = {
        {EM_VIEW_PLANE, {0, 0, 4}, axisPoint},
        {EM_DEPTH, {0, 0, 4}, axisPoint},
        {EM_HORIZONTAL, {0, 1, 0}, axisPoint},
        {EM_VERTICAL, CrossProduct({0, 0, 4}, {0, 1, 0}), axisPoint},
        {EM_LOCAL_X, GetMatrixXVector(o.matrix), {3, 4, 5}},
        {EM_LOCAL_Y, GetMatrixYVector(o.matrix), {3, 4, 5}},
        {EM_LOCAL_Z, GetMatrixZVector(o.matrix), {3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        tPOINT axis, centre;
        Axis = axisPoint;
        reshaper::RotationAxisFor(c.mode, &view, o.matrix, &axis, &centre);
        EXPECT_TRUE(Near(c.axis, axis, 1e-6f));
        EXPECT_TRUE(Near(c.centre, centre, 1e-6f));
    }
    Axis = {0, 0, 0};
}

// A plane view turns about its own depth axis and takes its screen's up,
// whatever camera block it carries (the Top view keeps the default one).
TEST(RotationAxis, APlaneViewTakesItsOwnAxesNotItsCameraBlock) {
    qlmViewDescriptor view = qltest::TopView();
    view.engineState.cameraFrom = {0, 0, 3};
    view.engineState.cameraAt = {0, 0, 0};
    view.engineState.cameraUp = {0, 1, 0};
    tMATRIX frame;
    SetIdentityMatrix(frame);
    tPOINT axis, centre;
    reshaper::RotationAxisFor(EM_VIEW_PLANE, &view, frame, &axis, &centre);
    EXPECT_TRUE(Near({0, 1, 0}, axis, 1e-6f));
    reshaper::RotationAxisFor(EM_HORIZONTAL, &view, frame, &axis, &centre);
    EXPECT_TRUE(Near({0, 0, -1}, axis, 1e-6f));  // up on a Top view's screen is -Z
}

TEST(MarkUp, ChosenObjectsOfTheViewGetTheModesVertexState) {
    qltest::SceneStateGuard guard;
    tObjectSet set;
    for (const char* name : {"a", "b", "UVMapperDATA", "locked"}) {
        tObject o = rstest::MakePoints(name, {{0, 0, 0}, {1, 0, 0}});
        o.Mark();
        set.AddObject(&o);
    }
    set.objects[1].UnMark();
    set.objects[1].vertices.items[0].Mark();
    set.objects[3].visual.presetId = 3;
    auto state = [&](int object) { return set.objects[object].vertices.items[1].flags & (EF_MARKED | EF_SELECTED); };

    const int front = VM_FRONT, uv = VM_UVMAPPER;
    reshaper::MarkUpTransformObjects(&set, &front);
    EXPECT_EQ(state(0), EF_MARKED);
    EXPECT_EQ(state(1), 0u);
    EXPECT_FALSE(set.objects[1].vertices.items[0].Marked());
    EXPECT_EQ(state(2), 0u);  // the mapper object only in its own view
    EXPECT_EQ(state(3), 0u);  // not generically editable

    reshaper::MarkUpTransformObjects(&set, &uv);
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(state(2), EF_MARKED);

    qltest::SetSelectedMode(true);
    set.objects[0].Select();
    reshaper::MarkUpTransformObjects(&set, nullptr);
    EXPECT_EQ(state(0), EF_SELECTED);
    EXPECT_EQ(state(2), 0u);
}

}  // namespace
