// The engine object: state, device flags, camera reset and materials.
#include "fennick/direct3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "texturepath.h"

// Holds the engine's state and materials and passes drawing, input and device work to a
// replaceable backend. The backend pointer is never left null: construction and
// SetBackend(nullptr) both install the null backend, which is why the forwarding methods call it
// unchecked. They pass the engine itself along, so a backend can read the shared state. SetBackend
// does not initialise what it installs; InitFennick does, so a backend has to be set first for
// that call to reach it. Materials refer to textures by slot number in the shared texture set.
CDirect3D::CDirect3D() : renderState{}, deviceFlags(renderState.deviceFlags) {
    renderState.deviceFlags = ENG_VIEW_DEFAULT;
    renderState.stateByte1 = 5;
    renderState.backTexture = -1;
    renderState.colour0 = 0x80FFFFFF;
    renderState.colour1 = 0x80101010;
    renderState.background = 0x808080;
    renderState.colour2 = 0xC0808080;
    // Must be positive before ResetCamera runs, as that keeps a positive value and replaces
    // others.
    renderState.fieldOfView = DEFAULT_FIELD_OF_VIEW;
    renderState.backImageScale = 1.0f;
    ResetCamera();
    backend_ = std::make_unique<tRenderBackend>();
}

CDirect3D::~CDirect3D() = default;

void CDirect3D::SetBackend(std::unique_ptr<tRenderBackend> backend) {
    // Surfaces belong to the old backend's device.
    materials.textures.ForgetSurfaces();
    // Cleared before the next line destroys the old backend, so the engine does not keep a pointer
    // to that backend's device.
    device = nullptr;
    backend_ = backend ? std::move(backend) : std::make_unique<tRenderBackend>();
}

int CDirect3D::InitFennick(QWidget* frameWindow) {
    window = frameWindow;
    return backend_->Init(*this, frameWindow);
}

void CDirect3D::Enable(int on) {
    active = on ? 1 : 0;
    // Overwrites the visibility flag on every call, so both flags hold the same 0 or 1 afterwards.
    windowVisible = active;
    backend_->Enable(*this, active);
}

int CDirect3D::SelectDevice() { return backend_->SelectDevice(*this); }

int CDirect3D::Prepare3DEnvironment(int clear, int begin, const RECT* rect) {
    return backend_->Prepare3DEnvironment(*this, clear, begin, rect);
}

void CDirect3D::Cleanup3DEnvironment() {
    // The backend tears down first; only then is the texture set told to drop its surfaces.
    backend_->Cleanup3DEnvironment(*this);
    materials.textures.ForgetSurfaces();
}

// Sets or clears the given bits and returns the new flags, not the old ones. With flags 0x5,
// switching 0x4 off returns 0x1. The backend hears of it only when the value really changed, and
// by then the engine already holds the new flags, so the old ones are passed separately.
DWORD CDirect3D::ChangeDeviceFlag(DWORD flag, int on) {
    DWORD previous = deviceFlags;
    deviceFlags = on ? (deviceFlags | flag) : (deviceFlags & ~flag);
    if (deviceFlags != previous) backend_->DeviceFlagsChanged(*this, previous);
    return deviceFlags;
}

void CDirect3D::ResetCamera() {
    renderState.cameraFrom = {0.0f, 0.0f, 3.0f};
    renderState.cameraAt = {0.0f, 0.0f, 0.0f};
    renderState.cameraUp = {0.0f, 1.0f, 0.0f};
    // The negated test also catches NaN. A positive field of view survives a camera reset.
    if (!(renderState.fieldOfView > 0.0f)) renderState.fieldOfView = DEFAULT_FIELD_OF_VIEW;
}

// ---- materials ----

int CDirect3D::TextureSlot(const char* name) {
    // An empty name must not reach the texture set, or it would be added as a texture.
    if (!name || !*name) return NO_TEXTURE;
    return materials.textures.AddTexture(name, 0);
}

