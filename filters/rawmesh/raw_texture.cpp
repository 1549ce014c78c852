/*
 * Turns a square raw image and its palette into an 8-bit bitmap file. ConvertRawTexture derives
 * the three file names from the texture name, reads both side files, has BuildBmp lay out the
 * bitmap in memory and only then writes it, so bad input leaves no new bitmap behind. Each failing
 * step shows a message and yields an empty name.
 */
#include "rawmesh/raw_texture.h"

#include <algorithm>

#include "dravel/atomic_file.h"
#include "dravel/bytes.h"
#include "dravel/file.h"
#include "dravel/paths.h"
#include "filtercommon/message.h"
#include "platform/prompt.h"

namespace rawtexture {
namespace {

constexpr const char* kMissing = "Missing this file or according PAL/ACT file.";
constexpr size_t kLargestImage = 256 * 256;

// A side file found ignoring case: its length and at most `limit` of its
// first bytes (nothing longer is read whole).
struct SideFile {
    bool found = false;
    uint64_t length = 0;
    std::vector<uint8_t> bytes{};
};

// The length is that of the whole file even when fewer bytes are kept, so a caller can tell a cut
// file from a complete one. A file that can not be opened or read in full counts as not found.
SideFile ReadSideFile(const std::string& name, size_t limit) {
    const std::optional<std::string> path = FindFileNoCase("", name);
    if (!path) return {};
    CDiskFile file;
    if (!file.Open(*path, CDiskFile::modeRead)) return {};
    SideFile side{.found = true, .length = file.GetLength()};
    side.bytes.resize(static_cast<size_t>(std::min<uint64_t>(side.length, limit)));
    if (file.Read(side.bytes.data(), side.bytes.size()) != side.bytes.size()) return {};
    return side;
}

}  // namespace

std::optional<Names> NamesFor(const std::string& textureName) {
    const std::optional<std::string> raw = MakePathComponent(textureName);
    // Four characters are cut off below, so something must be left before them: "wall.raw" gives
    // "wall.act" and "wall.bmp".
    if (!raw || raw->size() <= 4) return std::nullopt;
    const std::string base = raw->substr(0, raw->size() - 4);
    // The shortened name is checked again, since the check of the full component does not cover
    // it.
    if (!IsSafePathComponent(base)) return std::nullopt;
    return Names{*raw, base + ".act", base + ".bmp"};
}

int RawImageSide(size_t length) {
    // Starting at 1 makes an empty file fail; 4096 bytes give 64.
    for (int side = 1; side <= 256; ++side)
        if (length == size_t(side) * size_t(side)) return side;
    return 0;
}

bool BuildBmp(std::span<const uint8_t> raw, std::span<const uint8_t> palette, std::vector<uint8_t>& bmp,
              std::string& error) {
    const int side = RawImageSide(raw.size());
    if (!side) {
        error = "the raw image holds " + std::to_string(raw.size()) + " bytes, no square of up to 256 pixels";
        return false;
    }
    if (palette.size() < kPaletteBytes) {
        error = "the palette holds " + std::to_string(palette.size()) + " bytes, fewer than 256 colours";
        return false;
    }
    // A bitmap row fills whole 4-byte words: zeros after each row of a side
    // that is no multiple of 4 (the games' sides need none).
    const size_t rowBytes = (size_t(side) + 3) / 4 * 4;
    // A side of 5 gives rows of 8 bytes and 40 bytes of pixels.
    const size_t pixelBytes = rowBytes * size_t(side);
    ByteWriter out;
    out.Reserve(kBmpHeaderBytes + pixelBytes);
    out.WriteBytes("BM", 2);
    out.WriteU32LE(uint32_t(pixelBytes) + kBmpHeaderBytes);
    out.WriteU32LE(0);
    out.WriteU32LE(kBmpHeaderBytes);
    out.WriteU32LE(40);
    out.WriteU32LE(uint32_t(side));
    out.WriteU32LE(uint32_t(side));
    out.WriteU16LE(1);
    out.WriteU16LE(8);
    // The rest of the info header: no compression, an image size of 0 (allowed for uncompressed
    // data), 2834 pixels per metre both ways, and 0 colours used, which means the full 256.
    for (uint32_t word : {0u, 0u, 2834u, 2834u, 0u, 0u}) out.WriteU32LE(word);
    for (size_t i = 0; i < 256; ++i) {
        out.WriteU8(palette[3 * i + 2]);
        out.WriteU8(palette[3 * i + 1]);
        out.WriteU8(palette[3 * i]);
        out.WriteU8(0);
    }
    // A positive height in the header means that the bottom row is stored first.
    for (int row = side - 1; row >= 0; --row) {
        out.WriteBytes(raw.data() + size_t(row) * size_t(side), size_t(side));
        out.WriteZeros(rowBytes - size_t(side));
    }
    bmp = out.Take();
    return true;
}

std::string ConvertRawTexture(QWidget* frame, const std::string& textureName) {
    auto fail = [&](const char* why) {
        filterkit::ShowFilterMessage(frame, textureName.c_str(), why, MB_ICONWARNING);
        return std::string();
    };
    const std::optional<Names> names = NamesFor(textureName);
    if (!names) return fail(kMissing);
    const SideFile raw = ReadSideFile(names->raw, kLargestImage);
    const SideFile palette = ReadSideFile(names->palette, kPaletteBytes);
    if (!raw.found || !palette.found) return fail(kMissing);
    std::string error;
    // The test needs the file's length: the bytes were cut at the limit, so a longer file would
    // otherwise pass as a 256 x 256 image.
    if (raw.length > kLargestImage) {
        error = "the raw image holds " + std::to_string(raw.length) + " bytes, no square of up to 256 pixels";
        return fail(error.c_str());
    }
    std::vector<uint8_t> bmp;
    if (!BuildBmp(raw.bytes, palette.bytes, bmp, error)) return fail(error.c_str());
    if (!WriteFileAtomically(names->bmp, bmp, error)) return fail(error.c_str());
    return names->bmp;
}

}  // namespace rawtexture
