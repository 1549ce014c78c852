/*
 * Draws objects as a glow sprite, as wire or flat-shaded, and builds the descriptors and presets
 * that name these render procedures. For a glow, DummyLightRender finds the object's record in the
 * shared State().lights, ComputeSprite turns the record, the object's matrix and the camera into
 * four vertices, and these are drawn with the texture in State().glow. Each effect saves the
 * engine flags or device states it changes and puts them back after drawing. CreateGlowTexture
 * must fill the texture's pixels first; its surface can follow through RestoreGlowTexture or at
 * the first draw.
 */
#include "sightline/logic/light_effects.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravel/math.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"
#include "sightline/logic/glow_pixels.h"
#include "sightline/logic/plugin_state.h"

namespace sightline {

namespace {

constexpr DWORD kWireColour = 0xC02060FF;

CDirect3D* Engine() { return CurrentState.params.engine; }

tPOINT Row(const tMATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
tPOINT Mirrored(tPOINT p) { return {-p.x, p.y, p.z}; }

float Lerp(float a, float b, float t) { return (1 - t) * a + t * b; }

// The render states the glow sprite changes, saved and put back.
constexpr DWORD kSavedStates[] = {
    D3DRENDERSTATE_ZENABLE,
    D3DRENDERSTATE_ZWRITEENABLE,
    D3DRENDERSTATE_AMBIENT,
    D3DRENDERSTATE_COLORVERTEX,
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE,
    D3DRENDERSTATE_AMBIENTMATERIALSOURCE,
    D3DRENDERSTATE_CULLMODE,
    D3DRENDERSTATE_FILLMODE,
    D3DRENDERSTATE_ALPHABLENDENABLE,
    D3DRENDERSTATE_SRCBLEND,
    D3DRENDERSTATE_DESTBLEND,
    D3DRENDERSTATE_ALPHATESTENABLE,
};

}  // namespace

// Misc value 3 is not touched here. DummyLightRender looks up the record from the object at each
// draw and strips the effect when none is found, so the object must be tied to a live record
// before it is next drawn.
void AssignDummyLightVisual(tObject& o) {
    // The object keeps its generic edits (moving it, and the drawing of its
    // glow, which asks for them).
    o.SetFlag(AF_PRESET_EDITABLE);
    o.visual.presetId = kDummyLightId;
    o.visual.prePass = 3;
    o.visual.render = DummyLightRender;
    o.visual.renderPost = NullRenderer3D;
}

// Also clears the two wire procedures, which assignment never sets, so none left by another effect
// survives.
void UnassignDummyLightVisual(tObject& o) {
    o.SetMiscFlag(3, 0);
    o.visual.render = nullptr;
    o.visual.prePass = 2;
    o.visual.presetId = 1;
    o.visual.renderPost = nullptr;
    o.visual.renderWire = nullptr;
    o.visual.renderWirePost = nullptr;
}

float StretchFactor(float s) { return s > 0.5f ? (s - 0.5f) * 2 * 9 + 1 : 1 - (0.5f - s) * 2 * 0.9f; }

// The rectangle is square, so the width also serves as its height. Samples 0 and 1 are the two
// upper quarters of the texture; 2 and 3 are half as wide and lie side by side from the left edge
// of the lower half.
void SampleRect(uint32_t sample, float& left, float& top, float& width) {
    if (sample == 1) {
        left = 0.5f, top = 0, width = 0.5f;
    } else if (sample == 2 || sample == 3) {
        left = 0.25f * float(sample - 2), top = 0.5f, width = 0.25f;
    } else {
        left = 0, top = 0, width = 0.5f;
    }
}

bool ComputeSprite(const DummyLightRecord& r, const tMATRIX& frame, const qlmViewDescriptor& view, Sprite& out) {
    // Engine coordinates throughout: the camera is held in them.
    const tPOINT P = Mirrored(Row(frame, 3));
    const tPOINT Z = Mirrored(Row(frame, 2));
    tPOINT D = view.engineState.cameraFrom - P;
    const tPOINT V = view.engineState.cameraUp;
    tPOINT R = CrossProduct(D, V);
    // R and D become unit vectors here, so the camera's distance does not enter the sprite's size.
    // The test also applies to a fixed-facing sprite, although its R and U are replaced below. On
    // false, out is left as it was.
    if (NormalizeVector(R) < MINFLOAT || NormalizeVector(D) < MINFLOAT) return false;
    tPOINT U = CrossProduct(R, D);
    NormalizeVector(U);
    // The object's own first two axes replace the camera-facing ones, so the sprite turns with the
    // object.
    if (r.options & DLO_FIXED_FACING) {
        R = Mirrored(Row(frame, 0));
        U = Mirrored(Row(frame, 1));
    }

    // At least two phases are needed because phases[i + 1] is read below; the upper bound keeps
    // that read inside the array.
    const uint32_t count = r.phaseCount < 2 ? 2 : (r.phaseCount > kMaxPhases ? kMaxPhases : r.phaseCount);
    uint32_t i = 0;
    float t = 0;
    // Finds the pair of phases around the frame. With times 0, 10 and 40 and frame 25, i stops at
    // 1 and t = (25 - 10) / 30 = 0.5. Without animation i and t stay 0, which shows the first
    // phase. Two phases at the same time give a span of 0, and t stays 0 instead of dividing by
    // it.
    if (!(r.options & DLO_NO_ANIMATION)) {
        while (i < count - 2 && r.phases[i + 1].time < r.frame) ++i;
        const float span = float(r.phases[i + 1].time) - float(r.phases[i].time);
        t = span > 0 ? (float(r.frame) - float(r.phases[i].time)) / span : 0.0f;
        if (t < 0) t = 0;
        if (t > 1) t = 1;
    }
    const DummyLightPhase& a = r.phases[i];
    const DummyLightPhase& b = r.phases[i + 1];

    R *= StretchFactor(Lerp(a.xStretch, b.xStretch, t));
    U *= StretchFactor(Lerp(a.yStretch, b.yStretch, t));

    const float c = GetCosAB(Z, D);
    // Fade is 0 when the object's Z axis points at the camera and 1 when it points away. With a
    // range of 0.5 and an angle of 60 degrees, fade is 0.25 and f becomes 1 - 0.25 / 0.5 = 0.5;
    // from 90 degrees on f is 0. The factor scales both size and opacity.
    const float fade = (1 - c) * 0.5f;
    float f = Lerp(a.fovRange, b.fovRange, t);
    if (f < fade) f = 0;
    if (f > MINFLOAT) f = 1 - fade / f;

    float left, top, w;
    SampleRect(r.textureSample, left, top, w);
    // Strip order: the two corners at -R come first, then the two at +R. The uv rows below must
    // keep the same order or the picture is twisted.
    const tPOINT offsets[4] = {-R - U, -R + U, R - U, R + U};
    const float uv[4][2] = {{left, top}, {left, top + w}, {left + w, top}, {left + w, top + w}};

    auto channel = [&](int shift) {
        // The blend is cut to a whole number, so halfway between 0 and 255 gives 127.
        return static_cast<uint32_t>(Lerp(float((a.colour >> shift) & 0xFF), float((b.colour >> shift) & 0xFF), t)) &
               0xFF;
    };
    float alpha = f * Lerp(a.opacity, b.opacity, t) * 255.0f;
    // Written as a negated test so that a value that is not a number also becomes 0 before the
    // cast to an integer.
    if (!(alpha > 0)) alpha = 0;
    if (alpha > 255) alpha = 255;
    const DWORD colour = static_cast<DWORD>(alpha) << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    for (int k = 0; k < 4; ++k) {
        // 0.15 * f * size is half the edge before stretching: size 10 at full strength reaches 1.5
        // units to each side of the centre. At f = 0 all four corners fall on the centre.
        const tPOINT p = P + offsets[k] * (0.15f * f * r.size);
        out.corners[size_t(k)] = D3DLVERTEX{p.x, p.y, p.z, 0, colour, 0, uv[k][0], uv[k][1]};
    }
    return true;
}

// The shading bits are cleared and colour1 replaced just for this object; both are engine-wide, so
// they must be restored before returning or later objects would be drawn with them.
DWORD WireframeRender(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return kWireframeId;
    CDirect3D* e = Engine();
    if (!e || !object || !view) return 0;
    const DWORD flags = e->deviceFlags;
    const DWORD colour = e->renderState.colour1;
    e->renderState.colour1 = kWireColour;
    e->deviceFlags = flags & ~ENG_SHADING_MASK;
    if (view->viewMode == VM_3D)
        e->RenderBlocks(object->renderBlocks, object->renderBlockCount);
    else
        e->Non3DWireDraw(object->wireBlocks, &view->rect, 0, 0);
    e->deviceFlags = flags;
    e->renderState.colour1 = colour;
    return 0;
}

// The view is not needed, so a call with an object but no view still draws.
DWORD FlatShadedRender(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return kFlatShadedId;
    CDirect3D* e = Engine();
    if (!e || !object) return 0;
    const DWORD flags = e->deviceFlags;
    e->deviceFlags = flags | ENG_SHADING_FLAT;
    e->RenderBlocks(object->renderBlocks, object->renderBlockCount);
    // The refresh runs while the flat flag is still set; the flags are put back only after it.
    object->requireFlags |= RQ_REFRESH;
    object->DoWhatRequire(RQ_NONE);
    e->deviceFlags = flags;
    return 0;
}

// An object that does not allow generic edits is not drawn, which is why AssignDummyLightVisual
// sets AF_PRESET_EDITABLE.
DWORD DummyLightRender(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return kDummyLightId;
    CDirect3D* e = Engine();
    if (!e || !e->device || !object || !view || !object->AllowGenericEdit()) return 0;
    const DummyLightRecord* r = FindEffectRecord(State().lights, object);
    if (!r) {
        // The record has gone: the object drops the effect.
        object->SetMiscFlag(3, 0);
        qlmVisualUpdaters& v = object->visual;
        v.presetId = v.wireBuilderId = 0;
        v.render = v.renderPost = v.renderWire = v.renderWirePost = nullptr;
        return 0;
    }
    // The glow gets its surface at its first draw on a device.
    tTextureBlock& glow = State().glow;
    if (!glow.surface && glow.pixels) RestoreTexture(&glow, e->device);
    Sprite sprite;
    // Stands before the first state change, so leaving here has nothing to restore.
    if (!ComputeSprite(*r, object->matrix, *view, sprite)) return 0;

    tRenderDevice& d = *e->device;
    // Sized from kSavedStates and filled in its order. A render state newly set below must be
    // added to that list, or it stays changed after the sprite.
    DWORD saved[sizeof kSavedStates / sizeof kSavedStates[0]];
    for (size_t k = 0; k < std::size(kSavedStates); ++k) saved[k] = d.GetRenderState(kSavedStates[k]);
    DWORD stage[3][2];
    for (DWORD s = 0; s < 3; ++s) {
        stage[s][0] = d.GetTextureStageState(s, D3DTSS_COLOROP);
        stage[s][1] = d.GetTextureStageState(s, D3DTSS_ALPHAOP);
    }
    d.SetRenderState(D3DRENDERSTATE_ZENABLE, (r->options & DLO_Z_TEST) ? 1 : 0);
    d.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, (r->options & DLO_Z_WRITE) ? 1 : 0);
    d.SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF);
    d.SetRenderState(D3DRENDERSTATE_COLORVERTEX, 1);
    d.SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    d.SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    // A fixed-facing sprite can be seen from behind, so neither side may be culled.
    d.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    d.SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
    d.SetTexture(0, glow.surface);
    d.SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
    d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    // With the source weighted by its alpha and the destination by one, the glow adds light to
    // what is already drawn and cannot darken it.
    d.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    // The colour is texture plus vertex colour, capped at white; the alpha is their product, so
    // the vertex alpha from ComputeSprite fades the whole sprite.
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    for (DWORD s = 1; s < 3; ++s) {
        d.SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d.SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, sprite.corners.data(), 4);

