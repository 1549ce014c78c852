// The backup copy a save keeps of the scene file it replaces.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The backup beside the scene file: its extension replaced by "bak"
// ("scenes/car.qlm" -> "scenes/car.bak"); a file without an extension gets
// "bak" appended ("my.dir/scene" -> "my.dir/scene.bak"), so the backup is
// always in the file's own folder.
std::string SceneBackupName(std::string_view path);

// Copies the file at `path` to its backup (the backup replaced in one rename
// once the copy is complete).  True when the copy was made; false with a text
// in `error` when it could not be, and also false (error empty) when there is
// no regular file at `path` or the backup would be the file itself.  The
// backup has the file's permissions; for a path through a symbolic link it is
// made beside the file the link leads to (the file a save replaces).
bool BackUpSceneFile(const std::string& path, std::string& error);

// All bytes of a file; false with a text in `error` when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
