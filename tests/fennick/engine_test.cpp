// The engine object without a graphics context: its state words, the safe
// drawing calls of the null backend, and plug-in texture blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fennick/blocks.h"
#include "fennick/direct3d.h"

namespace {

// Exercises the engine object with no graphics context: the state words a view saves, device
// flags, camera reset, drawing calls, record layout, and textures built from resource bytes.
// RecordingDevice takes the place of a real render device where one is needed. It counts the
// surfaces made and released and keeps the last values passed to it, so a test can check what the
// material and texture code sent.
class RecordingDevice : public tRenderDevice {
public:
    uintptr_t CreateSurface(const DWORD* pixels, int width, int height, tPixelOrder order) override {
        lastPixel = pixels[0];
        lastSize = width * height;
        lastOrder = order;
        // The first handle is 1, so a made surface never equals the 0 that a block without a
        // surface holds.
        return ++made;
    }
    void ReleaseSurface(uintptr_t) override { ++released; }
    void ApplyMaterial(const tMaterialRecord& record, tTextureSet&, DWORD mode, DWORD) override {
        applied = record.name;
        appliedMode = mode;
    }
    int made = 0;
    int released = 0;
    DWORD lastPixel = 0;
    int lastSize = 0;
    tPixelOrder lastOrder = tPixelOrder::RGBA;
    std::string applied;
    DWORD appliedMode = 0;
};

}  // namespace

TEST(Engine, RenderStateIsTheViewLayoutAndHoldsTheDeviceFlags) {
    CDirect3D engine;
    static_assert(sizeof(engine.renderState) == sizeof(qlmViewDescriptor::engineState));
    // Both names reach the same word, so a write through either one shows in the other and travels
    // with the saved state.
    EXPECT_EQ(&engine.deviceFlags, &engine.renderState.deviceFlags);
    engine.deviceFlags = 0x400;
    EXPECT_EQ(engine.renderState.deviceFlags, 0x400u);

    // A view saves and restores the state word for word.
    qlmViewDescriptor view{};
    std::memcpy(&view.engineState, &engine.renderState, sizeof(qlmEngineState));
    // Both changes come after the save, so copying the state back has to drop the flag and the
    // camera move alike.
    engine.ChangeDeviceFlag(ENG_SOFTWARE, 1);
    engine.renderState.cameraFrom.x = 9.0f;
    std::memcpy(&engine.renderState, &view.engineState, sizeof(qlmEngineState));
    EXPECT_EQ(engine.deviceFlags, 0x400u);
    EXPECT_EQ(engine.renderState.cameraFrom.x, 0.0f);
}

TEST(Engine, DeviceFlagsSwitchOneBitAtATime) {
    CDirect3D engine;
    engine.deviceFlags = ENG_SHADING_SMOOTH;
    EXPECT_EQ(engine.ChangeDeviceFlag(ENG_SOFTWARE, 1), ENG_SHADING_SMOOTH | ENG_SOFTWARE);
    EXPECT_EQ(engine.ChangeDeviceFlag(ENG_MATERIAL_BLOCKS, 1), ENG_SHADING_SMOOTH | ENG_SOFTWARE | ENG_MATERIAL_BLOCKS);
    EXPECT_EQ(engine.ChangeDeviceFlag(ENG_SOFTWARE, 0), ENG_SHADING_SMOOTH | ENG_MATERIAL_BLOCKS);
    // Smooth shading is still on here; passing the whole mask instead of one mode must end in flat
    // shading.
    EXPECT_EQ(engine.ChangeDeviceFlag(ENG_SHADING_MASK, 1) & ENG_SHADING_MASK, ENG_SHADING_FLAT);
}

TEST(Engine, ResetCameraLooksAtTheOriginFromThreeUnits) {
    CDirect3D engine;
    // Every vector starts away from its reset value, so a component that ResetCamera skipped would
    // show below.
    engine.renderState.cameraFrom = {5, 6, 7};
    engine.renderState.cameraAt = {1, 1, 1};
    engine.renderState.cameraUp = {1, 0, 0};
    engine.renderState.fieldOfView = 30.0f;
    engine.ResetCamera();
    const qlmEngineState& s = engine.renderState;
    EXPECT_EQ(s.cameraFrom.x, 0.0f);
    EXPECT_EQ(s.cameraFrom.y, 0.0f);
    EXPECT_EQ(s.cameraFrom.z, 3.0f);
    EXPECT_EQ(s.cameraAt.x, 0.0f);
    EXPECT_EQ(s.cameraAt.y, 0.0f);
    EXPECT_EQ(s.cameraAt.z, 0.0f);
    EXPECT_EQ(s.cameraUp.x, 0.0f);
    EXPECT_EQ(s.cameraUp.y, 1.0f);
    EXPECT_EQ(s.cameraUp.z, 0.0f);
    EXPECT_EQ(s.fieldOfView, 30.0f);  // a usable field of view is kept
}

