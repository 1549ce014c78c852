// The light of the shaded editing views, as the engine's device receives it:
// it must fall on the faces that face the viewer, or they get only ambient.
#include <gtest/gtest.h>

#include "core/scene/render_states.h"
#include "dravel/math.h"
#include "dravel/view.h"
#include "fennick/d3d.h"
#include "fennick/device.h"
#include "trace.h"

using qlm::CDeviceRenderStates;

namespace {

class LightRecorder : public tRenderDevice {
public:
    void SetLightDirection(const tPOINT* direction) override {
        ++calls;
        if (direction) travel = *direction;
    }
    int calls = 0;
    tPOINT travel{0, 0, 0};
};

}  // namespace

TEST_F(SceneTest, ShadedViewsLightTheFacesThatFaceTheViewer) {
    CDirect3D engine;
    LightRecorder device;
    CDeviceRenderStates states;
    engine.device = &device;
    scene.SetEngine(&engine);
    scene.SetRenderStates(&states);
    for (int mode : {VM_TOP, VM_BOTTOM, VM_LEFT, VM_RIGHT, VM_FRONT, VM_BACK}) {
        device.calls = 0;
        qlmViewDescriptor view = qltest::MakeView(mode);
        view.flags = VF_SHADED | VF_ZBUFFER;
        scene.RenderWire(&view);
        ASSERT_EQ(device.calls, 1) << "mode " << mode;
        // A face toward the viewer has its normal along the view's depth
        // axis; the device's vertices hold x negated.
        const tPOINT depth = ViewDepth(mode);
        const tPOINT normal = {-depth.x, depth.y, depth.z};
        // Diffuse light goes with the normal against the travel direction.
        EXPECT_GT(DotProduct(normal, device.travel * -1.0f), 0.99f)
            << "mode " << mode << ": light travels (" << device.travel.x << ", " << device.travel.y << ", "
            << device.travel.z << ")";
    }
    engine.device = nullptr;
}
