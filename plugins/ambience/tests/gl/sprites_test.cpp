// The effects' sprites as the 3D view draws them: ambience.qlp loaded as a
// module, its textures made from its resources, records handed over as
// scene chunks, the smoke animated by its periodic callback, then drawn
// through the engine's OpenGL device.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "ambience/logic/effect_chunks.h"
#include "ambience/logic/plugin_state.h"
#include "dravel/file.h"
#include "dravel/object.h"
#include "dravel/state.h"
#include "dravel/visual.h"
#include "fennick/blocks.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/gl_app.h"

namespace {

using namespace ambience;

constexpr int W = 200, H = 160;
const RECT kView{0, 0, W, H};

// Set by Request when the module registers its callback, so that a test can run the animation by
// hand.
tProcedure gPeriodic = nullptr;
int gDelay = -1;

// Plays the host for the module's requests: it keeps the periodic callback and its delay and
// answers 1, and answers 0 to the rest. A null a4 leaves the delay at -1, which the smoke test's
// delay check would catch.
uintptr_t Request(DWORD code, uintptr_t a2, uintptr_t, uintptr_t a4, uintptr_t) {
    if (code == SR_ADD_PERIODIC) {
        gPeriodic = reinterpret_cast<tProcedure>(a2);
        gDelay = a4 ? *reinterpret_cast<int*>(a4) : -1;
        return 1;
    }
    return 0;
}

// Builds an engine on the OpenGL backend for each test, loads the module and drives it through its
// exports. params_ is shared by these calls, so a field filled for one call is still set for the
// next unless the helper clears it.
class AmbienceSprites : public ::testing::Test {
protected:
    void SetUp() override {
        qltest::EnsureGLApp();
        engine_ = std::make_unique<CDirect3D>();
        backend_ = InstallGLBackend(*engine_, W, H);
        if (!engine_->InitFennick(nullptr)) {
            const std::string why = backend_->LastError();
            // Dropped before the early end, so TearDown finds neither an engine nor a module to
            // clean up.
            engine_.reset();
            QLTEST_END_WITHOUT_GL_CONTEXT(why);
        }
        engine_->resourceReader = platform::readModuleResource;
        std::string error;
        module_ = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Plugins/ambience.qlp", error);
        ASSERT_NE(module_, nullptr) << error;
        // CurrentState is global; the copy lets TearDown take this test's engine back out of it.
        saved_ = CurrentState.params;
        CurrentState.params.engine = engine_.get();
        params_ = CurrentState.params;
        params_.engine = engine_.get();
        params_.pluginInstance = module_;
        params_.systemRequest = &Request;
        ASSERT_EQ(Call("PluginSafeLoad"), 0u);
    }
    void TearDown() override {
        if (module_) {
            // PluginUnload needs the module's code still loaded and runs while the engine still
            // exists; the engine goes last.
            Call("PluginUnload");
            platform::unloadModule(module_);
        }
        CurrentState.params = saved_;
        if (engine_) engine_->Cleanup3DEnvironment();
        engine_.reset();
    }
    DWORD Call(const char* name) {
        auto proc = reinterpret_cast<tProcedure>(platform::moduleExport(module_, name));
        // A missing export gives a value that matches neither the 0 of a successful load nor a
        // chunk's size, so the caller's check fails.
        return proc ? proc(&params_) : 0xFFFFFFFF;
    }
    void Offer(const std::vector<uint8_t>& chunk) {
        CMemFile file(std::vector<uint8_t>(chunk.begin() + 8, chunk.end()));
        params_.file = &file;
        // The chunk id is stored low byte first: 0x21, 0x10 give 0x1021. The file holds the
        // payload alone, past the 8-byte header.
        params_.intArg = int(chunk[0] | chunk[1] << 8);
        params_.chunkSize = int(chunk.size() - 8);
        EXPECT_EQ(Call("ReadChunk"), chunk.size() - 8);
        // params_ outlives the local file, so the pointer must not stay behind.
        params_.file = nullptr;
    }
    tRenderProc Renderer(int index) {
        auto descriptor = reinterpret_cast<tRenderDescProc>(platform::moduleExport(module_, "GetRenderingDescriptor"));
        params_.intArg = index;
        // The caller owns the descriptor. The procedure it points to belongs to the module and
        // stays usable after the descriptor is freed.
        std::unique_ptr<qlmVisualRenderDescriptor> d(descriptor(&params_));
        return d ? d->render : nullptr;
    }
    // Clears the view to black and sets the 3D camera; the view's
    // descriptor carries the same camera.
    qlmViewDescriptor Begin() {
        engine_->renderState.background = 0;
        engine_->deviceFlags = ENG_VIEW_DEFAULT;
        engine_->Prepare3DEnvironment(1, 1, &kView);
        engine_->ChangeViewPosition();
        qlmViewDescriptor view{};
        view.viewMode = 0;
        view.rect = kView;
        view.scale = 1.0f;
        // Copied after the camera calls above, so the descriptor carries the state they leave.
        view.engineState = engine_->renderState;
        return view;
    }
    // Pixels of the region brighter than `level` in some channel.
    int Lit(int x0, int y0, int x1, int y1, int level = 40) {
        const QImage image = backend_->GrabBackBuffer(&kView);
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const QColor c(image.pixel(x, y));
                // Strictly above: at the default level a channel of 40 still counts as dark.
                if (std::max({c.red(), c.green(), c.blue()}) > level) ++lit;
            }
        return lit;
    }

