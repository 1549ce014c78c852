// qlmViewDescriptor: the 152-byte description of one editing view.  The scene
// file, the profile and plug-in chunks store it whole, so its bytes are fixed.
#pragma once
#include <cstddef>
#include "sdk/types.h"

// Lays out a view's settings as one flat record that can be copied as raw bytes. The first 64
// bytes of qlmViewDescriptor hold the caption, mode, image size and 2D placement; the embedded
// qlmEngineState fills the other 88 with camera, colour and background state. The static asserts
// stop the build when an edit moves a checked member.
constexpr DWORD ENG_VIEW_MASK = 0x880039;
constexpr DWORD ENG_VIEW_DEFAULT = 0x37044D;
constexpr DWORD BG_IMAGE_PLACED = 0x10000000;

// The engine's per-view render state, mirrored word for word (bytes 64-151).
struct qlmEngineState {
    // The offsets noted here count from the start of qlmViewDescriptor; subtract 64 for the offset
    // within this struct, so cameraFrom is at 96 - 64 = 32.
    DWORD deviceFlags;         // 64
    DWORD renderWord;          // 68
    BYTE stateByte0;           // 72
    BYTE stateByte1;           // 73 (5 after a view reset)
    // Spells out the gap after the two single bytes, which brings the next 4-byte member from 74
    // to 76.
    BYTE pad0[2];              // 74
    int32_t backTexture;       // 76: background texture or UV material index, -1 none
    DWORD colour0;             // 80
    DWORD colour1;             // 84
    DWORD background;          // 88: engine background word
    DWORD colour2;             // 92
    tPOINT cameraFrom;         // 96
    tPOINT cameraAt;           // 108
    tPOINT cameraUp;           // 120
    float fieldOfView;         // 132
    float camera10;            // 136
    float backImageOffset[2];  // 140
    float backImageScale;      // 148
};
static_assert(sizeof(qlmEngineState) == 88);

struct qlmViewDescriptor {
    // An array inside the record, not a pointer, so the text travels with the copied bytes.
    char caption[16];            // 0
    int32_t viewMode;            // 16
    DWORD flags;                 // 20
    int32_t backImageWidth;      // 24
    int32_t backImageHeight;     // 28
    int32_t backImageUnit;       // 32
    RECT rect;                   // 36
    float scale;                 // 52
    float offset[2];             // 56, 60
    qlmEngineState engineState;  // 64
};

// 64 bytes of view fields plus 88 of engine state. The total alone would miss two swapped members
// of equal size, hence the offset checks.
static_assert(sizeof(qlmViewDescriptor) == 152);
static_assert(offsetof(qlmViewDescriptor, viewMode) == 16);
static_assert(offsetof(qlmViewDescriptor, flags) == 20);
static_assert(offsetof(qlmViewDescriptor, backImageWidth) == 24);
static_assert(offsetof(qlmViewDescriptor, backImageHeight) == 28);
static_assert(offsetof(qlmViewDescriptor, backImageUnit) == 32);
static_assert(offsetof(qlmViewDescriptor, rect) == 36);
static_assert(offsetof(qlmViewDescriptor, scale) == 52);
static_assert(offsetof(qlmViewDescriptor, offset) == 56);
static_assert(offsetof(qlmViewDescriptor, engineState) == 64);
static_assert(offsetof(qlmViewDescriptor, engineState.backTexture) == 76);
static_assert(offsetof(qlmViewDescriptor, engineState.stateByte1) == 73);
static_assert(offsetof(qlmViewDescriptor, engineState.colour0) == 80);
static_assert(offsetof(qlmViewDescriptor, engineState.background) == 88);
static_assert(offsetof(qlmViewDescriptor, engineState.colour2) == 92);
static_assert(offsetof(qlmViewDescriptor, engineState.cameraFrom) == 96);
static_assert(offsetof(qlmViewDescriptor, engineState.cameraAt) == 108);
static_assert(offsetof(qlmViewDescriptor, engineState.cameraUp) == 120);
static_assert(offsetof(qlmViewDescriptor, engineState.fieldOfView) == 132);
static_assert(offsetof(qlmViewDescriptor, engineState.backImageOffset) == 140);
static_assert(offsetof(qlmViewDescriptor, engineState.backImageScale) == 148);
