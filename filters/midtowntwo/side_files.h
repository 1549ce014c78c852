// The files kept beside a package: pivot files in its folder, the collision
// file in the sibling folder "Bound", textures in the sibling "Texture".
// Folders and files are found ignoring case, as the game's tools name them
// in either case.
#pragma once
#include <optional>
#include <string>

namespace midtowntwo {

// The package's file name without ".pkg" (or without its extension).
std::string PackageBase(const std::string& packagePath);
// The folder holding the package (absolute).
std::string PackageFolder(const std::string& packagePath);
// A sibling folder of the package's folder, found ignoring case; the plain
// name under the parent when none exists.
std::string SiblingFolder(const std::string& packagePath, const std::string& name, bool* exists = nullptr);
// The bytes of a file found ignoring case in `folder`; none when missing.
std::optional<std::string> ReadSideFile(const std::string& folder, const std::string& name);

}  // namespace midtowntwo
