// tGLDevice: the engine's device on OpenGL.  It keeps the device state in the
// Direct3D numbers its callers use (render states, texture stages, transforms,
// viewport, material, light) and turns it into fixed-function OpenGL state
// when it draws.  Surfaces are OpenGL textures.
#pragma once
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "fennick/blocks.h"
#include "fennick/device.h"
#include "gl_target.h"

namespace fennick_gl {

// The whole device state; a copy is a snapshot that SetState puts back.
struct tDeviceState {
    static constexpr int RENDER_STATES = 256;
    static constexpr int STAGE_STATES = 32;
    std::array<DWORD, RENDER_STATES> render{};
    std::array<std::array<DWORD, STAGE_STATES>, D3D_TEXTURE_STAGES> stage{};
    std::array<uintptr_t, D3D_TEXTURE_STAGES> texture{};
    D3DMATRIX world{}, view{}, projection{};
    RECT viewport{0, 0, 0, 0};
    D3DMATERIAL7 material{};
    bool headlight = true;
    tPOINT lightDirection{0.0f, 0.0f, 1.0f};
    // Filled polygons lie a little behind their depth, so that wire lines
    // drawn over them at the same depth stay visible (solid render blocks).
    bool solidBehindLines = false;
};
// The device's state after creation.
tDeviceState DefaultDeviceState(int width, int height);

// Where the fields of a vertex lie (byte offsets, -1 = absent).
struct tVertexLayout {
    int stride = 0;
    bool pretransformed = false;  // screen pixels, not scene space
    int normal = -1;
    int diffuse = -1;  // D3DCOLOR
    int tex = -1;      // first texture coordinate pair
};
tVertexLayout LayoutOf(DWORD fvf);
// The 40-byte block vertex: position, normal, u, v.
tVertexLayout BlockLayout();

class tGLDevice : public tRenderDevice {
public:
    explicit tGLDevice(tGLTarget& target);
    ~tGLDevice() override;

    // Gives back every texture (the context must still exist).
    void ReleaseAll();

    uintptr_t CreateSurface(const DWORD* pixels, int width, int height, tPixelOrder order) override;
    void ReleaseSurface(uintptr_t surface) override;
    void ApplyMaterial(const tMaterialRecord& record, tTextureSet& textures, DWORD mode, DWORD deviceFlags) override;

    void Clear(const RECT* rect, DWORD flags, DWORD colour, float depth, DWORD stencil) override;
    void SetViewport(const RECT& rect) override;
    RECT GetViewport() const override { return state_.viewport; }
    void SetRenderState(DWORD state, DWORD value) override;
    DWORD GetRenderState(DWORD state) const override;
    void SetTexture(DWORD stage, uintptr_t surface) override;
    uintptr_t GetTexture(DWORD stage) const override;
    void SetTextureStageState(DWORD stage, DWORD type, DWORD value) override;
    DWORD GetTextureStageState(DWORD stage, DWORD type) const override;
    void SetTransform(DWORD which, const D3DMATRIX& matrix) override;
    D3DMATRIX GetTransform(DWORD which) const override;
    void SetLightDirection(const tPOINT* direction) override;
    void DrawPrimitive(DWORD type, DWORD fvf, const void* vertices, DWORD count) override;
    DWORD ComputeSphereVisibility(const tPOINT& centre, float radius) override;

    // The whole state, to snapshot and put back around engine calls.
    const tDeviceState& State() const { return state_; }
    void SetState(const tDeviceState& state) { state_ = state; }
    void SetMaterial(const D3DMATERIAL7& material) { state_.material = material; }

    // Draws with an explicit layout; `colour` (D3DCOLOR) stands for a missing
    // diffuse field when `useColour`.
    void Draw(DWORD type, const tVertexLayout& layout, const void* vertices, DWORD count, bool useColour = false,
              DWORD colour = 0xFFFFFFFF, float pointSize = 1.0f);

    // The surface of texture `index` of the set, made from its image on first
    // use; 0 when it has none.
    uintptr_t TextureSurface(tTextureSet& textures, int index);
    bool IsSurface(uintptr_t surface) const { return surfaces_.count(surface) != 0; }

private:
    // A copy of a surface with the colour-key range made transparent.
    uintptr_t KeyedSurface(tTextureSet& textures, int index, DWORD low, DWORD high);
    void ApplyState(const tVertexLayout& layout, bool& lit);
    void ApplyStages(const tVertexLayout& layout);
    void ApplyViewport();

    tGLTarget& target_;
    tDeviceState state_;
    std::set<uintptr_t> surfaces_;
    std::map<std::tuple<uintptr_t, DWORD, DWORD>, uintptr_t> keyed_;
    using ProvokingProc = void (*)(unsigned int);
    ProvokingProc provoking_ = nullptr;
};

}  // namespace fennick_gl
