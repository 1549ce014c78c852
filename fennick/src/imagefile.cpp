// Reading image files from disk and choosing their decoder.
#include "fennick/imagefile.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "imagepixels.h"
#include "texturepath.h"

namespace fennick_detail {

// Loads a bitmap or Targa file into a texture image and holds the size checks and messages for
// decoders. DecodeImageFile goes from extension to file size to bytes, then hands over to the
// decoder for that extension together with the pixel budget. For a decoder, CheckImageSize has to
// pass before SizeImage allocates. Failures found here end in FailDecode, which empties the image,
// stores the message and returns false, so callers can return its result directly.
bool FailDecode(tTextureImage& image, std::string& error, std::string message) {
    image = tTextureImage{};
    error = std::move(message);
    return false;
}

namespace {

std::string ImageSize(int64_t width, int64_t height) {
    return "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

}  // namespace

std::string PastImageBudget(uint64_t width, uint64_t height, uint64_t left) {
    return ImageSize(int64_t(width), int64_t(height)) + " is more than the " + std::to_string(left) +
           " pixels left to the textures of this load";
}

// Sides are tested first because a negative one would turn huge in the unsigned product. The fixed
// limit comes before the budget, so an image too large for any load is reported as such.
bool CheckImageSize(int64_t width, int64_t height, uint64_t mostPixels, tTextureImage& image, std::string& error) {
    if (width <= 0 || height <= 0) return FailDecode(image, error, ImageSize(width, height));
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > MAX_TEXTURE_PIXELS) return FailDecode(image, error, ImageSize(width, height) + " is too large");
    if (pixels > mostPixels) return FailDecode(image, error, PastImageBudget(width, height, mostPixels));
    return true;
}

// The narrowing to int relies on CheckImageSize. assign also overwrites old pixels, so each one
// starts at 0.
void SizeImage(int64_t width, int64_t height, tTextureImage& image) {
    image.width = int(width);
    image.height = int(height);
    image.pixels.assign(size_t(width) * size_t(height), 0);
}

}  // namespace fennick_detail

using namespace fennick_detail;

// Expects the extension in lower case and without its dot.
bool IsEngineImageExtension(const std::string& lowerExtension) {
    return lowerExtension == "bmp" || lowerExtension == "tga";
}

bool DecodeImageFile(const std::string& path, tTextureImage& image, std::string& error, uint64_t mostPixels) {
    const std::string extension = LowerExtension(path);
    if (!IsEngineImageExtension(extension)) return FailDecode(image, error, path + ": not a bitmap or Targa file");
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return FailDecode(image, error, path + ": " + ec.message());
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_IMAGE_FILE_BYTES) return FailDecode(image, error, path + ": file too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A file that became shorter since its size was taken fails here. An empty one passes, as
    // reading zero bytes succeeds, and reaches the decoder as an empty span.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return FailDecode(image, error, path + ": cannot be read");
    const bool ok = extension == "bmp" ? DecodeBmpWithin(bytes, mostPixels, image, error)
                                       : DecodeTgaWithin(bytes, mostPixels, image, error);
    if (!ok) error = path + ": " + error;
    return ok;
}
