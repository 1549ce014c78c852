// The null device's state calls and the null backend's back-buffer lock:
// nothing is kept, nothing is drawn.
#include "fennick/device.h"

// Setters here discard their arguments, so a getter's answer never depends on an earlier call.
// Code that saves a state, changes it and puts it back still runs, but reads fixed values: zeros,
// an empty viewport or an identity matrix.
void tRenderDevice::Clear(const RECT*, DWORD, DWORD, float, DWORD) {}

void tRenderDevice::SetViewport(const RECT&) {}

RECT tRenderDevice::GetViewport() const { return RECT{0, 0, 0, 0}; }

void tRenderDevice::SetRenderState(DWORD, DWORD) {}

DWORD tRenderDevice::GetRenderState(DWORD) const { return 0; }

void tRenderDevice::SetTexture(DWORD, uintptr_t) {}

uintptr_t tRenderDevice::GetTexture(DWORD) const { return 0; }

void tRenderDevice::SetTextureStageState(DWORD, DWORD, DWORD) {}

DWORD tRenderDevice::GetTextureStageState(DWORD, DWORD) const { return 0; }

void tRenderDevice::SetTransform(DWORD, const D3DMATRIX&) {}

D3DMATRIX tRenderDevice::GetTransform(DWORD) const {
    D3DMATRIX m{};
    // Ones on the diagonal make an identity, so a caller that multiplies by the result leaves its
    // points unchanged.
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

void tRenderDevice::SetLightDirection(const tPOINT*) {}

void tRenderDevice::DrawPrimitive(DWORD, DWORD, const void*, DWORD) {}

DWORD tRenderDevice::ComputeSphereVisibility(const tPOINT&, float) { return 0; }

// Callers must be ready for a null image.
QImage* tRenderBackend::LockBackBuffer(CDirect3D&, const RECT*) { return nullptr; }

void tRenderBackend::UnlockBackBuffer(CDirect3D&) {}
