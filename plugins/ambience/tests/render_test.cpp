// A highlight drawn on a device that only records: the sphere at its centre
// decides whether it is drawn, and the device's states come back either way.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ambience/logic/render.h"
#include "dravel/math.h"
#include "dravel/object.h"
#include "effects_fixture.h"
#include "fennick/device.h"

namespace ambience {
namespace {

// One visibility query as the drawing code made it, kept so that the test can check centre and
// radius afterwards.
struct tSphereQuestion {
    tPOINT centre;
    float radius;
};

// Stands in for the real device: it draws nothing, stores what it is told and answers each
// visibility query with the preset status.
class tAnsweringDevice : public tRenderDevice {
public:
    void SetRenderState(DWORD state, DWORD value) override { states[state] = value; }
    DWORD GetRenderState(DWORD state) const override {
        // find is used because operator[] would insert a missing state and cannot be called on a
        // const map. A state never set reads as 0.
        const auto it = states.find(state);
        return it == states.end() ? 0 : it->second;
    }
    // One entry per call, so the size of drawn is the number of draw calls and not of vertices.
    void DrawPrimitive(DWORD, DWORD, const void*, DWORD count) override { drawn.push_back(count); }
    DWORD ComputeSphereVisibility(const tPOINT& centre, float radius) override {
        questions.push_back({centre, radius});
        return status;
    }

    DWORD status = 0;
    std::map<DWORD, DWORD> states;
    std::vector<DWORD> drawn;
    std::vector<tSphereQuestion> questions;
};

TEST(HighlightDrawing, HiddenCentreDrawsNothingAndPutsTheStatesBack) {
    tEffects effects = Fresh();
    const tHighlight& h = CreateHighlight(effects);
    tObject object("lamp");
    SetMatrixPosition(object.matrix, tPOINT{1, 2, 3});
    qlmViewDescriptor view{};
    view.rect = {0, 0, 200, 160};
    view.scale = 1.0f;
    view.engineState.cameraFrom = {0, 0, 10};
    view.engineState.cameraUp = {0, 1, 0};
    struct Case {
        DWORD status;
        size_t drawn;
    };
    // 0x01000000: hidden by the depth buffer; other bits do not hide it.
    for (const Case c : {Case{0, 1}, Case{0x01000000, 0}, Case{0x00003F00, 1}, Case{0xFFFFFFFF, 0}}) {
        SCOPED_TRACE(c.status);
        // A new device for each case keeps queries, draws and states of one status out of the
        // next.
        tAnsweringDevice device;
        device.status = c.status;
        // Neither value is the 0 of an unset state, so a state put back to a default instead of
        // its earlier value is noticed.
        device.states[D3DRENDERSTATE_ZWRITEENABLE] = 1;
        device.states[D3DRENDERSTATE_DESTBLEND] = 6;
        DrawHighlight(device, effects, h, object, view);
        ASSERT_EQ(device.questions.size(), 1u);
        // The object stands at x = 1 but the query uses -1: x is mirrored between the object's
        // matrix and the device, while y and z pass unchanged.
        EXPECT_EQ(device.questions[0].centre.x, -1.0f);
        EXPECT_EQ(device.questions[0].centre.y, 2.0f);
        EXPECT_EQ(device.questions[0].centre.z, 3.0f);
        EXPECT_FLOAT_EQ(device.questions[0].radius, 0.1f);
        // 0xFFFFFFFF contains the bit 0x01000000 and so draws nothing; 0x00003F00 does not contain
        // it and draws once.
        EXPECT_EQ(device.drawn.size(), c.drawn);
        EXPECT_EQ(device.states[D3DRENDERSTATE_ZWRITEENABLE], 1u);
        EXPECT_EQ(device.states[D3DRENDERSTATE_DESTBLEND], 6u);
    }
}

}  // namespace
}  // namespace ambience
