/*
 * Splits a file's flags word over two fields of a scene face and joins it again, with
 * kRenderFlagOfBit mapping the low four bits.
 */
#include "highstakes/face_flags.h"

namespace highstakes {

// Replaces the render flags whole: file flags 0x5 (bits 0 and 2) give 0x20 | 0x2 = 0x22.
void SetFaceFromFileFlags(tFace& face, uint32_t flags) {
    DWORD render = 0;
    for (int b = 0; b < 4; ++b)
        if (flags & (1u << b)) render |= kRenderFlagOfBit[b];
    face.renderFlags = render;
    face.SetMiscFlag(0, flags & kMiscFaceMask);
}

uint32_t FileFlagsOfFace(const tFace& face) {
    uint32_t w = face.GetMiscFlag(0) & kMiscFaceMask;
    for (int b = 0; b < 4; ++b)
        if (face.renderFlags & kRenderFlagOfBit[b]) w |= 1u << b;
    return w;
}

bool FaceHasFileBit(const tFace& face, int bit) {
    if (bit < 0 || bit > 31) return false;
    if (bit < 4) return (face.renderFlags & kRenderFlagOfBit[bit]) != 0;
    return (face.GetMiscFlag(0) & (1u << bit)) != 0;
}

// A bit in both `set` and `clear` ends up set; render flags outside the four mapped ones stay.
void ChangeFaceFileBits(tFace& face, uint32_t set, uint32_t clear) {
    face.SetMiscFlag(0, set | (face.GetMiscFlag(0) & ~clear));
    for (int b = 0; b < 4; ++b) {
        if (set & (1u << b))
            face.renderFlags |= kRenderFlagOfBit[b];
        else if (clear & (1u << b))
            face.renderFlags &= ~kRenderFlagOfBit[b];
    }
}

}  // namespace highstakes
