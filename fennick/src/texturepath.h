// Finding texture files: names written on Windows (either separator, any
// case) looked up in the folders of this machine.
#pragma once
#include <string>
#include <vector>

namespace fennick_detail {

// Splits at '\' and '/', dropping empty components.
std::vector<std::string> SplitPath(const std::string& path);
// Lower-case ASCII copy.
std::string LowerAscii(const std::string& text);
// The lower-case extension after the last '.' of the last component, "" when none.
std::string LowerExtension(const std::string& name);
// Texture names compare without regard to case and separator.
bool SameTextureName(const std::string& a, const std::string& b);
// Search-path identity: separators unified, trailing separators ignored.
bool SamePath(const std::string& a, const std::string& b);

// The existing regular file that `name` names, looked up as it stands, then
// below each folder with its own folders, then below each folder by its last
// component; every component matches without regard to case.  "." and ".."
// components of the name are ignored below a folder.  Empty when none.
std::string FindTextureFile(const std::string& name, const std::vector<std::string>& folders);

}  // namespace fennick_detail
