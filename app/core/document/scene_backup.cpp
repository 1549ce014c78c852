/*
 * Copies a scene file to its .bak neighbour by reading it whole into memory and writing the bytes
 * out atomically. The link is resolved first, so the type check, the backup's name and the read
 * all concern the real file.
 */
#include "core/document/scene_backup.h"

#include <sys/stat.h>
#include <vector>
#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/paths.h"

std::string SceneBackupName(std::string_view path) { return ReplaceExtension(path, "bak"); }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    CDiskFile file(path, CDiskFile::modeRead);
    if (!file.IsOpen()) {
        error = file.GetError().empty() ? "Cannot open \"" + path + "\"." : file.GetError();
        return false;
    }
    const uint64_t length = file.GetLength();
    // Checked before the cast to size_t, which could cut a 64-bit length short where size_t has 32
    // bits.
    if (length > uint64_t(SIZE_MAX / 2)) {
        error = "\"" + path + "\" is too large.";
        return false;
    }
    bytes.resize(size_t(length));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        error = file.GetError().empty() ? "Cannot read \"" + path + "\"." : file.GetError();
        return false;
    }
    return true;
}

bool BackUpSceneFile(const std::string& linkOrFile, std::string& error) {
    error.clear();
    // A save through a symbolic link replaces the file it leads to: the
    // backup goes beside that file.
    const std::string path = AtomicWriteTarget(linkOrFile);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const std::string backup = SceneBackupName(path);
    // A scene that is itself named car.bak maps to its own name, so no copy is made.
    if (backup == path) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    return WriteFileAtomically(backup, bytes, unsigned(info.st_mode & 0777), error);
}