namespace {

// Clamps instead of cutting off high bits: 256 becomes 255, not 0.
BYTE ToByte(DWORD v) { return BYTE(std::min<DWORD>(v, 255)); }

D3DCOLORVALUE Colour(float r, float g, float b, float a) { return D3DCOLORVALUE{r, g, b, a}; }

// 0..1 to 0..255, rounded and clamped (NaN gives 0).
DWORD ColourByte(float c) {
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    // For example 0.5 gives 127.5, which lround takes to 128.
    return DWORD(std::lround(c * 255.0f));
}

// Packs alpha in the top byte, then red, green and blue: opaque red is 0xFFFF0000.
DWORD ColourWord(const D3DCOLORVALUE& c) {
    return ColourByte(c.a) << 24 | ColourByte(c.r) << 16 | ColourByte(c.g) << 8 | ColourByte(c.b);
}

// True when the slot names the texture file `name` (NULL or "" = no texture).
bool SlotNames(const tTextureSet& textures, int32_t slot, const char* name) {
    bool wantNone = !name || !*name;
    // Any negative slot counts as having no texture. That includes a disabled one, stored as the
    // bitwise NOT of its index: texture 3 becomes -4 and no longer matches its own file name.
    const char* has = slot >= 0 ? textures.GetName(slot) : nullptr;
    if (!has) return wantNone;
    return !wantNone && fennick_detail::SameTextureName(has, name);
}

}  // namespace

int CDirect3D::CreateMaterial(const tMaterialDesc& d) {
    tMaterialRecord m;
    // Clears padding and any field not assigned below, so no stray bytes end up in the stored
    // record.
    std::memset(&m, 0, sizeof(m));
    m.material.diffuse = Colour(d.r, d.g, d.b, d.alpha);
    m.material.ambient = m.material.diffuse;
    m.material.specular = Colour(d.specular, d.specular, d.specular, d.alpha);
    m.material.emissive = Colour(0.0f, 0.0f, 0.0f, d.alpha);
    m.material.power = d.power;
    SetMaterialName(m, d.name);
    // The textures join the set here, before the material itself is added.
    m.textureIndex[TS_PRIMARY] = TextureSlot(d.primary);
    m.textureIndex[TS_BUMP] = TextureSlot(d.bump);
    m.textureIndex[TS_REFLECTION] = TextureSlot(d.reflection);
    m.textureIndex[TS_FOURTH] = TextureSlot(d.fourth);
    m.shine = d.specular;
    for (int s = 0; s < TEXTURE_SLOTS; ++s) m.textureOp[s] = d.ops[s];
    m.blend.source = d.srcBlend;
    m.blend.dest = d.destBlend;
    // FindMaterial clamps its alpha kind in the same way; the two must agree or large values would
    // never match.
    m.alpha.kind = ToByte(d.alphaKind);
    m.alpha.reference = ToByte(d.alphaRef);
    m.alpha.func = ToByte(d.alphaFunc);
    m.colorKey.low = d.colorKeyLow;
    m.colorKey.high = d.colorKeyHigh;
    return materials.Add(m, tMaterialInfo{d.flags, d.option});
}

int CDirect3D::CreateMaterial(float r, float g, float b, float alpha, float specular, float power, const char* primary,
                              const char* bump, const char* reflection, const char* fourth, const char* name,
                              DWORD flags, DWORD op0, DWORD op1, DWORD op2, DWORD op3, DWORD srcBlend, DWORD destBlend,
                              DWORD alphaKind, DWORD alphaRef, DWORD alphaFunc, DWORD colorKeyLow, DWORD colorKeyHigh,
                              int option) {
    // The values are matched to fields by position, so this order must follow the declaration of
    // tMaterialDesc. Swapping two neighbours of the same type would still compile.
    return CreateMaterial(tMaterialDesc{r,
                                        g,
                                        b,
                                        alpha,
                                        specular,
                                        power,
                                        primary,
                                        bump,
                                        reflection,
                                        fourth,
                                        name,
                                        flags,
                                        {op0, op1, op2, op3},
                                        srcBlend,
                                        destBlend,
                                        alphaKind,
                                        alphaRef,
                                        alphaFunc,
                                        colorKeyLow,
                                        colorKeyHigh,
                                        option});
}

