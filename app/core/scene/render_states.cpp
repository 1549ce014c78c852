/*
 * Passes render states on to the engine's device and keeps copies of most of them in members.
 * Setters store the value first and then forward it if a device exists. Getters prefer the device,
 * so they also see changes made there directly, and fall back on the stored copy without one.
 */
#include "core/scene/render_states.h"

#include "fennick/d3ddevice.h"
#include "fennick/device.h"

using qlm::CDeviceRenderStates;
using qlm::CRenderStates;

void CDeviceRenderStates::SetViewport(CDirect3D& engine, int x, int y, int width, int height) {
    CRenderStates::SetViewport(engine, x, y, width, height);
    // RECT takes edges, not sizes: x = 10 with width 100 gives right = 110.
    if (engine.device) engine.device->SetViewport(RECT{x, y, x + width, y + height});
}

DWORD CDeviceRenderStates::GetAmbient(CDirect3D& engine) {
    return engine.device ? engine.device->GetRenderState(D3DRENDERSTATE_AMBIENT) : ambient_;
}

void CDeviceRenderStates::SetAmbient(CDirect3D& engine, DWORD colour) {
    ambient_ = colour;
    if (engine.device) engine.device->SetRenderState(D3DRENDERSTATE_AMBIENT, colour);
}

void CDeviceRenderStates::SetCulling(CDirect3D& engine, tCullMode mode) {
    cull_ = mode;
    if (!engine.device) return;
    const DWORD value = mode == tCullMode::None        ? D3DCULL_NONE
                        : mode == tCullMode::Clockwise ? D3DCULL_CW
                                                       : D3DCULL_CCW;
    engine.device->SetRenderState(D3DRENDERSTATE_CULLMODE, value);
}

int CDeviceRenderStates::GetDepthTest(CDirect3D& engine) {
    // Reduced to 0 or 1, as ZENABLE can also hold 2 (a w-buffer).
    return engine.device ? (engine.device->GetRenderState(D3DRENDERSTATE_ZENABLE) != 0) : depthTest_;
}

void CDeviceRenderStates::SetDepthTest(CDirect3D& engine, int on) {
    depthTest_ = on ? 1 : 0;
    if (engine.device) engine.device->SetRenderState(D3DRENDERSTATE_ZENABLE, depthTest_);
}

void CDeviceRenderStates::SetDepthFunc(CDirect3D& engine, DWORD func) {
    depthFunc_ = func;
    if (engine.device) engine.device->SetRenderState(D3DRENDERSTATE_ZFUNC, func);
}

// Nothing is stored here, so without a device the call has no effect. A count above
// D3D_TEXTURE_STAGES is cut to that limit, and zero or less touches no stage.
void CDeviceRenderStates::DisableTextureStages(CDirect3D& engine, int count) {
    if (!engine.device) return;
    for (int stage = 0; stage < count && stage < D3D_TEXTURE_STAGES; ++stage) {
        const DWORD s = static_cast<DWORD>(stage);
        engine.device->SetTexture(s, 0);
        engine.device->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
        engine.device->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

void CDeviceRenderStates::SetLightDirection(CDirect3D& engine, const tPOINT& dir) {
    lightDir_ = dir;
    if (!engine.device) return;
    // The scene's light vector points from the scene toward the light, in
    // scene axes (an editing view's is its depth axis, toward the viewer);
    // the device takes the way the light travels, in the vertices' axes
    // (x negated): travel = -(-dir.x, dir.y, dir.z).
    const tPOINT travel = {dir.x, -dir.y, -dir.z};
    engine.device->SetLightDirection(&travel);
}

// Without a device this returns the matrix last given to SetViewTransform.
tMATRIX CDeviceRenderStates::GetViewTransform(CDirect3D& engine) {
    return engine.device ? engine.device->GetTransform(D3DTRANSFORMSTATE_VIEW) : view_;
}

void CDeviceRenderStates::SetViewTransform(CDirect3D& engine, const tMATRIX& m) {
    view_ = m;
    if (engine.device) engine.device->SetTransform(D3DTRANSFORMSTATE_VIEW, m);
}
