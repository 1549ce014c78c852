/*
 * Draws the two effects as textured, camera-facing quads. The render procedures answer an identity
 * query when both arguments are null; otherwise they find the object's record in the shared
 * effects store, make sure its texture has a surface, and hand over to the drawing functions.
 * Those save the render states they list, set up blending and texture stage 0, find the two keys
 * around a particle's age or a viewing angle, and interpolate between them for size, turn and
 * colour. The saved states go back by destructor, so an early return in the middle of drawing
 * restores them too.
 */
#include "ambience/logic/render.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "dravel/math.h"
#include "dravel/object.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"

namespace ambience {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The sprites face the eye; with the scene's x mirrored on the device their
// corners turn the other way round, so they are drawn from both sides.
constexpr DWORD kSpriteCulling = D3DCULL_NONE;
// Side of a highlight sprite in pixels (before its expansion).
constexpr float kHighlightPixels = 40.0f;
// Radius of the sphere at a highlight's centre whose visibility decides
// whether it is drawn.
constexpr float kHiddenTestRadius = 0.1f;

// World length of `pixels` at `distance` from the eye of a 3D view: its
// field of view spans the height of its rectangle.
float PixelsAtDistance(float pixels, float distance, const qlmViewDescriptor& view) {
    // Written as a negated comparison so that a NaN also falls back to the default. At 180 degrees
    // or more the tangent below would blow up or change sign.
    float fov = view.engineState.fieldOfView;
    if (!(fov > 0.0f) || fov >= 180.0f) fov = DEFAULT_FIELD_OF_VIEW;
    const int height = view.rect.bottom - view.rect.top;
    // An empty or inverted rectangle would mean dividing by zero or a negative length, so the
    // general screen conversion answers instead.
    if (height <= 0) return ScreenToDist(pixels, &view);
    // Dividing by 360 instead of 180 gives half the field of view in radians, and twice its
    // tangent times the distance is the visible height. With 90 degrees, a height of 400 and a
    // distance of 10, 40 pixels become 40 * 2 * 10 * 1 / 400 = 2 units.
    return pixels * 2.0f * distance * std::tan(fov * kPi / 360.0f) / float(height);
}

// The render states an effect changes, saved and put back around its drawing.
class tSavedStates {
public:
    // The values are read here, so the object must be built before the first state is changed. It
    // keeps a reference to the device, which has to outlive it.
    tSavedStates(tRenderDevice& device, std::initializer_list<DWORD> states) : device_(device) {
        for (DWORD s : states) saved_.push_back({s, device.GetRenderState(s)});
    }
    // Runs on every way out of the drawing. Stage 0 is unbound as well, so the effect's texture
    // does not stay attached for whatever is drawn next.
    ~tSavedStates() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) device_.SetRenderState(it->first, it->second);
        device_.SetTexture(0, 0);
    }
    // A copy would put the states back a second time, possibly over changes made in between.
    tSavedStates(const tSavedStates&) = delete;
    tSavedStates& operator=(const tSavedStates&) = delete;

private:
    tRenderDevice& device_;
    std::vector<std::pair<DWORD, DWORD>> saved_;
};

// Both operations combine the texture with the interpolated vertex colour; the caller picks how.
// Smoke multiplies colour and alpha, while highlights add the colours and multiply only the alpha.
void SetStage0(tRenderDevice& d, uintptr_t surface, DWORD colourOp, DWORD alphaOp) {
    d.SetTexture(0, surface);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_COLOROP, colourOp);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    // Stages 1 and 2 are switched off so that operations left there by earlier drawing do not
    // alter the result of stage 0.
    for (DWORD stage : {1u, 2u}) {
        d.SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d.SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

// Channel byte `shift` of two colours, interpolated and truncated.
// The states a camera-facing sprite is drawn with: depth-tested but not
// written, lit by its vertex colour, both sides, blended over what is drawn
// with `destBlend` for the destination.
void SetSpriteStates(tRenderDevice& device, DWORD destBlend) {
    device.SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    // With depth writes on, the transparent corners of one quad would hide the quads drawn behind
    // it later.
    device.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
    device.SetRenderState(D3DRENDERSTATE_COLORVERTEX, 1);
    device.SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    device.SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    device.SetRenderState(D3DRENDERSTATE_CULLMODE, kSpriteCulling);
    device.SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
    device.SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    // The source is weighted by its alpha in both effects. With an inverse-alpha destination the
    // smoke covers what is behind it; with a destination of one the highlight only adds light.
    device.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRENDERSTATE_DESTBLEND, destBlend);
}

// Works on one channel and leaves it in its own place, so the results can be joined with OR. The
// clamp keeps an overshoot from spilling into the neighbouring channel; the cast drops the
// fraction, so 127.5 gives 127.
DWORD LerpByte(const tSegment& s, DWORD a, DWORD b, int shift) {
    const float v = Lerp(s, float((a >> shift) & 0xFF), float((b >> shift) & 0xFF));
    return DWORD(std::clamp(v, 0.0f, 255.0f)) << shift;
}

