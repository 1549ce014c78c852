// The program's default visual procedures: the block procedures of the
// default solid and wire builders and the three default renderers, and their
// installation into the library's default table stdVisual.
//
// The procedures find the engine in CurrentState.params.engine and the level
// in CurrentState; without an engine they build with no device flags and no
// markers, and the renderers draw nothing.
#pragma once
#include "dravel/visual.h"

// Identity word of the default renderers (their result for (NULL, NULL)).
constexpr DWORD DEFAULT_RENDERER_ID = 1;

// Block procedures; each returns 0.
DWORD ReleaseRenderBlocks(tObject* object);
DWORD CreateRenderBlocks(tObject* object);
DWORD UpdateRenderBlocks(tObject* object);
DWORD ReleaseWireBlocks(tObject* object);
DWORD CreateWireBlocks(tObject* object);
DWORD UpdateWireBlocks(tObject* object);

// Renderers: (NULL, NULL) returns DEFAULT_RENDERER_ID and draws nothing;
// otherwise they draw and return 0.
DWORD DrawSolidBlocks(tObject* object, qlmViewDescriptor* view);
DWORD Draw3DWireBlocks(tObject* object, qlmViewDescriptor* view);
DWORD DrawViewWireBlocks(tObject* object, qlmViewDescriptor* view);

// Puts each of the ten procedures into its stdVisual slot when that slot is
// still empty; filled slots, the builder ids and the pass indices stay.
void InstallDefaultVisualUpdaters();
