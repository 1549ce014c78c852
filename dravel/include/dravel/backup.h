// Backup copy of a file that is about to be overwritten.
//
// The copy is "<path>.bak" beside the file ("car.3ds" -> "car.3ds.bak"), so
// backups of files that differ only in their extension never meet, and a
// path without an extension needs no fall-back name.  The bytes go to a
// temporary file in the same folder first, which then replaces the previous
// backup in one rename: a failure at any step leaves the original and the
// previous backup as they were.  The copy has the original's permissions
// (a private file keeps a private backup); for a path through a symbolic
// link it goes beside the file the link leads to, which is what a write
// through the link replaces.
#pragma once
#include <string>
#include <string_view>
#include "sdk/types.h"

QL_API std::string GetFileBackupName(std::string_view path);

// True when the backup was written or there is no file at path (nothing to
// keep).  False, with the reason in `error`, when path names something that
// is not a regular file or the copy could not be made.
QL_API bool CreateFileBackup(const std::string& path, std::string& error);
// The same, for a caller that wants no reason.
QL_API bool CreateFileBackup(const std::string& path);