// Returns the lowest index that passes every test selected in match, or -1 when none does.
// Arguments of unselected tests are ignored, so a match of 0 finds the first material, if there is
// one.
int CDirect3D::FindMaterial(DWORD match, const char* primary, const char* bump, const char* reflection,
                            const char* fourth, DWORD colour, const char* name, DWORD op0, DWORD op1, DWORD op2,
                            DWORD op3, DWORD alphaKind) const {
    const char* slotNames[TEXTURE_SLOTS] = {primary, bump, reflection, fourth};
    const DWORD ops[TEXTURE_SLOTS] = {op0, op1, op2, op3};
    const tTextureSet& textures = materials.textures;
    // Names are compared as CreateMaterial stores them (cut to 63 characters).
    tMaterialRecord wanted;
    SetMaterialName(wanted, name);
    for (int i = 0; i < materials.count(); ++i) {
        const tMaterialRecord& m = materials.records[size_t(i)];
        if ((match & FM_NAME) && std::strncmp(m.name, wanted.name, MATERIAL_NAME_SIZE) != 0) continue;
        // Compares after rounding to bytes, so diffuse values of 0.5 and 0.501 both count as 128.
        if ((match & FM_COLOUR) && ColourWord(m.material.diffuse) != colour) continue;
        bool ok = true;
        for (int s = 0; s < TEXTURE_SLOTS && ok; ++s) {
            if ((match & FM_TEXTURES) && !SlotNames(textures, m.textureIndex[s], slotNames[s])) ok = false;
            if ((match & FM_OPERATIONS) && m.textureOp[s] != ops[s]) ok = false;
        }
        // The alpha kind belongs to the operations test but exists once per material, hence
        // outside the slot loop.
        if ((match & FM_OPERATIONS) && m.alpha.kind != ToByte(alphaKind)) ok = false;
        if (ok) return i;
    }
    return -1;
}

void CDirect3D::RestoreMaterials() {
    // The returned images are dropped; the calls are made for their effect on the texture set and
    // come before RestoreTextures. Empty and disabled slots are negative and are skipped.
    for (const tMaterialRecord& m : materials.records)
        for (int32_t slot : m.textureIndex)
            if (slot >= 0) materials.textures.GetImage(slot);
    materials.textures.RestoreTextures(device);
}

// ---- drawing and camera: the backend's ----

void CDirect3D::RenderBlocks(tRenderBlock* blocks, int count) {
    // Backends can rely on a non-null array and a count of at least 1.
    if (blocks && count > 0) backend_->RenderBlocks(*this, blocks, count);
}

void CDirect3D::Non3DWireDraw(tWireBlock* blocks, const RECT* rect, int seeThrough, int mode) {
    if (blocks) backend_->Non3DWireDraw(*this, blocks, rect, seeThrough, mode);
}

void CDirect3D::SetWireView(const qlmViewDescriptor* view, const tPOINT* minimum, const tPOINT* maximum) {
    // Only the view is checked; either bound may reach the backend as null.
    if (view) backend_->SetWireView(*this, view, minimum, maximum);
}

void CDirect3D::ShowFrame(const RECT* source, const RECT* target) { backend_->ShowFrame(*this, source, target); }

void CDirect3D::ShowFrame(CDC* dc, int width, int height) { backend_->ShowFrame(*this, dc, width, height); }

void CDirect3D::DrawTexturedRect(const RECT* viewport, int clear, int mode, int material, int texture,
                                 const RECT* placement) {
    backend_->DrawTexturedRect(*this, viewport, clear, mode, material, texture, placement);
}

void CDirect3D::ChangeViewPosition() { backend_->ChangeViewPosition(*this); }

int CDirect3D::OnButtonDown(DWORD flags, POINT point) { return backend_->OnButtonDown(*this, flags, point); }

int CDirect3D::OnMouseMove(DWORD flags, POINT point) { return backend_->OnMouseMove(*this, flags, point); }

int CDirect3D::OnKeyDown(DWORD key, DWORD repeat, DWORD flags) {
    return backend_->OnKeyDown(*this, key, repeat, flags);
}
