// The builder, render and preset descriptors the plug-in manager collected,
// as the scene file reader looks objects' render settings up in them.
#pragma once
#include <span>
#include "dravel/visual.h"

struct tVisualCatalog {
    std::span<qlmVisualUpdatersDescriptor* const> builders;
    std::span<qlmVisualRenderDescriptor* const> renders;
    std::span<qlmRenderPresetDescriptor* const> presets;
};

// Render descriptor kinds by the slot they fill.
constexpr int RK_WIRE_VIEW = 2;       // renderWire
constexpr int RK_WIRE_VIEW_POST = 3;  // renderWirePost
constexpr int RK_3D = 4;              // render
constexpr int RK_3D_POST = 5;         // renderPost
// Builder descriptor kinds.
constexpr int BK_SOLID = 0;
constexpr int BK_WIRE = 1;

// The builder of that kind and id, or NULL.
const qlmVisualUpdatersDescriptor* FindBuilder(const tVisualCatalog& catalog, int kind, DWORD id);
// The render descriptor of that kind whose procedure returns `identity` for
// (NULL, NULL) (a descriptor without a procedure stands for identity 1), or NULL.
const qlmVisualRenderDescriptor* FindRenderer(const tVisualCatalog& catalog, int kind, DWORD identity);
// The preset whose table starts with that id, or NULL.
const qlmRenderPresetDescriptor* FindPreset(const tVisualCatalog& catalog, DWORD id);

// Fills the object's visual table from the six words of CH_OBJECT_RENDER
// (solid builder id, wire builder id, identity words of the wire-view,
// wire-view post, 3D and 3D post renderers).  Words that match nothing leave
// their slots empty.
void ApplyObjectRender(const tVisualCatalog& catalog, const DWORD words[6], qlmVisualUpdaters& visual);
// The six words of CH_OBJECT_RENDER for a visual table.
void ObjectRenderWords(const qlmVisualUpdaters& visual, DWORD words[6]);
