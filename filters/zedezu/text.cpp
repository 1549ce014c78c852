/*
 * Edits strings and loads files for the Zedezu code, leaving path parsing and disk access to
 * shared helpers; a failed lookup or read comes back as an empty optional.
 */
#include "zedezu/text.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "dravel/paths.h"
#include "filtercommon/readfile.h"

namespace zedezu {

bool ReplaceAndCut(std::string& text, std::string_view find, std::string_view replacement) {
    const size_t at = text.find(find);
    if (at == std::string::npos) return false;
    // Everything from the match on is dropped, so "a.x.y" with ".x" and ".z" becomes "a.z".
    text.resize(at);
    text += replacement;
    return true;
}

std::string FileTitle(std::string_view path) { return std::string(GetFileNamePart(path)); }

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // The leading :: is needed because the plain name would find this one-argument function
    // instead.
    if (!::ReadWholeFile(path, bytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> FindSideFile(const std::string& folder, std::string_view name) {
    const std::optional<std::string> component = MakePathComponent(name);
    if (!component) return std::nullopt;
    return FindFileNoCase(folder, *component);
}

}  // namespace zedezu
