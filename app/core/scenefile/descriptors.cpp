/*
 * Stores arrays of faces, elements and materials compactly: a descriptor holds one shared set of
 * values and a mask of the fields in which the items differ. Describing compares the items with
 * the first one. Fields outside the mask are stored once, in the descriptor; those inside it are
 * written for each item by the field writers. Reading mirrors this, so each writer and its reader
 * must keep the same field order and the same mask.
 */
#include "core/scenefile/descriptors.h"

namespace qlm {

namespace {

bool SameWords(const DWORD* a, const DWORD* b, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool SameUV(const tFace& a, const tFace& b) {
    for (int c = 0; c < 3; ++c)
        if (a.u[c] != b.u[c] || a.v[c] != b.v[c]) return false;
    return true;
}

}  // namespace

DWORD FaceDifferences(const tFace& a, const tFace& b) {
    DWORD m = 0;
    if (a.flags != b.flags) m |= FD_FLAGS;
    for (int k = 0; k < 4; ++k)
        if (a.miscFlags[k] != b.miscFlags[k]) m |= DiffersMisc(k);
    if (a.materialIndex != b.materialIndex) m |= FD_MATERIAL;
    if (!SameUV(a, b)) m |= FD_UV;
    if (a.extra != b.extra) m |= FD_EXTRA;
    // One bit covers renderFlags and both render words, so a difference in any of them stores all
    // three for the face.
    if (a.renderFlags != b.renderFlags || !SameWords(a.renderWords, b.renderWords, 2)) m |= FD_RENDER;
    if (!SameWords(a.extra2, b.extra2, 3)) m |= FD_EXTRA2;
    return m;
}

tFaceDesc DescribeFaces(const tFaceTable& faces) {
    tFaceDesc d;
    if (faces.count <= 0) return d;
    d.count = DWORD(faces.count);
    d.face = faces.items[0];
    // Bits only accumulate: if face 1 differs in material and face 2 in UV, both bits are set for
    // the whole table. The loop includes face 0 itself, which matters for a NaN coordinate: it is
    // unequal even to itself, so FD_UV is set.
    for (int i = 0; i < faces.count; ++i) d.differs |= FaceDifferences(faces.items[i], d.face);
    return d;
}

tMaterialDesc DescribeMaterials(const tMaterialRecord* records, int count) {
    tMaterialDesc d;
    if (count <= 0) return d;
    d.count = DWORD(count);
    d.record = records[0];
    for (int i = 0; i < count; ++i) {
        if (!SameColourBlock(records[i], d.record)) d.differs |= MD_COLOUR;
        if (!SameTextureBlendBlock(records[i], d.record)) d.differs |= MD_TEXTURE_BLEND;
    }
    return d;
}

void WriteElementDesc(ByteWriter& out, const tElementDesc& d) {
    out.WriteU32LE(d.count);
    out.WriteU32LE(d.differs);
    out.WriteU32LE(d.flags);
    for (DWORD m : d.misc) out.WriteU32LE(m);
}

// Writes every field whatever the mask says, so the descriptor has a fixed size. The field order
// here is not that of WriteFaceFields: UV comes before the extra and render words.
void WriteFaceDesc(ByteWriter& out, const tFaceDesc& d) {
    const tFace& f = d.face;
    out.WriteU32LE(d.count);
    out.WriteU32LE(d.differs);
    out.WriteU32LE(f.flags);
    for (DWORD m : f.miscFlags) out.WriteU32LE(m);
    out.WriteI32LE(f.materialIndex);
    for (float u : f.u) out.WriteF32LE(u);
    for (float v : f.v) out.WriteF32LE(v);
    out.WriteU32LE(f.extra);
    out.WriteU32LE(f.renderFlags);
    for (DWORD w : f.renderWords) out.WriteU32LE(w);
    for (DWORD w : f.extra2) out.WriteU32LE(w);
}

void WriteMaterialDesc(ByteWriter& out, const tMaterialDesc& d) {
    out.WriteU32LE(d.count);
    out.WriteU32LE(d.differs);
    if (d.count == 0) {
        // With no materials there is no record to store, but zeros fill the room of both blocks,
        // because ReadMaterialDesc reads them without looking at the count.
        out.WriteZeros(MATERIAL_COLOUR_BLOCK_SIZE + MATERIAL_TEXTURE_BLOCK_SIZE);
        return;
    }
    WriteColourBlock(out, d.record);
    WriteTextureBlendBlock(out, d.record);
}

void WriteElementWords(ByteWriter& out, const tAbstract& e, DWORD differs) {
    if (differs & DF_FLAGS) out.WriteU32LE(e.flags);
    for (int k = 0; k < 4; ++k)
        if (differs & DiffersMisc(k)) out.WriteU32LE(e.miscFlags[k]);
}

void WriteFaceFields(ByteWriter& out, const tFace& f, DWORD mask) {
    // The low five bits of a face mask are the element's part, flags and four misc words, and go
    // first. DecodeFaceFields has to follow the order used from here on.
    WriteElementWords(out, f, mask & 0x1F);
    if (mask & FD_MATERIAL) out.WriteI32LE(f.materialIndex);
    if (mask & FD_RENDER) {
        out.WriteU32LE(f.renderFlags);
        for (DWORD w : f.renderWords) out.WriteU32LE(w);
    }
    if (mask & FD_EXTRA) out.WriteU32LE(f.extra);
    if (mask & FD_EXTRA2)
        for (DWORD w : f.extra2) out.WriteU32LE(w);
    if (mask & FD_UV) {
        for (float u : f.u) out.WriteF32LE(u);
        for (float v : f.v) out.WriteF32LE(v);
    }
}

tElementDesc ReadElementDesc(ByteReader& in) {
    tElementDesc d;
    d.count = in.ReadU32LE();
    d.differs = in.ReadU32LE();
    d.flags = in.ReadU32LE();
    for (DWORD& m : d.misc) m = in.ReadU32LE();
    return d;
}

tFaceDesc ReadFaceDesc(ByteReader& in) {
    tFaceDesc d;
    tFace& f = d.face;
    d.count = in.ReadU32LE();
    d.differs = in.ReadU32LE();
    f.flags = in.ReadU32LE();
    for (DWORD& m : f.miscFlags) m = in.ReadU32LE();
    f.materialIndex = in.ReadI32LE();
    for (float& u : f.u) u = in.ReadF32LE();
    for (float& v : f.v) v = in.ReadF32LE();
    f.extra = in.ReadU32LE();
    f.renderFlags = in.ReadU32LE();
    for (DWORD& w : f.renderWords) w = in.ReadU32LE();
    for (DWORD& w : f.extra2) w = in.ReadU32LE();
    return d;
}

tMaterialDesc ReadMaterialDesc(ByteReader& in) {
    tMaterialDesc d;
    d.count = in.ReadU32LE();
    d.differs = in.ReadU32LE();
    ReadColourBlock(in, d.record);
    ReadTextureBlendBlock(in, d.record);
    return d;
}

void ReadElementWords(ByteReader& in, tAbstract& e, DWORD differs) {
    // Takes all the words in one bounded read, so a short stream leaves the element untouched
    // instead of half filled. StoredElementWords must count exactly the words that
    // DecodeElementWords consumes.
    const std::span<const uint8_t> words = in.ReadSpan(4 * size_t(StoredElementWords(differs)));
    if (in.Ok()) DecodeElementWords(words.data(), e, differs);
}

// Does no bounds check: the caller must have made sure that the bytes for this mask are there.
// Returns the position after the last word used. With DF_FLAGS and the bit of misc word 2 set,
// flags come from p, miscFlags[2] from p + 4, and the result is p + 8.
const uint8_t* DecodeElementWords(const uint8_t* p, tAbstract& e, DWORD differs) {
    if (differs & DF_FLAGS) {
        e.flags = LoadU32LE(p);
        p += 4;
    }
    for (int k = 0; k < 4; ++k)
        if (differs & DiffersMisc(k)) {
            e.miscFlags[k] = LoadU32LE(p);
            p += 4;
        }
    return p;
}

// Unchecked like DecodeElementWords, and fields outside the mask keep their values, so the face
// should already hold the descriptor's shared values.
const uint8_t* DecodeFaceFields(const uint8_t* p, tFace& f, DWORD mask) {
    if (mask & 0x1F) p = DecodeElementWords(p, f, mask & 0x1F);
    const auto word = [&p]() {
        const uint32_t v = LoadU32LE(p);
        p += 4;
        return v;
    };
    if (mask & FD_MATERIAL) f.materialIndex = int32_t(word());
    if (mask & FD_RENDER) {
        f.renderFlags = word();
        for (DWORD& w : f.renderWords) w = word();
    }
    if (mask & FD_EXTRA) f.extra = word();
    if (mask & FD_EXTRA2)
        for (DWORD& w : f.extra2) w = word();
    if (mask & FD_UV) {
        for (float& u : f.u) {
            u = LoadF32LE(p);
            p += 4;
        }
        for (float& v : f.v) {
            v = LoadF32LE(p);
            p += 4;
        }
    }
    return p;
}

void ApplyElementDesc(tAbstract& e, const tElementDesc& d) {
    // A clear bit means that all elements share the value, so it comes from the descriptor. Fields
    // with their bit set are left alone here; their values come from the words stored for each
    // element.
    if (!(d.differs & DF_FLAGS)) e.SetFlag(d.flags);
    for (int k = 0; k < 4; ++k)
        if (!(d.differs & DiffersMisc(k))) e.SetMiscFlag(k, d.misc[k]);
}

}  // namespace qlm