// The alpha comes from the opacity alone and the high bytes of both key colours are ignored. An
// opacity of 0.5 gives 127, that is 0x7F000000 before the colour channels are joined in.
DWORD LerpColour(const tSegment& s, DWORD a, DWORD b, float opacity) {
    const DWORD alpha = DWORD(std::clamp(opacity * 255.0f, 0.0f, 255.0f));
    return alpha << 24 | LerpByte(s, a, b, 16) | LerpByte(s, a, b, 8) | LerpByte(s, a, b, 0);
}

// Position, normal, diffuse colour, one texture pair.
struct tSmokeVertex {
    tPOINT position;
    tPOINT normal;
    DWORD colour;
    float tu, tv;
};
constexpr DWORD kSmokeFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The device reads vertices by the format flags, so the struct must have no padding: 12 bytes of
// position, 12 of normal, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(tSmokeVertex) == 36);

tRenderDevice* EditorDevice() {
    CDirect3D* engine = CurrentState.params.engine;
    return engine ? engine->device : nullptr;
}

}  // namespace

// The quad's axes are worked out once per call, then each started particle is drawn on its own, in
// list order and without sorting by depth.
void DrawSmoke(tRenderDevice& device, const tEffects& effects, const tSmokeMachine& m, const tObject& object,
               const qlmViewDescriptor& view) {
    tSavedStates saved(device, {D3DRENDERSTATE_ZENABLE, D3DRENDERSTATE_ZWRITEENABLE, D3DRENDERSTATE_COLORVERTEX,
                                D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DRENDERSTATE_DIFFUSEMATERIALSOURCE,
                                D3DRENDERSTATE_CULLMODE, D3DRENDERSTATE_FILLMODE, D3DRENDERSTATE_ALPHABLENDENABLE,
                                D3DRENDERSTATE_SRCBLEND, D3DRENDERSTATE_DESTBLEND});
    const tPOINT E = view.engineState.cameraFrom;
    const tPOINT T = view.engineState.cameraAt;
    const tPOINT U = view.engineState.cameraUp;
    tPOINT right = CrossProduct(E, U);
    tPOINT back = E - T;
    const tPOINT P = GetMatrixPosition(object.matrix);
    const tPOINT swapped{P.x, P.z, P.y};
    // Nothing is drawn when the object is nearer to the eye than to the camera's target. An object
    // 3 units from the eye and 7 from the target is skipped.
    if (Dist3D(swapped, T) > Dist3D(swapped, E)) return;
    NormalizeVector(right);
    NormalizeVector(back);

    SetSpriteStates(device, D3DBLEND_INVSRCALPHA);
    SetStage0(device, effects.smokeTexture.surface, D3DTOP_MODULATE, D3DTOP_MODULATE);

    // The corners run left-bottom, left-top, right-bottom, right-top, the order a four-vertex
    // strip needs to form a quad. The texture pairs below follow the same order, and reordering
    // one without the other twists the image.
    const tPOINT corners[4] = {(right * -1.0f - U) * 0.5f, (U - right) * 0.5f, (right - U) * 0.5f, (right + U) * 0.5f};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const tParticle& p : m.particles) {
        // A particle still counting down its delay has not appeared yet.
        if (p.delay > 0) continue;
        const tSegment s = SmokeSegment(m, p.age);
        const tSmokeKey& a = m.keys[s.j];
        const tSmokeKey& b = m.keys[s.next];
        const float scale = Lerp(s, a.expansion, b.expansion) * m.size;
        tPOINT W;
        TransformPoint(W, p.position, object.matrix);
        // The x axis is mirrored here, after the object's matrix has been applied, because the
        // device shows the scene with x reversed.
        const tPOINT offset{-W.x, W.y, W.z};
        const DWORD colour = LerpColour(s, a.colour, b.colour, Lerp(s, a.density, b.density));
        tSmokeVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            // Rotation works in place, so each particle turns a copy and the shared corners stay
            // unrotated for the next one.
            tPOINT c = corners[i];
            RotateAround(c, back, p.angle, nullptr);
            quad[i] = {c * scale + offset, back, colour, uv[i][0], uv[i][1]};
        }
        device.DrawPrimitive(D3DPT_TRIANGLESTRIP, kSmokeFvf, quad, 4);
    }
}

