/*
 * Copies a file's current bytes to a sibling ending in .bak. The whole file is read into memory,
 * then written through WriteFileAtomically, which renames a finished temporary over any earlier
 * backup, so a failed write leaves that backup as it was.
 */
#include "dravel/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>
#include "dravel/atomic_file.h"

namespace {

bool Fail(std::string& error, const std::string& what, const std::string& path, int err) {
    error = what + " \"" + path + "\": " + std::strerror(err);
    return false;
}

// Closes the descriptor when it leaves scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

bool ReadAll(int fd, std::vector<uint8_t>& bytes) {
    uint8_t buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof(buf));
        // A signal that interrupts the read before any data arrives is no failure; the read is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

}  // namespace

std::string GetFileBackupName(std::string_view path) { return std::string(path) + ".bak"; }

bool CreateFileBackup(const std::string& linkOrFile, std::string& error) {
    // Through a symbolic link the file itself is replaced, so its copy goes
    // beside it, not beside the link.
    const std::string path = AtomicWriteTarget(linkOrFile);
    Fd in;
    in.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        // No file yet means nothing to save, so this counts as success and no backup is made.
        if (errno == ENOENT) return true;
        return Fail(error, "cannot read", path, errno);
    }
    struct stat st {};
    if (fstat(in.fd, &st) != 0) return Fail(error, "cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) return Fail(error, "cannot back up", path, EISDIR);

    std::vector<uint8_t> bytes;
    // The size is only a reservation: ReadAll goes on to end of file, so a file that has grown
    // since fstat still fits.
    bytes.reserve(size_t(st.st_size));
    if (!ReadAll(in.fd, bytes)) return Fail(error, "cannot read", path, errno);

    const std::string backup = GetFileBackupName(path);
    std::string why;
    // The backup takes the source's permission bits whatever the umask: a 0640 file gets a 0640
    // backup.
    if (!WriteFileAtomically(backup, bytes, unsigned(st.st_mode & 0777), why)) {
        error = "cannot write backup \"" + backup + "\": " + why;
        return false;
    }
    return true;
}

bool CreateFileBackup(const std::string& path) {
    std::string error;
    return CreateFileBackup(path, error);
}
