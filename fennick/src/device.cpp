// The null device and the null backend: nothing is drawn, nothing changes.
#include "fennick/device.h"

// Supplies the do-nothing behaviour that CDirect3D runs on when it has been given no other
// backend. Setup calls report 1, so the engine's start-up path carries on without a real device,
// while input handlers report 0. Arguments are ignored throughout, and no call touches the engine
// passed to it.
tRenderDevice::~tRenderDevice() = default;

// The handle is 0 for any input, so no surface exists that would need releasing.
uintptr_t tRenderDevice::CreateSurface(const DWORD*, int, int, tPixelOrder) { return 0; }

void tRenderDevice::ReleaseSurface(uintptr_t) {}

void tRenderDevice::ApplyMaterial(const tMaterialRecord&, tTextureSet&, DWORD, DWORD) {}

tRenderBackend::~tRenderBackend() = default;

int tRenderBackend::Init(CDirect3D&, QWidget*) { return 1; }

void tRenderBackend::Enable(CDirect3D&, int) {}

int tRenderBackend::SelectDevice(CDirect3D&) { return 1; }

int tRenderBackend::Prepare3DEnvironment(CDirect3D&, int, int, const RECT*) { return 1; }

void tRenderBackend::Cleanup3DEnvironment(CDirect3D&) {}

void tRenderBackend::DeviceFlagsChanged(CDirect3D&, DWORD) {}

void tRenderBackend::RenderBlocks(CDirect3D&, tRenderBlock*, int) {}

void tRenderBackend::Non3DWireDraw(CDirect3D&, tWireBlock*, const RECT*, int, int) {}

void tRenderBackend::SetWireView(CDirect3D&, const qlmViewDescriptor*, const tPOINT*, const tPOINT*) {}

void tRenderBackend::ShowFrame(CDirect3D&, const RECT*, const RECT*) {}

void tRenderBackend::ShowFrame(CDirect3D&, CDC*, int, int) {}

void tRenderBackend::DrawTexturedRect(CDirect3D&, const RECT*, int, int, int, int, const RECT*) {}

void tRenderBackend::ChangeViewPosition(CDirect3D&) {}

// CDirect3D hands this 0 straight back to its caller, as it does for the mouse and key handlers
// below.
int tRenderBackend::OnButtonDown(CDirect3D&, DWORD, POINT) { return 0; }

int tRenderBackend::OnMouseMove(CDirect3D&, DWORD, POINT) { return 0; }

int tRenderBackend::OnKeyDown(CDirect3D&, DWORD, DWORD, DWORD) { return 0; }
