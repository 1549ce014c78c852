// Reading image files from disk and choosing their decoder.
#include "fennick/imagefile.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "imagepixels.h"
#include "texturepath.h"

namespace fennick_detail {

bool FailDecode(tTextureImage& image, std::string& error, std::string message) {
    image = tTextureImage{};
    error = std::move(message);
    return false;
}

bool CheckImageSize(int64_t width, int64_t height, tTextureImage& image, std::string& error) {
    const std::string size = "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) return FailDecode(image, error, size);
    if (uint64_t(width) * uint64_t(height) > MAX_TEXTURE_PIXELS)
        return FailDecode(image, error, size + " is too large");
    return true;
}

void SizeImage(int64_t width, int64_t height, tTextureImage& image) {
    image.width = int(width);
    image.height = int(height);
    image.pixels.assign(size_t(width) * size_t(height), 0);
}

}  // namespace fennick_detail

using namespace fennick_detail;

bool IsEngineImageExtension(const std::string& lowerExtension) {
    return lowerExtension == "bmp" || lowerExtension == "tga";
}

bool DecodeImageFile(const std::string& path, tTextureImage& image, std::string& error) {
    const std::string extension = LowerExtension(path);
    if (!IsEngineImageExtension(extension)) return FailDecode(image, error, path + ": not a bitmap or Targa file");
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return FailDecode(image, error, path + ": " + ec.message());
    if (size > MAX_IMAGE_FILE_BYTES) return FailDecode(image, error, path + ": file too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return FailDecode(image, error, path + ": cannot be read");
    const bool ok = extension == "bmp" ? DecodeBmp(bytes, image, error) : DecodeTga(bytes, image, error);
    if (!ok) error = path + ": " + error;
    return ok;
}
