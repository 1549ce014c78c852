/*
 * Cleans names and folder paths by dropping or replacing characters, and copies text into fixed
 * buffers. GetValidFolderName splits a path at backslashes and passes each level through
 * GetNameString.
 */
#include "dravel/names.h"

#include <cstring>

#include "dravel/text_chars.h"

std::string GetValidProcName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (!IsBlank(c, kSpaceOrTab) && c != '.') out += c;
    return out;
}

std::string GetValidName(std::string_view name) {
    std::string out(name);
    // The cast matters where char is signed: bytes above 0x7F would be negative there and count as
    // control characters.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return std::string(Trim(out, kSpaceOrTab));
}

std::string GetNameString(std::string_view text) {
    const size_t tab = text.find('\t');
    if (tab != std::string_view::npos) text = text.substr(0, tab);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '&') out += c == '\\' ? '/' : c;
    return std::string(Trim(out, kSpaceOrTab));
}

std::string GetValidFolderName(std::string_view folder) {
    std::string out;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t sep = folder.find('\\', start);
        if (sep == std::string_view::npos) sep = folder.size();
        const std::string level = GetNameString(folder.substr(start, sep - start));
        if (!level.empty()) {
            if (!out.empty()) out += '\\';
            out += level;
        }
        start = sep + 1;
    }
    if (!out.empty() && !folder.empty() && folder.back() == '\\') out += '\\';
    return out;
}

// Cuts text to size - 1 characters to leave room for the terminator, and returns the number
// copied.
size_t CopyName(char* buffer, size_t size, std::string_view text) {
    if (!buffer || size == 0) return 0;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}
