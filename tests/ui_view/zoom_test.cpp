// Zoom and pan: the wheel about the pointer, "-" and "=" about the centre,
// the scale clamp with its messages, the arrow-key pan and the wheel of the
// camera views.
#include <cmath>

#include "dravel/math.h"
#include "dravel/view.h"
#include "platform/keys.h"
#include "ui/view/view_descriptor.h"
#include "ui/view/view_math.h"
#include "view_fixture.h"

namespace {

// The scene point under pixel p, as the view converts it.
tPOINT2D Under(const qlmViewDescriptor& d, POINT p) {
    // At scale 100 and offset -1.5, pixel 200 is scene coordinate 0.5; no axis is flipped here, so
    // y grows downwards as pixels do.
    return {static_cast<float>(p.x) / d.scale + d.offset[0], static_cast<float>(p.y) / d.scale + d.offset[1]};
}

// The scope takes the address of prompts and the host that of scene, so each is declared after
// what it points to and destroyed before it.
class ViewZoom : public ::testing::Test {
protected:
    void SetUp() override {
        viewtest::EnsureApp();
        scene.SetBusy(0);
    }
    qltest::SceneStateGuard guard;
    platform::ScriptedBackend prompts;
    platform::BackendScope scope{&prompts};
    CDirect3D engine;
    CScene scene;
    viewtest::TestHost host{&scene};
};

}  // namespace

TEST(ViewZoomMaths, OneWheelNotchScalesByFivePercentAboutThePointer) {
    const POINT pixels[] = {{0, 0}, {200, 150}, {399, 12}, {17, 288}};
    for (int mode : {VM_FRONT, VM_TOP, VM_UVMAPPER}) {
        for (const POINT p : pixels) {
            // The notches of one event add up instead of compounding: three give 1 + 3 * 0.05 =
            // 1.15, not 1.05 cubed, about 1.158.
            for (int notches : {1, -1, 3}) {
                qlmViewDescriptor d = qltest::MakeView(mode);
                const float s = d.scale;
                // WheelZoom changes d in place, so the old scale and the point under the pixel are
                // taken first.
                const tPOINT2D before = Under(d, p);
                EXPECT_EQ(WheelZoom(d, p, notches * kWheelNotch), tScaleClamp::None);
                const float factor = notches == 1 ? 1.05f : notches == -1 ? 0.95f : 1.15f;
                EXPECT_FLOAT_EQ(d.scale, s * factor);
                const tPOINT2D after = Under(d, p);
                // The point stays put only if the offset makes up for the new scale. At pixel 200,
                // going from scale 100 to 105, it has to grow by 200/100 - 200/105, about 0.095.
                EXPECT_NEAR(after.x, before.x, 1e-5f);
                EXPECT_NEAR(after.y, before.y, 1e-5f);
            }
        }
    }
}

TEST(ViewZoomMaths, MinusThenEqualsReturnsScaleAndCentre) {
    // Zooming out multiplies by 0.8, so zooming in must multiply by 1.25 to undo it: 200 becomes
    // 160, then 200 again.
    for (float scale : {100.0f, 200.0f, 37.5f, 0.01f, 5000.0f}) {
        qlmViewDescriptor d = qltest::MakeView(VM_FRONT);
        d.scale = scale;
        const tPOINT2D centre = ViewCentre(d, 400, 300);
        ZoomOutAboutCentre(d, 400, 300);
        EXPECT_FLOAT_EQ(d.scale, scale * 0.8f);
        const tPOINT2D mid = ViewCentre(d, 400, 300);
        // The tolerance grows with the centre, because at scale 0.01 half of 400 pixels is 20000
        // units, where a float cannot hold a fixed 1e-4. The added constant covers a centre near
        // zero.
        EXPECT_NEAR(mid.x, centre.x, 1e-4f * std::fabs(centre.x) + 1e-4f);
        ZoomInAboutCentre(d, 400, 300);
        EXPECT_FLOAT_EQ(d.scale, scale);
        const tPOINT2D back = ViewCentre(d, 400, 300);
        EXPECT_NEAR(back.x, centre.x, 1e-4f * std::fabs(centre.x) + 1e-4f);
        EXPECT_NEAR(back.y, centre.y, 1e-4f * std::fabs(centre.y) + 1e-4f);
    }
}

