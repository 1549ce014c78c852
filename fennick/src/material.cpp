// Field-by-field byte images of a material record's two blocks.
#include "fennick/material.h"

#include <cstring>

#include "dravel/bytes.h"

// Converts a material record to and from two little-endian byte blocks, one for colours and one
// for textures and blending, and compares records block by block. Each writer and its reader go
// through the fields in the same order, which is the only description of the layout, so they must
// change together. Readers fill a local copy and store it only once the reader reports no error,
// so failed input leaves the record as it was. The name is in neither block; SetMaterialName cuts
// it to leave room for a closing zero and clears the rest.
void SetMaterialName(tMaterialRecord& record, const char* name) {
    std::memset(record.name, 0, sizeof(record.name));
    if (!name) return;
    size_t n = strnlen(name, MATERIAL_NAME_SIZE - 1);
    std::memcpy(record.name, name, n);
}

namespace {

void WriteColour(ByteWriter& out, const D3DCOLORVALUE& c) {
    out.WriteF32LE(c.r);
    out.WriteF32LE(c.g);
    out.WriteF32LE(c.b);
    out.WriteF32LE(c.a);
}

// One statement per field fixes the order of the reads, which has to be r, g, b, a as in
// WriteColour.
D3DCOLORVALUE ReadColour(ByteReader& in) {
    D3DCOLORVALUE c;
    c.r = in.ReadF32LE();
    c.g = in.ReadF32LE();
    c.b = in.ReadF32LE();
    c.a = in.ReadF32LE();
    return c;
}

// Compares exactly, without a tolerance: a NaN component makes a colour differ even from itself,
// while 0 and -0 are equal.
bool SameColour(const D3DCOLORVALUE& a, const D3DCOLORVALUE& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// Four colours of four floats and the power make 17 floats, or 68 bytes.
void WriteColourBlock(ByteWriter& out, const tMaterialRecord& record) {
    const D3DMATERIAL7& m = record.material;
    WriteColour(out, m.diffuse);
    WriteColour(out, m.ambient);
    WriteColour(out, m.specular);
    WriteColour(out, m.emissive);
    out.WriteF32LE(m.power);
}

void WriteTextureBlendBlock(ByteWriter& out, const tMaterialRecord& record) {
    for (int32_t index : record.textureIndex) out.WriteI32LE(index);
    out.WriteF32LE(record.shine);
    for (DWORD op : record.textureOp) out.WriteU32LE(op);
    out.WriteU32LE(record.blend.source);
    out.WriteU32LE(record.blend.dest);
    out.WriteU8(record.alpha.kind);
    out.WriteU8(record.alpha.reference);
    out.WriteU8(record.alpha.func);
    // The pad byte is written too, so a record read back keeps its value.
    out.WriteU8(record.alpha.pad);
    out.WriteU32LE(record.colorKey.low);
    out.WriteU32LE(record.colorKey.high);
}

bool ReadColourBlock(ByteReader& in, tMaterialRecord& record) {
    if (!in.CheckCount(1, MATERIAL_COLOUR_BLOCK_SIZE, "material colour block")) return false;
    D3DMATERIAL7 m;
    m.diffuse = ReadColour(in);
    m.ambient = ReadColour(in);
    m.specular = ReadColour(in);
    m.emissive = ReadColour(in);
    m.power = in.ReadF32LE();
    // Tested once after all reads rather than after each; until then the values sit only in m.
    if (!in.Ok()) return false;
    record.material = m;
    return true;
}

bool ReadTextureBlendBlock(ByteReader& in, tMaterialRecord& record) {
    if (!in.CheckCount(1, MATERIAL_TEXTURE_BLOCK_SIZE, "material texture block")) return false;
    // Starts from the whole record, so its name and colours survive when r is stored back at the
    // end.
    tMaterialRecord r = record;
    for (int32_t& index : r.textureIndex) index = in.ReadI32LE();
    r.shine = in.ReadF32LE();
    for (DWORD& op : r.textureOp) op = in.ReadU32LE();
    r.blend.source = in.ReadU32LE();
    r.blend.dest = in.ReadU32LE();
    r.alpha.kind = in.ReadU8();
    r.alpha.reference = in.ReadU8();
    r.alpha.func = in.ReadU8();
    r.alpha.pad = in.ReadU8();
    r.colorKey.low = in.ReadU32LE();
    r.colorKey.high = in.ReadU32LE();
    if (!in.Ok()) return false;
    record = r;
    return true;
}

// Looks at the colours and power alone; records with different names or textures can still match.
bool SameColourBlock(const tMaterialRecord& a, const tMaterialRecord& b) {
    const D3DMATERIAL7& x = a.material;
    const D3DMATERIAL7& y = b.material;
    return SameColour(x.diffuse, y.diffuse) && SameColour(x.ambient, y.ambient) && SameColour(x.specular, y.specular) &&
           SameColour(x.emissive, y.emissive) && x.power == y.power;
}

// alpha.pad is not compared, so two records can match here although their written blocks differ in
// that byte.
bool SameTextureBlendBlock(const tMaterialRecord& a, const tMaterialRecord& b) {
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        if (a.textureIndex[i] != b.textureIndex[i] || a.textureOp[i] != b.textureOp[i]) return false;
    }
    return a.shine == b.shine && a.blend.source == b.blend.source && a.blend.dest == b.blend.dest &&
           a.alpha.kind == b.alpha.kind && a.alpha.reference == b.alpha.reference && a.alpha.func == b.alpha.func &&
           a.colorKey.low == b.colorKey.low && a.colorKey.high == b.colorKey.high;
}
