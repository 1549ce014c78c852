// tMaterialRecord: one material of the engine's material list, 188 bytes.
//
// The record is the byte image the scene file stores as two blocks: the colour
// block (the D3DMATERIAL7, 68 bytes at offset 0) and the texture-and-blend
// block (56 bytes at offset 132); the 64-byte name lies between them.  The
// helpers below write and read the blocks field by field, little-endian.
#pragma once
#include <cstddef>
#include "fennick/d3d.h"
#include "sdk/types.h"

class ByteReader;
class ByteWriter;

constexpr int MATERIAL_NAME_SIZE = 64;  // name field, NUL included
constexpr size_t MATERIAL_RECORD_SIZE = 188;
constexpr size_t MATERIAL_COLOUR_BLOCK_SIZE = 68;
constexpr size_t MATERIAL_TEXTURE_BLOCK_SIZE = 56;
constexpr size_t MATERIAL_COLOUR_BLOCK_OFFSET = 0;
constexpr size_t MATERIAL_TEXTURE_BLOCK_OFFSET = 132;

// Texture slots, in record order.
constexpr int TS_PRIMARY = 0;
constexpr int TS_BUMP = 1;
constexpr int TS_REFLECTION = 2;
constexpr int TS_FOURTH = 3;
constexpr int TEXTURE_SLOTS = 4;
// A slot without texture.  A disabled map keeps the bitwise NOT of its
// texture index (a value below -1).
constexpr int32_t NO_TEXTURE = -1;

// Alpha kinds.
constexpr BYTE ALPHA_NONE = 0;
constexpr BYTE ALPHA_BLEND = 1;
constexpr BYTE ALPHA_TEST = 2;
constexpr BYTE ALPHA_COLOR_KEY = 3;

struct tMaterialBlend {
    DWORD source;  // D3DBLEND
    DWORD dest;    // D3DBLEND
};

struct tMaterialAlpha {
    BYTE kind;       // ALPHA_NONE ... ALPHA_COLOR_KEY
    BYTE reference;  // alpha test reference
    BYTE func;       // D3DCMPFUNC
    BYTE pad;
};

struct tMaterialColorKey {
    DWORD low;   // COLORREF, low end of the key range
    DWORD high;  // COLORREF, high end
};

struct tMaterialRecord {
    D3DMATERIAL7 material;                // 0: colour block
    char name[MATERIAL_NAME_SIZE];        // 68
    int32_t textureIndex[TEXTURE_SLOTS];  // 132: primary, bump, reflection, fourth
    float shine;                          // 148
    DWORD textureOp[TEXTURE_SLOTS];       // 152: D3DTEXTUREOP, same slot order
    tMaterialBlend blend;                 // 168
    tMaterialAlpha alpha;                 // 176
    tMaterialColorKey colorKey;           // 180
};
using tMaterial = tMaterialRecord;

static_assert(sizeof(tMaterialRecord) == MATERIAL_RECORD_SIZE);
static_assert(offsetof(tMaterialRecord, material) == MATERIAL_COLOUR_BLOCK_OFFSET);
static_assert(offsetof(tMaterialRecord, material.diffuse) == 0);
static_assert(offsetof(tMaterialRecord, material.ambient) == 16);
static_assert(offsetof(tMaterialRecord, material.specular) == 32);
static_assert(offsetof(tMaterialRecord, material.emissive) == 48);
static_assert(offsetof(tMaterialRecord, material.power) == 64);
static_assert(offsetof(tMaterialRecord, name) == 68);
static_assert(offsetof(tMaterialRecord, textureIndex) == MATERIAL_TEXTURE_BLOCK_OFFSET);
static_assert(offsetof(tMaterialRecord, shine) == 148);
static_assert(offsetof(tMaterialRecord, textureOp) == 152);
static_assert(offsetof(tMaterialRecord, blend.source) == 168);
static_assert(offsetof(tMaterialRecord, blend.dest) == 172);
static_assert(offsetof(tMaterialRecord, alpha.kind) == 176);
static_assert(offsetof(tMaterialRecord, alpha.reference) == 177);
static_assert(offsetof(tMaterialRecord, alpha.func) == 178);
static_assert(offsetof(tMaterialRecord, alpha.pad) == 179);
static_assert(offsetof(tMaterialRecord, colorKey.low) == 180);
static_assert(offsetof(tMaterialRecord, colorKey.high) == 184);
static_assert(MATERIAL_TEXTURE_BLOCK_OFFSET + MATERIAL_TEXTURE_BLOCK_SIZE == MATERIAL_RECORD_SIZE);

// Bounded copy into the name field: at most 63 characters, NUL-padded.
// NULL gives an empty name.
QL_API void SetMaterialName(tMaterialRecord& record, const char* name);

// The 17 little-endian f32 of the colour block.
QL_API void WriteColourBlock(ByteWriter& out, const tMaterialRecord& record);
// The texture-and-blend block; the pad byte is written as the record holds it.
QL_API void WriteTextureBlendBlock(ByteWriter& out, const tMaterialRecord& record);
// Read one block into `record`.  On truncation the reader records the error,
// `record` is left as it was and false is returned.
QL_API bool ReadColourBlock(ByteReader& in, tMaterialRecord& record);
QL_API bool ReadTextureBlendBlock(ByteReader& in, tMaterialRecord& record);

// Block comparisons for the scene file's differs bits: floats compare with ==,
// the pad byte is ignored.
QL_API bool SameColourBlock(const tMaterialRecord& a, const tMaterialRecord& b);
QL_API bool SameTextureBlendBlock(const tMaterialRecord& a, const tMaterialRecord& b);
