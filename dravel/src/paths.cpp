/*
 * Splits, joins and checks path strings, and looks names up on disk. The splitting helpers build
 * on FindLastSeparator, so both slash styles count as separators, and the views they return point
 * into the caller's string and live only as long as it does. Single-name rules sit in
 * IsSafePathComponent, which MakePathComponent and SanitizePathComponent apply as their last step
 * and FindFileNoCase as its first.
 */
#include "dravel/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasDrivePrefix(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && AsciiLower(name[0]) >= 'a' && AsciiLower(name[0]) <= 'z';
}

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string GetProgramFolder() {
    // readlink neither terminates the text nor reports truncation, so a completely filled buffer
    // may hold a cut path. The size doubles until there is room to spare, and at 1 MiB the search
    // gives up with an empty result.
    std::vector<char> buf(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) {
            const std::string exe(buf.data(), static_cast<size_t>(n));
            return std::string(GetFolderPart(exe));
        }
        if (buf.size() >= (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

size_t FindLastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

// Keeps the trailing separator, so the folder and file name parts together give back the whole
// path.
std::string_view GetFolderPart(std::string_view path) {
    const size_t sep = FindLastSeparator(path);
    return sep == std::string_view::npos ? std::string_view() : path.substr(0, sep + 1);
}

std::string_view GetFileNamePart(std::string_view path) {
    const size_t sep = FindLastSeparator(path);
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::string_view GetExtension(std::string_view path) {
    const std::string_view name = GetFileNamePart(path);
    const size_t dot = name.find_last_of('.');
    // A leading dot belongs to the name, so ".profile" has no extension, while "a.tar.gz" gives
    // "gz".
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::string_view RemoveExtension(std::string_view path) {
    const std::string_view name = GetFileNamePart(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return path;
    // Only the tail of the file name is cut, so dots in folders do not matter: "dir.d/a.txt" keeps
    // 11 - (5 - 1) = 7 characters, "dir.d/a".
    return path.substr(0, path.size() - (name.size() - dot));
}

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
    std::string out(RemoveExtension(path));
    if (!ext.empty()) {
        out += '.';
        out += ext;
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !IsPathSeparator(out.back())) out += '/';
    out += name;
    return out;
}

bool IsSafePathComponent(std::string_view name) {
    if (name.empty() || IsDotName(name) || HasDrivePrefix(name)) return false;
    for (char c : name)
        if (c == '\0' || IsPathSeparator(c)) return false;
    return true;
}

// Reduces a foreign path to its last name: "C:dir\a.txt" becomes "a.txt". Text after a NUL is
// dropped, and nothing is returned if the rest is empty or a dot name.
std::optional<std::string> MakePathComponent(std::string_view name) {
    const size_t nul = name.find('\0');
    if (nul != std::string_view::npos) name = name.substr(0, nul);
    if (HasDrivePrefix(name)) name.remove_prefix(2);
    name = GetFileNamePart(name);
    if (!IsSafePathComponent(name)) return std::nullopt;
    return std::string(name);
}

// Keeps the whole text and replaces characters instead: "a:b/c" becomes "a_b_c" with an
// underscore. An unsuitable replacement falls back to the underscore.
std::optional<std::string> SanitizePathComponent(std::string_view name, char replacement) {
    if (replacement == '\0' || IsPathSeparator(replacement) || replacement == ':' ||
        static_cast<unsigned char>(replacement) < 0x20)
        replacement = '_';
    std::string out(name);
    for (char& c : out)
        if (c == ':' || IsPathSeparator(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = replacement;
    // Empty and dot names survive the replacement, or may result from a dot as replacement, so the
    // check comes last.
    if (!IsSafePathComponent(out)) return std::nullopt;
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::optional<std::string> FindFileNoCase(std::string_view folder, std::string_view name) {
    if (!IsSafePathComponent(name)) return std::nullopt;
    const std::string exact = JoinPath(folder, name);
    if (IsRegularFile(exact)) return exact;

    const std::string dirPath = folder.empty() ? std::string(".") : std::string(folder);
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        // Directory order is unspecified, so the smallest matching name in byte order wins and the
        // result stays repeatable.
        if (!EqualsNoCase(entryName, name) || (best && entryName >= *best)) continue;
        if (IsRegularFile(JoinPath(folder, entryName))) best = std::string(entryName);
    }
    closedir(dir);
    if (!best) return std::nullopt;
    return JoinPath(folder, *best);
}
