// The three render effects of sightline: the Dummy Light glow sprite, and the
// objects that are always drawn as wire or always flat-shaded; their
// descriptors and presets, and the glow texture.
#pragma once
#include <array>

#include "dravel/object.h"
#include "dravel/visual.h"
#include "fennick/blocks.h"
#include "fennick/d3ddevice.h"
#include "sightline/logic/dummy_lights.h"

class CDirect3D;

namespace sightline {

constexpr DWORD kWireframeId = 16;
constexpr DWORD kFlatShadedId = 17;
constexpr int kGlowTextureResource = 106;
constexpr int kGlowTextureSize = 256;

// The visual settings of an object that shows the Dummy Light effect, and the
// plain ones it gets back when the effect is taken away (misc value 3 = 0).
// The object is marked AF_PRESET_EDITABLE on assignment and keeps the mark,
// so it stays generically editable under either builder id.
void AssignDummyLightVisual(tObject& o);
void UnassignDummyLightVisual(tObject& o);

// Render procedures (identity words for (NULL, NULL)).
DWORD WireframeRender(tObject* object, qlmViewDescriptor* view);
DWORD FlatShadedRender(tObject* object, qlmViewDescriptor* view);
DWORD DummyLightRender(tObject* object, qlmViewDescriptor* view);

// GetRenderingDescriptor and GetRenderingPresets: a new descriptor for index
// 0.. (NULL past the table); `module` is the plug-in's.
qlmVisualRenderDescriptor* MakeRenderDescriptor(int index, QLModule module);
qlmRenderPresetDescriptor* MakeRenderPreset(int index, QLModule module);

// The sprite of a record at an object for a view: four lit vertices in strip
// order, engine coordinates (x negated).  False when the sprite cannot be
// oriented (camera on the dummy, up along the line of sight).
struct Sprite {
    std::array<D3DLVERTEX, 4> corners;
};
bool ComputeSprite(const DummyLightRecord& r, const tMATRIX& frame, const qlmViewDescriptor& view, Sprite& out);
// The stretch factor of a stretch value (0.5 gives 1, 0 gives 0.1, 1 gives 10).
float StretchFactor(float s);
// Texture rectangle (left, top, width) of a sample 0-3 (others as 0).
void SampleRect(uint32_t sample, float& left, float& top, float& width);

// The settings creator of the Dummy Light effect (dialog 104).
tSettingsCreator DummyLightSettingsCreator();

// The glow texture: made from resource 106 of the module, or drawn in code
// when the module has none; then its surface on the engine's device.
bool CreateGlowTexture(tProcParams* params, tTextureBlock& block);
void RestoreGlowTexture(tTextureBlock& block, CDirect3D* engine);

}  // namespace sightline
