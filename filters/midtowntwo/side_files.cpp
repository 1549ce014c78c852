/*
 * Finds and reads the files that belong to a package, starting from the package's path.
 * AbsoluteFolder serves both folder functions: making the path absolute first gives even a bare
 * "car.pkg" a folder and a parent to search. SiblingFolder tries the exact name before it scans
 * for another case. ReadSideFile returns nothing both when no file matches and when the match
 * can't be opened.
 */
#include "midtowntwo/side_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "dravel/paths.h"

namespace fs = std::filesystem;

namespace midtowntwo {
namespace {

fs::path AbsoluteFolder(const std::string& packagePath) {
    std::error_code ec;
    fs::path full = fs::absolute(fs::path(packagePath), ec);
    if (ec) full = fs::path(packagePath);
    return full.parent_path();
}

}  // namespace

std::string PackageBase(const std::string& packagePath) {
    const std::string name(GetFileNamePart(packagePath));
    // "car.v2.pkg" gives "car.v2". A name of just ".pkg" fails the size test and goes to
    // RemoveExtension.
    if (name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".pkg")) return name.substr(0, name.size() - 4);
    return std::string(RemoveExtension(name));
}

std::string PackageFolder(const std::string& packagePath) { return AbsoluteFolder(packagePath).string(); }

std::string SiblingFolder(const std::string& packagePath, const std::string& name, bool* exists) {
    const fs::path parent = AbsoluteFolder(packagePath).parent_path();
    std::error_code ec;
    fs::path found = parent / name;
    bool there = fs::is_directory(found, ec);
    if (!there) {
        // The first entry in byte order whose name matches ignoring case.
        std::string best;
        for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            // Keeping the smallest name makes the result independent of listing order: of "BOUND"
            // and "Bound" it takes "BOUND".
            if (EqualsNoCase(entry, name) && it->is_directory(ec) && (best.empty() || entry < best)) best = entry;
        }
        if (!best.empty()) {
            found = parent / best;
            there = true;
        }
    }
    if (exists) *exists = there;
    return found.string();
}

std::optional<std::string> ReadSideFile(const std::string& folder, const std::string& name) {
    const std::optional<std::string> path = FindFileNoCase(folder, name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace midtowntwo
