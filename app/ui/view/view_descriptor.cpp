/*
 * Holds one table of view types and builds on it the code that switches, creates, resets, saves
 * and mends view descriptors. Both lookups return pointers into that table, and ApplyViewType and
 * MendViewDescriptor take their defaults from such an entry. Mending works in place and collects
 * VD_ bits, which DescribeMends turns into text. It settles the view type first, because the
 * meaning of backTexture, the fallback scale and the need for a camera check all depend on it.
 */
#include "ui/view/view_descriptor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "dravel/math.h"
#include "dravel/view.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"

namespace {

// The 0.0f scale of User View and 3D also matters when mending: such a view falls back to
// kDefaultViewScale and kDefaultViewOffset instead of these zeros.
constexpr tViewTypeDefaults kTypes[] = {
    {ID_VIEW_FRONT, VM_FRONT, "Front", 100.0f, -1.5f, false, false},
    {ID_VIEW_BACK, VM_BACK, "Back", 100.0f, -1.5f, false, false},
    {ID_VIEW_TOP, VM_TOP, "Top", 100.0f, -1.5f, false, false},
    {ID_VIEW_BOTTOM, VM_BOTTOM, "Bottom", 100.0f, -1.5f, false, false},
    {ID_VIEW_LEFT, VM_LEFT, "Left", 100.0f, -1.5f, false, false},
    {ID_VIEW_RIGHT, VM_RIGHT, "Right", 100.0f, -1.5f, false, false},
    {ID_VIEW_UVMAPPER, VM_UVMAPPER, "UV Mapper", 200.0f, -0.2f, false, true},
    {ID_VIEW_USER, VM_USER, "User View", 0.0f, 0.0f, true, false},
    {ID_VIEW_3D, VM_3D, "3D", 0.0f, 0.0f, true, false},
};

constexpr DWORD kDefaultColour0 = 0x80FFFFFF;
constexpr DWORD kDefaultColour1 = 0x80101010;
constexpr DWORD kDefaultColour2 = 0xC0808080;
constexpr BYTE kDefaultStateByte1 = 5;

void DefaultCamera(qlmEngineState& s) {
    s.cameraFrom = {0, 0, 3.0f};
    s.cameraAt = {0, 0, 0};
    s.cameraUp = {0, 1.0f, 0};
}

bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool IsZero(const tPOINT& p) { return p.x == 0 && p.y == 0 && p.z == 0; }

DWORD MendCamera(qlmEngineState& s) {
    DWORD mends = 0;
    const bool same =
        s.cameraFrom.x == s.cameraAt.x && s.cameraFrom.y == s.cameraAt.y && s.cameraFrom.z == s.cameraAt.z;
    // Equal from and at points give no viewing direction, and a zero up vector gives no
    // orientation. One bad vector replaces all three, so a mended camera never mixes outside
    // values with default ones.
    if (!Finite(s.cameraFrom) || !Finite(s.cameraAt) || !Finite(s.cameraUp) || same || IsZero(s.cameraUp)) {
        DefaultCamera(s);
        mends |= VD_CAMERA;
    }
    // tan(fov / 2) must stay finite; 0 stands for the engine's default.
    if (!std::isfinite(s.fieldOfView) || s.fieldOfView < 0 || s.fieldOfView >= 180.0f) {
        s.fieldOfView = DEFAULT_FIELD_OF_VIEW;
        mends |= VD_CAMERA;
    }
    return mends;
}

// The size check runs before the index check, so an image it switches off is not reported again as
// a bad texture. A Front view with width 0, height 64 and backTexture 3 ends with size 0 x 0 and
// backTexture -1, and only VD_BACK_IMAGE is set for it.
DWORD MendBackImage(qlmViewDescriptor& v, const tDescriptorLimits& limits) {
    DWORD mends = 0;
    qlmEngineState& s = v.engineState;
    if (v.backImageUnit <= 0 || v.backImageUnit > kMaxBackImageSide) {
        v.backImageUnit = kDefaultBackImageUnit;
        mends |= VD_BACK_IMAGE;
    }
    const bool badSize = v.backImageWidth < 0 || v.backImageHeight < 0 || v.backImageWidth > kMaxBackImageSide ||
                         v.backImageHeight > kMaxBackImageSide;
    const bool emptySize = v.backImageWidth == 0 || v.backImageHeight == 0;
    // An image of no size cannot be drawn (and its height divides): no image.
    if (badSize || (emptySize && s.backTexture >= 0 && v.viewMode != VM_UVMAPPER)) {
        v.backImageWidth = v.backImageHeight = 0;
        // In the UV Mapper view backTexture is a material index, which does not depend on the
        // image size, so it stays.
        if (v.viewMode != VM_UVMAPPER) s.backTexture = -1;
        mends |= VD_BACK_IMAGE;
    }
    const int count = v.viewMode == VM_UVMAPPER ? limits.materialCount : limits.textureCount;
    // -1 means no texture and passes. With a count of 4 the indices 0 to 3 stay, and 4 becomes -1.
    if (s.backTexture < -1 || (count >= 0 && s.backTexture >= count)) {
        s.backTexture = -1;
        mends |= VD_BACK_TEXTURE;
    }
    // The placement scale divides only while the placement is on.
    const bool placed = (s.background & BG_IMAGE_PLACED) != 0;
    // A zero scale is left alone and not reported while placement is off.
    if (!std::isfinite(s.backImageScale) || s.backImageScale < 0 || (placed && s.backImageScale == 0)) {
        s.backImageScale = 1.0f;
        mends |= VD_PLACEMENT;
    }
    for (float& o : s.backImageOffset)
        if (!std::isfinite(o)) {
            o = 0;
            mends |= VD_PLACEMENT;
        }
    return mends;
}

}  // namespace