    std::unique_ptr<CDirect3D> engine_;
    tGLBackend* backend_ = nullptr;
    QLModule module_ = nullptr;
    tProcParams saved_{};
    tProcParams params_{};
};

// The module carries both textures as raw pixel resources.
TEST_F(AmbienceSprites, TexturesComeFromTheModulesResources) {
    for (const auto& [id, size] : {std::pair{kSmokeTextureResource, 64}, std::pair{kHighlightTextureResource, 256}}) {
        tTextureBlock block{size, size, nullptr, 0};
        ASSERT_EQ(CreateTextureFromResource(&params_, &block, id), 1) << id;
        EXPECT_EQ(block.width, size);
        // On the middle row but a sixth of the way in, not at the middle: for size 64 that is row
        // 32, column 10, index 2058.
        const DWORD centre = block.pixels[size_t(size / 2) * size_t(size) + size_t(size / 6)];
        const DWORD corner = block.pixels[0];
        EXPECT_EQ(corner >> 24, 0u) << id << ": the sprite fades out to its corners";
        EXPECT_GT(centre >> 24, 0u) << id;
        ReleaseTextureBlock(&block, nullptr);
    }
}

TEST_F(AmbienceSprites, SmokeRisesFromTheObjectAfterTheAnimationRuns) {
    ASSERT_NE(gPeriodic, nullptr);
    EXPECT_EQ(gDelay, kAnimationDelay);
    EXPECT_EQ(gPeriodic(&params_), 0u) << "nothing to animate without records";
    tEffects made;
    made.random = [] { return 0; };
    tSmokeMachine& m = CreateSmoke(made);
    // Particles are not part of the chunk, so the module has to build 40 of its own from this
    // count.
    m.count = 40;
    Offer(EncodeSmokeChunk(made.smoke));
    tObject object("stack");
    object.SetMiscFlag(3, m.id);
    tRenderProc render = Renderer(0);
    ASSERT_NE(render, nullptr);

    qlmViewDescriptor view = Begin();
    render(&object, &view);
    EXPECT_EQ(Lit(0, 0, W, H), 0) << "every particle still waits";
    // Start delays are remainders by the lifetime of 120, at most 119, so 150 calls at one tick
    // each outlast the longest.
    for (int i = 0; i < 150; ++i) EXPECT_EQ(gPeriodic(&params_), PR_REDRAW_3D);
    view = Begin();
    const qlmViewDescriptor before = view;
    render(&object, &view);
    EXPECT_EQ(std::memcmp(&before, &view, sizeof view), 0);
    // The origin is at the view's centre; the smoke goes up from there.
    EXPECT_GT(Lit(W / 2 - 30, 0, W / 2 + 30, H / 2), 20);
    EXPECT_LT(Lit(0, H - 20, W, H), Lit(W / 2 - 30, 0, W / 2 + 30, H / 2));
    // The missing id stays in the object's flag here, unlike for a highlight, whose flag goes back
    // to 0.
    object.SetMiscFlag(3, m.id + 100);
    view = Begin();
    render(&object, &view);
    EXPECT_EQ(Lit(0, 0, W, H), 0) << "a record that does not exist draws nothing";
    EXPECT_EQ(object.GetMiscFlag(3), m.id + 100);
}

