// Device state the scene controller sets around its render passes.
//
// Render3D and RenderWire set the viewport, lights, ambient colour, culling,
// depth test, texture stages and the view transform of the engine's device
// between their passes, through this interface.  CRenderStates only keeps the
// values (what is read back is what was set); CDeviceRenderStates, the
// scene's default, hands them to the engine's device (tRenderDevice) and
// reads them back from it.  Tests put their own recording subclass in.
#pragma once
#include "fennick/direct3d.h"
#include "sdk/types.h"

enum class tCullMode : int { None = 1, Clockwise = 2, CounterClockwise = 3 };

namespace qlm {

class CRenderStates {
public:
    virtual ~CRenderStates() = default;

    virtual void SetViewport(CDirect3D& /*engine*/, int x, int y, int width, int height) {
        viewport_[0] = x, viewport_[1] = y, viewport_[2] = width, viewport_[3] = height;
    }
    virtual DWORD GetAmbient(CDirect3D& /*engine*/) { return ambient_; }
    virtual void SetAmbient(CDirect3D& /*engine*/, DWORD colour) { ambient_ = colour; }
    virtual void SetCulling(CDirect3D& /*engine*/, tCullMode mode) { cull_ = mode; }
    virtual int GetDepthTest(CDirect3D& /*engine*/) { return depthTest_; }
    virtual void SetDepthTest(CDirect3D& /*engine*/, int on) { depthTest_ = on ? 1 : 0; }
    // D3DCMP_ numbers.
    virtual void SetDepthFunc(CDirect3D& /*engine*/, DWORD func) { depthFunc_ = func; }
    // Stages 0 .. count-1 lose their textures and get colour and alpha
    // operations disabled.
    virtual void DisableTextureStages(CDirect3D& /*engine*/, int /*count*/) {}
    // The directional light: `dir` points from the scene toward the light,
    // in scene axes.
    virtual void SetLightDirection(CDirect3D& /*engine*/, const tPOINT& dir) { lightDir_ = dir; }
    virtual void SetLightPosition(CDirect3D& /*engine*/, const tPOINT& pos) { lightPos_ = pos; }
    // CDirect3D::UpdateLights: the light settings take effect.
    virtual void UpdateLights(CDirect3D& /*engine*/) {}
    virtual tMATRIX GetViewTransform(CDirect3D& /*engine*/) { return view_; }
    virtual void SetViewTransform(CDirect3D& /*engine*/, const tMATRIX& m) { view_ = m; }

protected:
    int viewport_[4] = {0, 0, 0, 0};
    DWORD ambient_ = 0xFFFFFF;
    tCullMode cull_ = tCullMode::CounterClockwise;
    int depthTest_ = 1;
    DWORD depthFunc_ = 4;  // D3DCMP_LESSEQUAL
    tPOINT lightDir_ = {0, 0, 1};
    tPOINT lightPos_ = {0, 0, 0};
    tMATRIX view_ = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

// The states of the engine's device (nothing happens without a device).
class CDeviceRenderStates : public CRenderStates {
public:
    void SetViewport(CDirect3D& engine, int x, int y, int width, int height) override;
    DWORD GetAmbient(CDirect3D& engine) override;
    void SetAmbient(CDirect3D& engine, DWORD colour) override;
    void SetCulling(CDirect3D& engine, tCullMode mode) override;
    int GetDepthTest(CDirect3D& engine) override;
    void SetDepthTest(CDirect3D& engine, int on) override;
    void SetDepthFunc(CDirect3D& engine, DWORD func) override;
    void DisableTextureStages(CDirect3D& engine, int count) override;
    void SetLightDirection(CDirect3D& engine, const tPOINT& dir) override;
    tMATRIX GetViewTransform(CDirect3D& engine) override;
    void SetViewTransform(CDirect3D& engine, const tMATRIX& m) override;
};

}  // namespace qlm