    for (size_t k = 0; k < std::size(kSavedStates); ++k) d.SetRenderState(kSavedStates[k], saved[k]);
    for (DWORD s = 0; s < 3; ++s) {
        d.SetTextureStageState(s, D3DTSS_COLOROP, stage[s][0]);
        d.SetTextureStageState(s, D3DTSS_ALPHAOP, stage[s][1]);
    }
    d.SetTexture(0, 0);
    return 0;
}

// Inside this function Row means the struct below, not the matrix helper above. Each call
// allocates a new descriptor.
qlmVisualRenderDescriptor* MakeRenderDescriptor(int index, QLModule module) {
    struct Row {
        const char* name;
        tRenderProc render;
        bool settings;
        int kind;
        int pass;
    };
    static constexpr Row kRows[] = {
        {"Always WIREFRAME rendering", WireframeRender, false, 4, 2},
        {"Always WIREFRAME rendering", WireframeRender, false, 2, 2},
        {"Always FLAT-SHADED rendering", FlatShadedRender, false, 4, 2},
        {"Always FLAT-SHADED rendering", FlatShadedRender, false, 2, 2},
        {"Dummy Light", DummyLightRender, true, 4, 3},
        {"Dummy Light", NullRenderer3D, false, 5, 2},
    };
    if (index < 0 || index >= int(std::size(kRows))) return nullptr;
    const Row& row = kRows[index];
    auto* d = new qlmVisualRenderDescriptor(row.name);
    d->render = row.render;
    d->kind = row.kind;
    d->pass = row.pass;
    // Just the two Dummy Light rows carry the module: index 4 has it with a settings creator,
    // index 5 without one, and index 6 gives null.
    if (index >= 4) d->module = module;
    if (row.settings) d->createSettings = DummyLightSettingsCreator();
    return d;
}

