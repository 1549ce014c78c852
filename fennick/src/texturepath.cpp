#include "texturepath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace fennick_detail {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string LowerAscii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string LowerExtension(const std::string& name) {
    std::vector<std::string> parts = SplitPath(name);
    if (parts.empty()) return {};
    const std::string& last = parts.back();
    size_t dot = last.rfind('.');
    if (dot == std::string::npos) return {};
    return LowerAscii(last.substr(dot + 1));
}

bool SameTextureName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == '\\') x = '/';
        if (y == '\\') y = '/';
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool SamePath(const std::string& a, const std::string& b) {
    auto norm = [](const std::string& p) {
        std::string s = p;
        for (char& c : s)
            if (c == '\\') c = '/';
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    };
    return norm(a) == norm(b);
}

namespace {

bool IsWindowsDrive(const std::string& component) {
    return component.size() == 2 && component[1] == ':' &&
           ((component[0] >= 'a' && component[0] <= 'z') || (component[0] >= 'A' && component[0] <= 'Z'));
}

// The entry of `dir` named `component`, exactly or else without regard to case.
bool FindEntry(const fs::path& dir, const std::string& component, fs::path& found) {
    std::error_code ec;
    fs::path exact = dir / component;
    if (fs::exists(exact, ec)) {
        found = exact;
        return true;
    }
    std::string wanted = LowerAscii(component);
    fs::directory_iterator it(dir, ec);
    if (ec) return false;
    // Several entries may match; the first in byte order wins, whatever
    // order the directory lists them in.
    bool any = false;
    for (const fs::directory_entry& entry : it) {
        std::string entryName = entry.path().filename().string();
        if (LowerAscii(entryName) != wanted) continue;
        if (!any || entryName < found.filename().string()) found = entry.path();
        any = true;
    }
    return any;
}

// Walks the folder's components, then the name's (without "." and ".."
// when `skipDots`) below `root`; the result must be a regular file.
std::string Resolve(const fs::path& root, const std::vector<std::string>& folderParts,
                    const std::vector<std::string>& nameParts, bool skipDots) {
    fs::path at = root;
    for (const std::string& part : folderParts) {
        fs::path next;
        if (!FindEntry(at, part, next)) return {};
        at = next;
    }
    bool any = false;
    for (const std::string& part : nameParts) {
        if (skipDots && (part == "." || part == "..")) continue;
        fs::path next;
        if (!FindEntry(at, part, next)) return {};
        at = next;
        any = true;
    }
    std::error_code ec;
    if (!any || !fs::is_regular_file(at, ec)) return {};
    return at.string();
}

// Where a name or folder starts: "/" for an absolute path of this machine,
// "." for a relative one; false for a Windows drive path, which cannot be
// followed here.
bool RootOf(const std::string& path, fs::path& root, std::vector<std::string>& parts) {
    parts = SplitPath(path);
    if (!parts.empty() && IsWindowsDrive(parts.front())) return false;
    root = (!path.empty() && (path[0] == '/' || path[0] == '\\')) ? fs::path("/") : fs::path(".");
    return true;
}

}  // namespace

std::string FindTextureFile(const std::string& name, const std::vector<std::string>& folders) {
    std::vector<std::string> nameParts = SplitPath(name);
    if (nameParts.empty()) return {};

    fs::path root;
    std::vector<std::string> parts;
    if (RootOf(name, root, parts)) {
        std::string hit = Resolve(root, {}, parts, false);
        if (!hit.empty()) return hit;
    }
    // Below a folder the name is relative: a drive or a leading separator
    // does not take it elsewhere.
    std::vector<std::string> relative = nameParts;
    if (IsWindowsDrive(relative.front())) relative.erase(relative.begin());
    const std::vector<std::string> fileOnly = {nameParts.back()};
    std::vector<const std::vector<std::string>*> tries = {&relative};
    if (relative != fileOnly) tries.push_back(&fileOnly);
    for (const std::vector<std::string>* tail : tries) {
        for (const std::string& folder : folders) {
            std::vector<std::string> folderParts;
            if (!RootOf(folder, root, folderParts)) continue;
            std::string hit = Resolve(root, folderParts, *tail, true);
            if (!hit.empty()) return hit;
        }
    }
    return {};
}

}  // namespace fennick_detail
