/*
 * Writes the collected import log to disk, refusing to replace anything but a plain file.
 */
#include "zedezu/import_log.h"

#include <filesystem>
#include <system_error>

#include "dravel/atomic_file.h"

namespace zedezu {

bool WriteImportLog(const ImportLog& log, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Unlike status, symlink_status does not follow a link, so a link is seen as one.
    const fs::file_status status = fs::symlink_status(kImportLogName, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        error = std::string(kImportLogName) + " in the current folder is not a plain file";
        return false;
    }
    return WriteFileAtomically(kImportLogName, log.text, error);
}

}  // namespace zedezu