// Relies on VM_TOP and VM_USER being the lowest and highest view types; ResetViewFields turns a
// mode outside them into Front.
bool IsViewMode(int viewMode) { return viewMode >= VM_TOP && viewMode <= VM_USER; }

const tViewTypeDefaults* DefaultsOfViewType(int viewMode) {
    for (const tViewTypeDefaults& t : kTypes)
        if (t.viewMode == viewMode) return &t;
    return nullptr;
}

const tViewTypeDefaults* DefaultsOfCommand(int command) {
    for (const tViewTypeDefaults& t : kTypes)
        if (t.command == command) return &t;
    return nullptr;
}

void SetCaption(qlmViewDescriptor& view, const char* caption) {
    // The "%s" keeps a percent sign in the caption from being read as a format.
    std::snprintf(view.caption, sizeof view.caption, "%s", caption ? caption : "");
}

void ApplyViewType(qlmViewDescriptor& view, const tViewTypeDefaults& type, const char* caption, int mapperMaterial) {
    SetCaption(view, caption ? caption : type.caption);
    view.viewMode = type.viewMode;
    // Going from Front to 3D therefore keeps the Front scale and offsets.
    if (type.scale > 0) {
        view.scale = type.scale;
        view.offset[0] = view.offset[1] = type.offset;
    }
    // Replaced on every change of type, because an index left from the old type could be read as a
    // material instead of a texture, or the reverse.
    view.engineState.backTexture = type.mapperMaterial ? mapperMaterial : -1;
    if (type.camera) DefaultCamera(view.engineState);
}

void InitNewView(qlmViewDescriptor& view, const qlmEngineState& engineState) {
    // Comes first, so that the assignments below have the last word.
    InitViewDescriptor(&view, VM_FRONT, "");
    view.viewMode = VM_FRONT;
    view.scale = kDefaultViewScale;
    view.offset[0] = view.offset[1] = kDefaultViewOffset;
    view.flags = VF_DEFAULT;
    view.backImageUnit = kDefaultBackImageUnit;
    view.engineState = engineState;
    // Must follow the copy above, which brings in the engine's own backTexture.
    view.engineState.backTexture = -1;
}

