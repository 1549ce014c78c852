// The editing view's descriptor without a window: the defaults of the nine
// view types and their pop-up commands, the state of a new and of a reset
// view, the check of a descriptor that comes from outside (profile, scene
// file, plug-in) and the mirror of the engine's per-view render state.
#pragma once
#include <string>

#include "sdk/types.h"
#include "sdk/viewdesc.h"

class CDirect3D;

// Pop-up commands of the editing views.
constexpr int ID_VIEW_ENABLED = 4432;
constexpr int ID_VIEW_SEE_THROUGH = 4433;
constexpr int ID_VIEW_FRONT = 4434;
constexpr int ID_VIEW_BACK = 4435;
constexpr int ID_VIEW_TOP = 4436;
constexpr int ID_VIEW_BOTTOM = 4437;
constexpr int ID_VIEW_LEFT = 4438;
constexpr int ID_VIEW_RIGHT = 4439;
constexpr int ID_VIEW_UVMAPPER = 4440;
constexpr int ID_VIEW_USER = 4441;
constexpr int ID_VIEW_3D = 4442;
// The radio range of the view-type items.
constexpr int ID_VIEW_TYPE_FIRST = 4434;
constexpr int ID_VIEW_TYPE_LAST = 4443;

constexpr int kDefaultBackImageUnit = 128;
constexpr float kDefaultViewScale = 100.0f;
constexpr float kDefaultViewOffset = -1.5f;

// What a view-type command sets.  A zero scale leaves scale and offsets as
// they are; `camera` puts the default camera in.
struct tViewTypeDefaults {
    int command;
    int viewMode;
    const char* caption;  // English; the pop-up menu shows its translation
    float scale;
    float offset;
    bool camera;
    bool mapperMaterial;  // backTexture = the mapper object's material
};

// The entry of a view type or of a command; NULL when there is none.
const tViewTypeDefaults* DefaultsOfViewType(int viewMode);
const tViewTypeDefaults* DefaultsOfCommand(int command);
bool IsViewMode(int viewMode);

// The view-type command: caption (NULL: the English one, at most 15
// characters kept), view type, scale and offsets, backTexture (-1, or
// `mapperMaterial` for the UV Mapper) and the camera as the entry says.
void ApplyViewType(qlmViewDescriptor& view, const tViewTypeDefaults& type, const char* caption, int mapperMaterial);

// Bounded copy of a caption (always terminated).
void SetCaption(qlmViewDescriptor& view, const char* caption);

// A newly created view: the initialised descriptor, then Front, scale 100,
// offsets -1.5, no background texture, default flags, image unit 128 and
// the engine's state.
void InitNewView(qlmViewDescriptor& view, const qlmEngineState& engineState);

// The descriptor part of resetting a view for a new document (the engine's
// state already saved into it): placement off, scale and offsets, device
// flags, colours, flags and unit; a view type out of range becomes Front.
void ResetViewFields(qlmViewDescriptor& view);

// The engine-state mirror.  Restore takes every word from the view, but of
// the device flags only the bits of ENG_VIEW_MASK.
void SaveEngineState(qlmViewDescriptor& view, const CDirect3D& engine);
void RestoreEngineState(const qlmViewDescriptor& view, CDirect3D& engine);

// ---- the check of an outside descriptor ----
// Bits of what MendViewDescriptor replaced.
enum : DWORD {
    VD_CAPTION = 0x1,        // caption not terminated
    VD_VIEW_TYPE = 0x2,      // view type outside 101-109 (now Front)
    VD_SCALE = 0x4,          // scale zero, negative or not finite
    VD_OFFSET = 0x8,         // an offset not finite
    VD_BACK_IMAGE = 0x10,    // image size or unit unusable (image switched off)
    VD_BACK_TEXTURE = 0x20,  // texture / material index out of range
    VD_PLACEMENT = 0x40,     // placement scale or offset unusable
    VD_CAMERA = 0x80,        // camera vectors or field of view unusable
};

// The largest background image side taken; bigger sizes would overflow the
// placement arithmetic.
constexpr int kMaxBackImageSide = 1 << 16;

// Counts to check backTexture against; a negative count skips that check.
// The UV Mapper view holds a material index there, the others a texture.
struct tDescriptorLimits {
    int textureCount = -1;
    int materialCount = -1;
};

// Mends every field that could make drawing or input loop, divide by zero
// or index out of range; returns the VD_ bits of what it replaced (0: the
// descriptor was sound and is unchanged).
DWORD MendViewDescriptor(qlmViewDescriptor& view, const tDescriptorLimits& limits = {});
// A log line naming the mended fields ("" for none).
std::string DescribeMends(DWORD mends);
