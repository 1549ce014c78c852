// Replacing a file only once its new content is completely on disk.
//
// Every file the program and its plug-ins write goes through here, so a
// failed or interrupted write never leaves a half-written target.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "sdk/types.h"

// Writes the bytes to a new temporary file beside `path`, flushes it to the
// disk and renames it over `path`, keeping the old file's permissions.  When
// `path` is a symbolic link, the file it points to is replaced and the link
// stays.  On failure the old file is left as it was, the temporary file is
// removed and `error` says what failed.  Before writing, temporary files that
// an earlier, killed write left in the same folder are removed.
QL_API bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// The same for text or any contiguous byte range.
QL_API bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// The same, the file getting the permission bits `mode` (of 0777) whether or
// not there was one before: a copy of a file keeps the original's mode.
QL_API bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, unsigned mode,
                                std::string& error);

// The file a write to `path` replaces: the final target of a chain of
// symbolic links (a dangling link names the file to create), else `path`.
QL_API std::string AtomicWriteTarget(const std::string& path);

// True for a name the writer gives its temporary files.
QL_API bool IsAtomicTemporaryName(const std::string& fileName);