TEST_F(AmbienceSprites, HighlightFacingTheEyeShinesAndAMissingRecordIsForgotten) {
    tEffects made;
    tHighlight& h = CreateHighlight(made);
    Offer(EncodeHighlightChunk(made.highlights));
    tObject object("lamp");
    object.SetMiscFlag(3, h.id);
    tRenderProc render = Renderer(2);
    ASSERT_NE(render, nullptr);
    qlmViewDescriptor view = Begin();
    const qlmViewDescriptor before = view;
    render(&object, &view);
    EXPECT_EQ(std::memcmp(&before, &view, sizeof view), 0) << "drawing leaves the view's descriptor alone";
    // A box of 40 by 40 pixels around the centre, with the level raised from 40 to 100 so that the
    // faint rim does not count.
    EXPECT_GT(Lit(W / 2 - 20, H / 2 - 20, W / 2 + 20, H / 2 + 20, 100), 50);
    EXPECT_EQ(Lit(0, 0, 20, 20), 0);

    // Turned away from the eye: opacity 0.
    SetMatrixZVector(object.matrix, tPOINT{0, 0, -1});
    view = Begin();
    render(&object, &view);
    EXPECT_EQ(Lit(0, 0, W, H), 0);

    object.SetMiscFlag(3, h.id + 1);
    view = Begin();
    render(&object, &view);
    EXPECT_EQ(object.GetMiscFlag(3), 0u);
}

// A black square at depth `z` (the eye is at (0, 0, 3)), `half` wide each
// way, written into the depth buffer.
void DrawOccluder(tRenderDevice& device, float z, float half) {
    // Depth test and depth write are on so that the square can hide what is drawn later. Blending,
    // culling, lighting and texture are off, which leaves the plain vertex colour, and opaque
    // black on a black view adds nothing to Lit.
    device.SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    device.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    device.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device.SetTexture(0, 0);
    for (const DWORD op : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) device.SetTextureStageState(0, op, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const D3DLVERTEX square[4] = {{-half, -half, z, 0, 0xFF000000, 0, 0, 0},
                                  {-half, half, z, 0, 0xFF000000, 0, 0, 0},
                                  {half, -half, z, 0, 0xFF000000, 0, 0, 0},
                                  {half, half, z, 0, 0xFF000000, 0, 0, 0}};
    // The corners run left pair, then right pair, the order in which a strip of four forms two
    // triangles covering the square.
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, square, 4);
}

// A glare whose centre something in front hides shows nothing, not a ring
// around what hides it; something behind it hides nothing.
TEST_F(AmbienceSprites, HighlightBehindAnObjectShowsNoRing) {
    tEffects made;
    tHighlight& h = CreateHighlight(made);
    Offer(EncodeHighlightChunk(made.highlights));
    tObject object("lamp");
    object.SetMiscFlag(3, h.id);
    tRenderProc render = Renderer(2);
    ASSERT_NE(render, nullptr);
    // The ring: right of the centre, past the square's edge (0.08 at depth
    // 1.5 is about 10 pixels) and inside the glare's bright part.
    const auto ring = [&] { return Lit(W / 2 + 14, H / 2 - 4, W / 2 + 22, H / 2 + 4); };
    qlmViewDescriptor view = Begin();
    render(&object, &view);
    // The box is 8 by 8 pixels, x from 114 to 121. The square's edge comes to about x = 110, so
    // the box stays clear of it.
    ASSERT_GT(ring(), 20) << "the glare reaches past the square's edge";

    view = Begin();
    // The square goes in before the glare, because the glare can only be tested against depth that
    // is already written.
    DrawOccluder(*engine_->device, -1.0f, 0.08f);  // behind the glare
    render(&object, &view);
    EXPECT_GT(ring(), 20);

    view = Begin();
    DrawOccluder(*engine_->device, 1.5f, 0.08f);  // between the eye and the glare
    render(&object, &view);
    // These pixels lie outside the square, so a depth test pixel by pixel would leave them lit; 0
    // shows that the whole glare is dropped.
    EXPECT_EQ(ring(), 0);
    EXPECT_EQ(Lit(0, 0, W, H), 0);
}

}  // namespace
