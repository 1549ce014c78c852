// Replacing a file only once its new content is completely on disk.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qlm {

// Writes the bytes to a new temporary file beside `path`, flushes it to the
// disk and renames it over `path` (keeping the old file's permissions).  On
// failure the old file is left as it was, the temporary file is removed and
// `error` says what failed.
bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace qlm
