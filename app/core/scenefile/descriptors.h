// The descriptor records of the scene file: the values of a list's first
// element and a differs mask of the fields that vary along the list, and the
// per-element fields they govern.
#pragma once
#include <cstring>
#include "core/scenefile/format.h"
#include "dravel/bytes.h"
#include "dravel/elements.h"
#include "fennick/material.h"

namespace qlm {

// CH_MESHES_DESC and CH_VERTS_DESC: flags and the four misc values.
struct tElementDesc {
    DWORD count = 0;
    DWORD differs = 0;
    DWORD flags = 0;
    DWORD misc[4] = {};
};

// CH_FACES_DESC: every stored value of face 0 (a default face: extra -1).
struct tFaceDesc {
    DWORD count = 0;
    DWORD differs = 0;
    tFace face;
};

// CH_MATERIAL_DESC: the two blocks of material 0 (zeros for no material).
struct tMaterialDesc {
    DWORD count = 0;
    DWORD differs = 0;
    tMaterialRecord record{};
};

// Builds a descriptor over count elements reached through at(i).
template <class At>
tElementDesc DescribeElements(int count, At at) {
    tElementDesc d;
    if (count <= 0) return d;
    d.count = DWORD(count);
    const tAbstract& first = at(0);
    d.flags = first.flags;
    for (int k = 0; k < 4; ++k) d.misc[k] = first.miscFlags[k];
    for (int i = 0; i < count; ++i) {
        const tAbstract& e = at(i);
        if (e.flags != d.flags) d.differs |= DF_FLAGS;
        for (int k = 0; k < 4; ++k)
            if (e.miscFlags[k] != d.misc[k]) d.differs |= DiffersMisc(k);
    }
    return d;
}

// The differs bits (FD_*) of the fields in which a and b differ.
DWORD FaceDifferences(const tFace& a, const tFace& b);
tFaceDesc DescribeFaces(const tFaceTable& faces);
tMaterialDesc DescribeMaterials(const tMaterialRecord* records, int count);

void WriteElementDesc(ByteWriter& out, const tElementDesc& d);
void WriteFaceDesc(ByteWriter& out, const tFaceDesc& d);
void WriteMaterialDesc(ByteWriter& out, const tMaterialDesc& d);
// The flags and misc values that `differs` selects, in file order.
void WriteElementWords(ByteWriter& out, const tAbstract& e, DWORD differs);
// The fields of the face mask, in CH_FACE_DATA order.
void WriteFaceFields(ByteWriter& out, const tFace& f, DWORD mask);

// Readers of the same records; truncation is recorded in the reader.
tElementDesc ReadElementDesc(ByteReader& in);
tFaceDesc ReadFaceDesc(ByteReader& in);
tMaterialDesc ReadMaterialDesc(ByteReader& in);
void ReadElementWords(ByteReader& in, tAbstract& e, DWORD differs);

// Decoders over bytes the caller has checked to hold the whole record (one
// bounds check per record array, fields by dravel's LoadU32LE and
// LoadF32LE); each returns the position after it.
// The flags and misc values that `differs` selects (4 bytes each).
const uint8_t* DecodeElementWords(const uint8_t* p, tAbstract& e, DWORD differs);
// The fields of the face mask, in CH_FACE_DATA order (StoredFaceWords(mask) words).
const uint8_t* DecodeFaceFields(const uint8_t* p, tFace& f, DWORD mask);
// Gives an element the descriptor's flags and misc values where the
// differs bits are clear.
void ApplyElementDesc(tAbstract& e, const tElementDesc& d);

}  // namespace qlm