void ResetViewFields(qlmViewDescriptor& view) {
    qlmEngineState& s = view.engineState;
    // Clears the top byte and keeps the low 24 bits: 0x12ABCDEF becomes 0x00ABCDEF.
    s.background &= 0x00FFFFFFu;
    view.scale = kDefaultViewScale;
    view.offset[0] = view.offset[1] = kDefaultViewOffset;
    s.deviceFlags = ENG_VIEW_DEFAULT;
    s.colour0 = kDefaultColour0;
    s.colour1 = kDefaultColour1;
    s.colour2 = kDefaultColour2;
    s.backTexture = -1;
    view.backImageUnit = kDefaultBackImageUnit;
    view.flags = VF_DEFAULT;
    s.stateByte1 = kDefaultStateByte1;
    // A valid view keeps its type and caption. The lookup cannot give NULL here, as kTypes has an
    // entry for ID_VIEW_FRONT.
    if (!IsViewMode(view.viewMode)) ApplyViewType(view, *DefaultsOfCommand(ID_VIEW_FRONT), nullptr, -1);
}

void SaveEngineState(qlmViewDescriptor& view, const CDirect3D& engine) { view.engineState = engine.renderState; }

void RestoreEngineState(const qlmViewDescriptor& view, CDirect3D& engine) {
    // Read before renderState is replaced, so these bits are still the engine's own. With a mask
    // of 0x0F, engine flags 0xA3 and view flags 0x5C would give 0xAC.
    const DWORD kept = engine.deviceFlags & ~ENG_VIEW_MASK;
    engine.renderState = view.engineState;
    engine.deviceFlags = kept | (view.engineState.deviceFlags & ENG_VIEW_MASK);
}

DWORD MendViewDescriptor(qlmViewDescriptor& view, const tDescriptorLimits& limits) {
    DWORD mends = 0;
    if (!std::memchr(view.caption, 0, sizeof view.caption)) {
        // Gives up the last character to make room for the terminator.
        view.caption[sizeof view.caption - 1] = 0;
        mends |= VD_CAPTION;
    }
    const tViewTypeDefaults* type = DefaultsOfViewType(view.viewMode);
    if (!type) {
        view.viewMode = VM_FRONT;
        // Looked up again because type is used without a NULL check below.
        type = DefaultsOfViewType(VM_FRONT);
        mends |= VD_VIEW_TYPE;
    }
    // A UV Mapper view with a broken scale gets 200, a 3D view 100.
    const float scale = type->scale > 0 ? type->scale : kDefaultViewScale;
    const float offset = type->scale > 0 ? type->offset : kDefaultViewOffset;
    if (!std::isfinite(view.scale) || view.scale < MINFLOAT) {
        view.scale = scale;
        mends |= VD_SCALE;
    }
    // Each offset is judged alone, so a good one survives next to a bad one.
    for (float& o : view.offset)
        if (!std::isfinite(o)) {
            o = offset;
            mends |= VD_OFFSET;
        }
    // Needs the view type already mended, since it treats the UV Mapper differently.
    mends |= MendBackImage(view, limits);
    // Only the 3D and User views look through the camera.
    if (view.viewMode == VM_3D || view.viewMode == VM_USER) mends |= MendCamera(view.engineState);
    return mends;
}

std::string DescribeMends(DWORD mends) {
    // The order here is the order of the names in the text.
    static const std::pair<DWORD, const char*> kNames[] = {{VD_CAPTION, "caption"},
                                                           {VD_VIEW_TYPE, "view type"},
                                                           {VD_SCALE, "scale"},
                                                           {VD_OFFSET, "offset"},
                                                           {VD_BACK_IMAGE, "background image size"},
                                                           {VD_BACK_TEXTURE, "background texture"},
                                                           {VD_PLACEMENT, "background placement"},
                                                           {VD_CAMERA, "camera"}};
    std::string text;
    for (const auto& [bit, name] : kNames)
        if (mends & bit) text += std::string(text.empty() ? "" : ", ") + name;
    // Starts with a newline so that it can be appended to another message. Bits 0x5 give "caption,
    // scale" after the colon.
    return text.empty() ? text : "\n View descriptor mended: " + text;
}
