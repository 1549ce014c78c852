#include "dravel/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " \"" + path + "\": " + std::strerror(err);
    return false;
}

// Closes the descriptor when it leaves scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string GetFileBackupName(std::string_view path) { return std::string(path) + ".bak"; }

bool CreateFileBackup(const std::string& path, std::string* error) {
    Fd in;
    in.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        if (errno == ENOENT) return true;
        return Fail(error, "cannot read", path, errno);
    }
    struct stat st {};
    if (fstat(in.fd, &st) != 0) return Fail(error, "cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) return Fail(error, "cannot back up", path, EISDIR);

    const std::string backup = GetFileBackupName(path);
    std::string tmp = backup + ".XXXXXX";
    Fd out;
    out.fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (out.fd < 0) return Fail(error, "cannot create", tmp, errno);

    bool ok = true;
    int err = 0;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = read(in.fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false, err = errno;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out.fd, buf.data(), static_cast<size_t>(n))) {
            ok = false, err = errno ? errno : EIO;
            break;
        }
    }
    if (ok && fchmod(out.fd, st.st_mode & 07777) != 0) ok = false, err = errno;
    if (ok && fsync(out.fd) != 0) ok = false, err = errno;
    if (ok) {
        const int fd = out.fd;
        out.fd = -1;
        if (close(fd) != 0) ok = false, err = errno;
    }
    if (ok && rename(tmp.c_str(), backup.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        unlink(tmp.c_str());
        return Fail(error, "cannot write backup", backup, err);
    }
    return true;
}
