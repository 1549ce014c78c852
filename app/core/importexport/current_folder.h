// Makes a file's folder the process's current folder for the life of a scope
// and puts the previous one back afterwards, so that a filter may open side
// files by bare name while the rest of the program keeps its folder.
#pragma once
#include <filesystem>
#include <string>

namespace qlm {

class CCurrentFolderScope {
public:
    // Switches to the folder of `file` (nothing happens when the path names
    // no folder or the folder cannot be entered).
    explicit CCurrentFolderScope(const std::string& file);
    ~CCurrentFolderScope();
    CCurrentFolderScope(const CCurrentFolderScope&) = delete;
    CCurrentFolderScope& operator=(const CCurrentFolderScope&) = delete;

    // Whether the current folder was changed.
    bool Changed() const { return changed_; }

private:
    std::filesystem::path previous_;
    bool changed_ = false;
};

}  // namespace qlm