TEST(Engine, DrawingAndCameraCallsAreSafeWithoutAContext) {
    CDirect3D engine;
    // A nonzero result reports failure here, and the engine stays inactive until Enable is called,
    // which works without a device.
    EXPECT_NE(engine.InitFennick(nullptr), 0);
    EXPECT_EQ(engine.active, 0);
    engine.Enable(1);
    EXPECT_EQ(engine.active, 1);
    EXPECT_EQ(engine.windowVisible, 1);
    EXPECT_NE(engine.SelectDevice(), 0);
    RECT rect{0, 0, 100, 80};
    EXPECT_NE(engine.Prepare3DEnvironment(1, 1, &rect), 0);

    tBlockVertex vertices[3] = {};
    tRenderBlock block{0, 0, {0, 0}, vertices, 3};
    engine.RenderBlocks(&block, 1);
    // An empty list may come with a null pointer.
    engine.RenderBlocks(nullptr, 0);
    tWireBlock wire{};
    engine.Non3DWireDraw(&wire, &rect, 0, 1);
    qlmViewDescriptor view{};
    tPOINT lo{-1, -1, -1}, hi{1, 1, 1};
    engine.SetWireView(&view, &lo, &hi);
    engine.ShowFrame(&rect, &rect);
    // The cast gives the null pointer a type, so the call names the overload that takes a device
    // context.
    engine.ShowFrame(static_cast<CDC*>(nullptr), 100, 80);
    engine.DrawTexturedRect(&rect, 1, 4, -1, 0, &rect);
    engine.ChangeViewPosition();
    // With no context the input handlers return 0.
    EXPECT_EQ(engine.OnButtonDown(1, POINT{1, 2}), 0);
    EXPECT_EQ(engine.OnMouseMove(1, POINT{3, 4}), 0);
    EXPECT_EQ(engine.OnKeyDown(37, 1, 0), 0);
    engine.RestoreMaterials();
    engine.Cleanup3DEnvironment();
    EXPECT_EQ(engine.device, nullptr);
}

TEST(Engine, BlockRecordsHaveTheirSizes) {
    EXPECT_EQ(sizeof(tBlockVertex), 40u);
    // The offsets pin the layout: 12 bytes before the normal, 12 for the normal, 8 from u up to
    // reserved and 8 for reserved, 40 in all.
    EXPECT_EQ(offsetof(tBlockVertex, normal), 12u);
    EXPECT_EQ(offsetof(tBlockVertex, u), 24u);
    EXPECT_EQ(offsetof(tBlockVertex, reserved), 32u);
    // Pointer fields are checked against the platform's pointer size, not a fixed number, so the
    // test holds for 32-bit and 64-bit builds.
    EXPECT_EQ(offsetof(tRenderBlock, vertices) % sizeof(void*), 0u);
    EXPECT_EQ(sizeof(tRenderBlock::vertices), sizeof(void*));
    EXPECT_EQ(sizeof(tWireBlock::lines), sizeof(void*));
}

TEST(Engine, CurrentMaterialIsAppliedToAGivenDevice) {
    CDirect3D engine;
    engine.CreateMaterial(1, 1, 1, 1, 0.5f, 50, "", "", "", "", "first", 0, 4, 1, 7, 1, 5, 6, 0, 0x80, 8, 0, 0, 1);
    RecordingDevice device;
    EXPECT_EQ(engine.materials.SetCurrentMaterial(&device, 0, 0x100000, 0), 1);
    EXPECT_EQ(device.applied, "first");
    EXPECT_EQ(device.appliedMode, 0x100000u);
    // Only index 0 exists, so index 1 is refused with 0.
    EXPECT_EQ(engine.materials.SetCurrentMaterial(&device, 1, 0, 0), 0);
}

TEST(Engine, TextureBlocksFromResources) {
    CDirect3D engine;
    tProcParams params{};
    params.engine = &engine;
    int module = 0;
    // Any distinct address will do as the module handle, since the reader below only compares it.
    params.pluginInstance = &module;
    tTextureBlock block{};

    EXPECT_EQ(CreateTextureFromResource(&params, &block, 106), 0);  // no reader installed
    // The reader answers for one module and one id; the request for 107 therefore fails even with
    // a reader installed.
    engine.resourceReader = [&](QLModule m, int id, std::vector<uint8_t>& bytes) {
        if (m != &module || id != 106) return false;
        // The side comes from the byte count: 16 bytes at 4 per pixel are 4 pixels, which gives 2
        // x 2.
        bytes.assign(16, 0);  // a 2 x 2 square
        bytes[0] = 0x44;
        bytes[1] = 0x33;
        bytes[2] = 0x22;
        bytes[3] = 0x11;
        return true;
    };
    EXPECT_EQ(CreateTextureFromResource(&params, &block, 107), 0);
    ASSERT_EQ(CreateTextureFromResource(&params, &block, 106), 1);
    EXPECT_EQ(block.width, 2);
    EXPECT_EQ(block.height, 2);
    EXPECT_EQ(block.pixels[0], 0x11223344u);  // little-endian words

    // A given size must fit the resource.
    tTextureBlock sized{4, 4, nullptr, 0};
    // A 4 x 4 block needs 64 bytes and the resource has 16, so the call fails and leaves pixels
    // null.
    EXPECT_EQ(CreateTextureFromResource(&params, &sized, 106), 0);
    EXPECT_EQ(sized.pixels, nullptr);
    uint8_t odd[12] = {};
    tTextureBlock notSquare{};
    // 12 bytes are 3 pixels, which form no square.
    EXPECT_EQ(CreateTextureFromBytes(&notSquare, odd, sizeof(odd)), 0);

    EXPECT_EQ(RestoreTexture(&block, nullptr), 0);
    EXPECT_EQ(block.surface, 0u);
    RecordingDevice device;
    EXPECT_EQ(RestoreTexture(&block, &device), 1);
    EXPECT_EQ(device.lastSize, 4);
    EXPECT_EQ(device.lastOrder, tPixelOrder::ARGB);
    // Restoring again replaces the surface: the one from the first call is released, so the count
    // becomes 1 and the block doesn't leak a handle.
    EXPECT_EQ(RestoreTexture(&block, &device), 1);
    EXPECT_EQ(device.released, 1);
    // Takes the device as well, because the block's current surface has to be given back to it;
    // that is the second release. The block ends with neither pixels nor a surface.
    ReleaseTextureBlock(&block, &device);
    EXPECT_EQ(device.released, 2);
    EXPECT_EQ(block.pixels, nullptr);
    EXPECT_EQ(block.surface, 0u);
}