// The wire and flat presets set render and renderWire to the same procedure. The default branch is
// reached by index 2 alone, since the range is checked first.
qlmRenderPresetDescriptor* MakeRenderPreset(int index, QLModule module) {
    if (index < 0 || index > 2) return nullptr;
    static constexpr const char* kNames[] = {"Always WIREFRAME rendering", "Always FLAT-SHADED rendering",
                                             "Dummy Light"};
    auto* d = new qlmRenderPresetDescriptor(kNames[index]);
    d->module = module;
    switch (index) {
        case 0:
            d->visual.presetId = kWireframeId;
            d->visual.render = d->visual.renderWire = WireframeRender;
            break;
        case 1:
            d->visual.presetId = kFlatShadedId;
            d->visual.render = d->visual.renderWire = FlatShadedRender;
            break;
        default:
            d->visual.presetId = kDummyLightId;
            d->visual.render = DummyLightRender;
            d->visual.renderPost = NullRenderer3D;
            d->flags = 1;  // objects of the preset stay generically editable
            d->createSettings = DummyLightSettingsCreator();
            break;
    }
    return d;
}

// A missing parameter block or a failed resource load falls through to the pixels made by
// GlowPixels. False means that this second way failed too.
bool CreateGlowTexture(tProcParams* params, tTextureBlock& block) {
    block.width = block.height = kGlowTextureSize;
    if (params && CreateTextureFromResource(params, &block, kGlowTextureResource)) return true;
    const std::vector<uint8_t> bytes = GlowPixels();
    return CreateTextureFromBytes(&block, bytes.data(), bytes.size()) != 0;
}

void RestoreGlowTexture(tTextureBlock& block, CDirect3D* engine) {
    // Without a device this does nothing; DummyLightRender then makes the surface when it first
    // draws.
    if (engine && engine->device) RestoreTexture(&block, engine->device);
}

}  // namespace sightline
