// Plug-in textures made from bitmap or raw 32-bit pixel resources.
#include <cmath>
#include <cstring>
#include <vector>

#include "fennick/blocks.h"
#include "fennick/device.h"
#include "fennick/direct3d.h"
#include "fennick/imagefile.h"
#include "fennick/textureset.h"

namespace {

// The side of a square image of `words` pixels, 0 when there is none.
int32_t SquareSide(uint64_t words) {
    if (words == 0) return 0;
    uint64_t side = uint64_t(std::llround(std::sqrt(double(words))));
    // The square root is a rounded double, so its neighbours are checked with exact integer
    // products. 1024 words give 32; 1000 words also round to 32, but 31, 32 and 33 square to 961,
    // 1024 and 1089, so the result is 0.
    for (uint64_t s = side > 0 ? side - 1 : 0; s <= side + 1; ++s)
        if (s * s == words) return int32_t(s);
    return 0;
}

// A bitmap resource: its pixels as the block keeps them (A<<24|R<<16|G<<8|B).
int CreateTextureFromBitmap(tTextureBlock* block, const uint8_t* bytes, size_t size) {
    tTextureImage image;
    std::string error;
    if (!DecodeBmp(std::span<const uint8_t>(bytes, size), image, error)) return 0;
    DWORD* pixels = new DWORD[image.pixels.size()];
    // The decoder's words hold alpha in the low byte, so rotating right by eight bits brings it to
    // the top: 0x11223344 becomes 0x44112233.
    for (size_t i = 0; i < image.pixels.size(); ++i) pixels[i] = image.pixels[i] >> 8 | image.pixels[i] << 24;
    // The old pixels are freed only once the new ones are complete, so a bitmap that fails to
    // decode leaves the block as it was for the raw attempt.
    delete[] block->pixels;
    block->pixels = pixels;
    block->width = image.width;
    block->height = image.height;
    return 1;
}

}  // namespace

int CreateTextureFromBytes(tTextureBlock* block, const void* bytes, size_t size) {
    if (!block || !bytes) return 0;
    const auto* start = static_cast<const uint8_t*>(bytes);
    // Raw pixels may begin with the same two bytes: they are raw when they
    // do not decode as a bitmap.
    if (size >= 2 && start[0] == 'B' && start[1] == 'M' && CreateTextureFromBitmap(block, start, size)) return 1;
    int32_t width = block->width, height = block->height;
    // A size already set in the block wins; otherwise the data must be a square image, as 4096
    // bytes make 32 by 32.
    if (width <= 0 || height <= 0) width = height = SquareSide(size / 4);
    if (width <= 0 || height <= 0) return 0;
    uint64_t words = uint64_t(width) * uint64_t(height);
    // Too little data is refused, while surplus bytes after the last pixel are ignored.
    if (words > MAX_TEXTURE_PIXELS || words > size / 4) return 0;

    DWORD* pixels = new DWORD[size_t(words)];
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Each word is assembled from bytes, lowest first, so neither the alignment of the resource
    // nor the byte order of the machine matters.
    for (uint64_t i = 0; i < words; ++i, p += 4)
        pixels[i] = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
    delete[] block->pixels;
    block->pixels = pixels;
    block->width = width;
    block->height = height;
    return 1;
}

int CreateTextureFromResource(tProcParams* params, tTextureBlock* block, int id) {
    if (!params || !params->engine || !block || !params->engine->resourceReader) return 0;
    std::vector<uint8_t> bytes;
    if (!params->engine->resourceReader(params->pluginInstance, id, bytes) || bytes.empty()) return 0;
    return CreateTextureFromBytes(block, bytes.data(), bytes.size());
}

int RestoreTexture(tTextureBlock* block, tRenderDevice* device) {
    if (!block || !device || !block->pixels || block->width <= 0 || block->height <= 0) return 0;
    if (block->surface) device->ReleaseSurface(block->surface);
    // The block keeps its pixels after this, so the surface can be made again from them later.
    block->surface = device->CreateSurface(block->pixels, block->width, block->height, tPixelOrder::ARGB);
    return block->surface ? 1 : 0;
}

void ReleaseTextureBlock(tTextureBlock* block, tRenderDevice* device) {
    if (!block) return;
    if (block->surface && device) device->ReleaseSurface(block->surface);
    delete[] block->pixels;
    // Clearing the whole block nulls the freed pointer, so a second release finds nothing to free.
    std::memset(block, 0, sizeof(*block));
}