TEST(ViewZoomMaths, ScaleIsClampedAndOffsetsStayFinite) {
    qlmViewDescriptor d = qltest::MakeView(VM_FRONT);
    // Starting on a limit, a further step must report which limit was hit and leave the scale
    // exactly there, hence the exact comparisons.
    d.scale = MAXFLOAT;
    EXPECT_EQ(ZoomInAboutCentre(d, 400, 300), tScaleClamp::Upper);
    EXPECT_EQ(d.scale, MAXFLOAT);
    d.scale = MINFLOAT;
    EXPECT_EQ(WheelZoom(d, {10, 10}, -kWheelNotch), tScaleClamp::Lower);
    EXPECT_EQ(d.scale, MINFLOAT);
    EXPECT_EQ(ZoomOutAboutCentre(d, 400, 300), tScaleClamp::Lower);
    // Pixels are divided by the scale to get scene units, so the smallest scale is where an offset
    // could run off to infinity.
    EXPECT_TRUE(std::isfinite(d.offset[0]) && std::isfinite(d.offset[1]));
}

TEST(ViewZoomMaths, CornerWrapAndCameraWheel) {
    // The button covers pixels 0 to 14, both included. The strict test drops the 0 edge but keeps
    // 14.
    EXPECT_TRUE(InCornerButton({14, 14}));
    EXPECT_TRUE(InCornerButton({0, 0}));
    EXPECT_FALSE(InCornerButton({15, 3}));
    EXPECT_FALSE(StrictlyInCornerButton({0, 5}));
    EXPECT_TRUE(StrictlyInCornerButton({1, 14}));
    // The wheel becomes a vertical drag of 12 pixels a notch, upwards for a positive delta: 60 -
    // 12 = 48, and two notches back give 60 + 24 = 84.
    EXPECT_EQ(WheelCameraPoint({50, 60}, 120).y, 48);
    EXPECT_EQ(WheelCameraPoint({50, 60}, -240).y, 84);
    EXPECT_EQ(WheelCameraPoint({50, 60}, 50).y, 55);  // -600 / 120 truncates to -5
    const RECT r = {100, 100, 500, 400};
    EXPECT_FALSE(WrapStep({105, 200}, r, 4.0f).jumped);  // not yet 5 pixels from the press
    // This point is 5 pixels from both the left and the top edge, and only x jumps: the width of
    // 400 less 30 gives 370. At the bottom edge the height of 300 less 30 gives -270.
    tWrapStep left = WrapStep({105, 105}, r, 50.0f);     // horizontal test first
    EXPECT_TRUE(left.jumped);
    EXPECT_EQ(left.jump.x, 370);
    EXPECT_EQ(left.jump.y, 0);
    EXPECT_EQ(WrapStep({300, 395}, r, 50.0f).jump.y, -270);
    EXPECT_FALSE(WrapStep({300, 200}, r, 50.0f).jumped);
    // A view too small to wrap never jumps (no endless back and forth).
    EXPECT_FALSE(WrapStep({2, 2}, RECT{0, 0, 20, 20}, 50.0f).jumped);
}

TEST_F(ViewZoom, WheelNotchInARealViewKeepsThePointUnderThePointer) {
    auto view = viewtest::MakeView(&engine, &host, qltest::FrontView());
    viewtest::Pointer pointer(*view);
    const POINT p = {123, 77};
    const tPOINT2D before = Under(view->Descriptor(), p);
    pointer.Wheel(p.x, p.y, 120);
    EXPECT_FLOAT_EQ(view->Descriptor().scale, 105.0f);
    const tPOINT2D after = Under(view->Descriptor(), p);
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    pointer.Wheel(p.x, p.y, -120);
    // One notch forward and one back do not cancel: 100 * 1.05 * 0.95 is 99.75, unlike the "-" and
    // "=" pair.
    EXPECT_FLOAT_EQ(view->Descriptor().scale, 105.0f * 0.95f);
}

