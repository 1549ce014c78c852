#include "zedezu/text.h"

#include <cctype>

#include "dravel/paths.h"

namespace zedezu {

bool ReplaceAndCut(std::string& text, std::string_view find, std::string_view replacement) {
    const size_t at = text.find(find);
    if (at == std::string::npos) return false;
    text.resize(at);
    text += replacement;
    return true;
}

std::string FileTitle(std::string_view path) { return std::string(GetFileNamePart(path)); }

}  // namespace zedezu

#include <fstream>
#include <iterator>

namespace zedezu {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The size asked once and the bytes read in one call; a file whose size
    // cannot be told is read as a stream.
    const std::streamoff size = in.tellg();
    if (size >= 0 && in.seekg(0)) {
        std::string bytes(size_t(size), '\0');
        in.read(bytes.data(), std::streamsize(size));
        if (in.bad()) return std::nullopt;
        bytes.resize(size_t(in.gcount()));
        return bytes;
    }
    in.clear();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FindSideFile(const std::string& folder, std::string_view name) {
    const std::optional<std::string> component = MakePathComponent(name);
    if (!component) return std::nullopt;
    return FindFileNoCase(folder, *component);
}

}  // namespace zedezu
