/*
 * Replaces a file by way of a temporary one in the same directory, so that the final rename stays
 * within one file system and swaps the name in a single step. The order is fixed: create, copy the
 * permissions, write, flush, close, rename. The first step to fail sets the error text, and the
 * later ones are skipped except for closing and removing the temporary file.
 */
#include "core/scenefile/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace qlm {

namespace {

std::string SystemError(const char* what, const std::string& path) {
    // Reads errno, so it must run before another system call can change it.
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

// Creates a temporary file of a fresh name beside `path` (the umask applies).
int CreateTemporary(const std::string& path, std::string& temporary) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof(suffix), ".tmp%08x", unsigned(random()));
        temporary = path + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other failures return -1 with errno kept
        // for the message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked, so the loop goes on from there.
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        error = SystemError("Cannot create a file beside", path);
        return false;
    }
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    bool ok = WriteAll(fd, bytes);
    if (!ok) error = SystemError("Cannot write", temporary);
    // Flushing must come before the rename, or a crash could leave the new name on incomplete
    // data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = SystemError("Cannot flush", temporary);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("Cannot close", temporary);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError("Cannot replace", path);
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace qlm