TEST_F(ViewZoom, KeysZoomAboutTheCentreAndPan) {
    auto view = viewtest::MakeView(&engine, &host, qltest::TopView());
    const tPOINT2D centre = view->GetViewCentre();
    viewtest::SendKey(*view, Qt::Key_Minus, "-");
    EXPECT_FLOAT_EQ(view->Descriptor().scale, 80.0f);
    viewtest::SendKey(*view, Qt::Key_Equal, "=");
    EXPECT_FLOAT_EQ(view->Descriptor().scale, 100.0f);
    EXPECT_NEAR(view->GetViewCentre().x, centre.x, 1e-5f);
    EXPECT_NEAR(view->GetViewCentre().y, centre.y, 1e-5f);
    // Arrows pan 10 pixels when no tool takes the key.
    const float x = view->Descriptor().offset[0], y = view->Descriptor().offset[1];
    // Ten pixels at scale 100 are 0.1 scene units. Left lowers the x offset and Down raises the y
    // offset.
    viewtest::SendKey(*view, Qt::Key_Left);
    EXPECT_FLOAT_EQ(view->Descriptor().offset[0], x - 0.1f);
    viewtest::SendKey(*view, Qt::Key_Down);
    EXPECT_FLOAT_EQ(view->Descriptor().offset[1], y + 0.1f);
    // A tool that takes the key stops the pan.
    CurrentState.toolSet.onKey = [](tProcParams*) -> DWORD { return 1; };
    // The handler returns nonzero, which marks the key as used, so x keeps the value the earlier
    // Left key gave it.
    viewtest::SendKey(*view, Qt::Key_Right);
    EXPECT_FLOAT_EQ(view->Descriptor().offset[0], x - 0.1f);
}

TEST_F(ViewZoom, ZoomBeyondTheLimitsSaysSo) {
    qlmViewDescriptor d = qltest::FrontView();
    // One step in multiplies by 1.25, and 1.25 / 1.1 is about 1.14 times the limit, so this single
    // key press must clamp.
    d.scale = MAXFLOAT / 1.1f;
    auto view = viewtest::MakeView(&engine, &host, d);
    viewtest::SendKey(*view, Qt::Key_Equal, "=");
    EXPECT_EQ(view->Descriptor().scale, MAXFLOAT);
    // The scripted backend collects the messages in order, so each clamp adds exactly one entry
    // and the later one is found at index 1.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Zoom upper boundary achived");
    d.scale = MINFLOAT;
    view->SetDescriptor(d);
    viewtest::Pointer(*view).Wheel(10, 10, -120);
    EXPECT_EQ(view->Descriptor().scale, MINFLOAT);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].text, "Zoom lower boundary achived");
}

TEST_F(ViewZoom, WheelInTheCameraViewsDragsTheCamera) {
    // The backend keeps only a pointer to this vector and belongs to the fixture's engine, which
    // outlives it, so the views that cause calls live and die inside the loop.
    std::vector<viewtest::CameraCall> calls;
    engine.SetBackend(std::make_unique<viewtest::CameraBackend>(&calls));
    for (int mode : {VM_3D, VM_USER}) {
        // Emptied before the view is made, so the count of two also shows that making and showing
        // the view sends no camera call.
        calls.clear();
        auto view = viewtest::MakeView(&engine, &host, qltest::MakeView(mode));
        const float scale = view->Descriptor().scale;
        viewtest::Pointer(*view).Wheel(100, 80, 120);
        // One notch is a press with the right button at the pointer followed by a move 12 pixels
        // up, from y 80 to 68. The view's own scale is left alone.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].kind, 0);
        EXPECT_EQ(calls[0].flags, static_cast<DWORD>(MK_RBUTTON));
        EXPECT_EQ(calls[0].point.y, 80);
        EXPECT_EQ(calls[1].kind, 1);
        EXPECT_EQ(calls[1].point.y, 68);
        EXPECT_EQ(view->Descriptor().scale, scale);
    }
}
