/*
 * Switches the process-wide current folder in the constructor and back in the destructor,
 * reporting file system failures through Changed() alone.
 */
#include "core/importexport/current_folder.h"

#include <system_error>
#include "dravel/paths.h"

using qlm::CCurrentFolderScope;

CCurrentFolderScope::CCurrentFolderScope(const std::string& file) {
    const std::string_view folder = GetFolderPart(file);
    if (folder.empty()) return;
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    // Without a known previous folder there would be no way back, so no switch is tried.
    if (error) return;
    std::filesystem::current_path(std::filesystem::path(std::string(folder)), error);
    changed_ = !error;
}

CCurrentFolderScope::~CCurrentFolderScope() {
    if (!changed_) return;
    std::error_code error;
    std::filesystem::current_path(previous_, error);
}
