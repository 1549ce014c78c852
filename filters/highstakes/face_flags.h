// A triangle's flags word and a scene face: bits 0-3 live in the face's
// render flags, the others in its misc value 0 (bit 24 is never kept).
#pragma once
#include <cstdint>

#include "dravel/elements.h"

namespace highstakes {

// The face's render flag of file bits 0-3.
constexpr DWORD kRenderFlagOfBit[4] = {0x20, 0x40, 0x2, 0x10};
constexpr uint32_t kMiscFaceMask = 0xFEFFFFF0;

// Both places from a file's flags word.
void SetFaceFromFileFlags(tFace& face, uint32_t flags);
// The file's flags word of a face.
uint32_t FileFlagsOfFace(const tFace& face);
// Whether the face carries file bit `bit`.
bool FaceHasFileBit(const tFace& face, int bit);
// Sets the file bits of `set` and clears those of `clear` on the face.
void ChangeFaceFileBits(tFace& face, uint32_t set, uint32_t clear);

}  // namespace highstakes
