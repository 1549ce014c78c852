// The plug-in's calls over its effects: start and close, the periodic
// animation, the device and document hooks, the scene chunks and the
// descriptors it offers the program.
#pragma once
#include "sdk/procparams.h"

struct qlmVisualRenderDescriptor;
struct qlmRenderPresetDescriptor;

namespace ambience {

// Raw 32-bit pixel resources of the module.
inline constexpr int kSmokeTextureResource = 110;
inline constexpr int kHighlightTextureResource = 125;
// Ticks of 30 ms before the first animation call.
inline constexpr int kAnimationDelay = 60;

DWORD SafeLoad(tProcParams* params);
DWORD Unload(tProcParams* params);
// The periodic callback: one tick of every record; PR_REDRAW_3D while any
// record exists.
DWORD Animate(tProcParams* params);
// Device changed: the texture surfaces are made anew on the current device.
DWORD RestoreTextures(tProcParams* params);
// New or loaded document: every record goes.
DWORD CleanUp(tProcParams* params);

DWORD WriteChunks(tProcParams* params);
DWORD ReadChunk(tProcParams* params);

qlmVisualRenderDescriptor* RenderingDescriptor(tProcParams* params);
qlmRenderPresetDescriptor* RenderingPreset(tProcParams* params);

}  // namespace ambience