void DrawHighlight(tRenderDevice& device, const tEffects& effects, const tHighlight& h, const tObject& object,
                   const qlmViewDescriptor& view) {
    tSavedStates saved(device, {D3DRENDERSTATE_ZENABLE, D3DRENDERSTATE_ZWRITEENABLE, D3DRENDERSTATE_COLORVERTEX,
                                D3DRENDERSTATE_AMBIENT, D3DRENDERSTATE_DIFFUSEMATERIALSOURCE,
                                D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DRENDERSTATE_CULLMODE, D3DRENDERSTATE_FILLMODE,
                                D3DRENDERSTATE_ALPHABLENDENABLE, D3DRENDERSTATE_SRCBLEND, D3DRENDERSTATE_DESTBLEND});
    const tPOINT E = view.engineState.cameraFrom;
    const tPOINT U = view.engineState.cameraUp;
    tPOINT right = CrossProduct(E, U);
    const tPOINT P = GetMatrixPosition(object.matrix);
    tPOINT toEye = E - P;
    const tPOINT Z = GetMatrixZVector(object.matrix);
    // Pixel sizes convert at the object's distance; the view's descriptor
    // itself is not changed.
    const tPOINT swapped{P.x, P.z, P.y};
    const float distance = Dist3D(swapped, E);
    if (Dist3D(swapped, P) > distance) return;
    NormalizeVector(right);
    NormalizeVector(toEye);
    // The camera's up vector need not be at right angles to the line to the eye, so an up that
    // lies in the sprite's plane is rebuilt from the other two axes.
    tPOINT up = CrossProduct(right, toEye);
    NormalizeVector(up);
    // Because the side grows with distance, the sprite covers about the same number of pixels near
    // and far.
    const float size = PixelsAtDistance(kHighlightPixels, distance, view);

    device.SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF);
    SetSpriteStates(device, D3DBLEND_ONE);
    SetStage0(device, effects.highlightTexture.surface, D3DTOP_ADD, D3DTOP_MODULATE);

    // A glare whose centre lies behind what is drawn shows nothing, not a
    // ring around the edges of what hides it.
    const tPOINT offset{-P.x, P.y, P.z};
    if (device.ComputeSphereVisibility(offset, kHiddenTestRadius) & D3DSTATUS_ZNOTVISIBLE) return;

    // The eye's x is negated before the object's position is subtracted, which is why the two x
    // values appear as a negated sum.
    const float cos = GetCosAB(Z, tPOINT{-(E.x + P.x), E.y - P.y, E.z - P.z});
    // Maps the cosine from -1..1 to 0..1, the scale of the key positions: 1 when the object's z
    // axis points at the eye, 0.5 side on, 0 when it points away.
    const float a = (cos + 1.0f) / 2.0f;
    const tSegment s = HighlightSegment(h, a);
    const tHighlightKey& k0 = h.keys[s.j];
    const tHighlightKey& k1 = h.keys[s.next];
    // A key rotation of 1 is half a turn.
    const float turn = Lerp(s, k0.rotation, k1.rotation) * kPi;
    const float scale = Lerp(s, k0.expansion, k1.expansion) * h.size;
    const DWORD colour = LerpColour(s, k0.colour, k1.colour, Lerp(s, k0.opacity, k1.opacity));
    // The texture is a sheet of three by three samples, numbered row by row. Sample 5 is column 2,
    // row 1, so u runs from 2/3 to 1 and v from 1/3 to 2/3.
    const float c = float(h.sample % 3), r = float(h.sample / 3);
    const tPOINT corners[4] = {(right * -1.0f - up) * (size / 2), (up - right) * (size / 2), (right - up) * (size / 2),
                               (right + up) * (size / 2)};
    const float uv[4][2] = {{c / 3, r / 3}, {c / 3, (r + 1) / 3}, {(c + 1) / 3, r / 3}, {(c + 1) / 3, (r + 1) / 3}};
    D3DLVERTEX quad[4];
    for (int i = 0; i < 4; ++i) {
        tPOINT corner = corners[i];
        RotateAround(corner, toEye, turn, nullptr);
        corner = corner * scale + offset;
        // The two zeros are the reserved field and the specular colour of the pre-lit vertex.
        quad[i] = {corner.x, corner.y, corner.z, 0, colour, 0, uv[i][0], uv[i][1]};
    }
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, quad, 4);
}

namespace {

// A texture whose pixels are read but that has no surface on the device yet
// gets one now.
void EnsureSurface(tTextureBlock& block, tRenderDevice& device) {
    if (block.pixels && !block.surface) RestoreTexture(&block, &device);
}

}  // namespace

// Only a call with both pointers null is the identity query. One null pointer, no device, or an
// object closed to generic edits draws nothing and returns 0.
DWORD SmokeRender(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return kSmokeIdentity;
    tRenderDevice* device = EditorDevice();
    if (!object || !view || !device || !object->AllowGenericEdit()) return 0;
    tEffects& effects = Effects();
    if (const tSmokeMachine* m = FindEffectRecord(effects, object)) {
        EnsureSurface(effects.smokeTexture, *device);
        DrawSmoke(*device, effects, *m, *object, *view);
    }
    return 0;
}

DWORD HighlightRender(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return kHighlightIdentity;
    tRenderDevice* device = EditorDevice();
    if (!object || !view || !device || !object->AllowGenericEdit()) return 0;
    tEffects& effects = Effects();
    const tHighlight* h = FindHighlight(effects, object->GetMiscFlag(3));
    if (!h) {
        // The id refers to a record that no longer exists, so it is cleared on the object, and the
        // settings dialog then sees the object as having no record.
        object->SetMiscFlag(3, 0);
        return 0;
    }
    EnsureSurface(effects.highlightTexture, *device);
    DrawHighlight(*device, effects, *h, *object, *view);
    return 0;
}

}  // namespace ambience
