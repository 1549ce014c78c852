// The data the program prepares per object for drawing: solid render blocks,
// the wire block of the editing views, and the 40-byte vertex record both
// use; and tTextureBlock, a plug-in's own texture.
#pragma once
#include <cstddef>
#include "sdk/procparams.h"
#include "sdk/types.h"

class tRenderDevice;

// One vertex of a block: position and normal with x negated (the engine's
// axis convention), texture coordinates, two zero words.  Wire vertices have
// u = v = 0.
struct tBlockVertex {
    tPOINT position;
    tPOINT normal;
    float u;
    float v;
    DWORD reserved[2];
};
static_assert(sizeof(tBlockVertex) == 40);

// Triangles of one material (three vertices per face, in corner order).
// The arrays are owned by the object and allocated with new[].
struct tRenderBlock {
    int32_t material;   // material index of every triangle in the block
    DWORD flags;        // face render flags the block is drawn with
    DWORD reserved[2];  // 0
    tBlockVertex* vertices;
    int32_t vertexCount;  // records filled (3 per face)
};

// Groups of the wire block's triangle array, in array order.
constexpr int WG_PLAIN = 0;
constexpr int WG_MARKED = 1;
constexpr int WG_SELECTED = 2;
constexpr int WG_SELECTED_MARKED = 3;
constexpr int WG_DISABLED = 4;
constexpr int WIRE_GROUPS = 5;

// An object's wire data: its triangles grouped by state, marker points and
// normal lines (two vertex records per line).
struct tWireBlock {
    tBlockVertex* triangles;
    tBlockVertex* points;
    tBlockVertex* lines;
    int32_t faceCount[WIRE_GROUPS];  // faces in each group, in group order
    int32_t pointCount;
    int32_t lineCount;
};

// A plug-in's texture: pixels it owns and the surface made on a device.
struct tTextureBlock {
    int32_t width;
    int32_t height;
    DWORD* pixels;      // width x height words as the resource holds them, new[]
    uintptr_t surface;  // device surface, 0 when none
};

// Fills the block from a resource of the calling plug-in
// (params->pluginInstance), read through the engine's resource reader.  A
// Windows bitmap (starting "BM" and decoding as one) gives its own size and
// pixels; anything else is raw 32-bit pixels (little-endian words), whose
// size the block's width and height give when both are above 0, else it must
// be a square image.  Frees pixels the block held.  Returns 1 on success, 0
// (block unchanged) otherwise.
QL_API int CreateTextureFromResource(tProcParams* params, tTextureBlock* block, int id);
// The same from the resource's bytes in memory.
QL_API int CreateTextureFromBytes(tTextureBlock* block, const void* bytes, size_t size);
// Makes the block's surface on the device (an old surface is released first).
// Without a device or pixels nothing happens and 0 is returned; else 1 when a
// surface was made.
QL_API int RestoreTexture(tTextureBlock* block, tRenderDevice* device);
// Frees the pixels and releases the surface (when a device is given); the
// block is left zeroed.
QL_API void ReleaseTextureBlock(tTextureBlock* block, tRenderDevice* device);
