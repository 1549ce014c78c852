#include "dravel/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

// Temporary files are named ".<target name>.qltmp-<pid>-<8 hex digits>", the
// target name cut where the whole would pass the file system's limit.  The
// writer holds an exclusive lock on its temporary file from creating it until
// it has been renamed over the target; the kernel drops the lock when the
// writer dies.  A temporary file of ours that nobody holds locked was left by
// a killed write (a process id alone can't tell: ids are reused).
namespace {

constexpr const char* kTag = ".qltmp-";

std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof(buffer) - 1);
        if (n <= 0) return current;
        const std::string link(buffer, size_t(n));
        current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
    }
    return current;
}

// The pid in a temporary file's name, or -1 when the name is not one of ours.
long TemporaryOwner(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return -1;
    const size_t tag = name.rfind(kTag);
    if (tag == std::string::npos || tag == 0) return -1;
    const char* digits = name.c_str() + tag + std::strlen(kTag);
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (errno != 0 || end == digits || pid <= 0 || *end != '-') return -1;
    const char* hex = end + 1;
    if (std::strlen(hex) != 8) return -1;
    for (const char* c = hex; *c; ++c)
        if (!std::isxdigit(static_cast<unsigned char>(*c))) return -1;
    return pid;
}

bool ProcessIsGone(long pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// Removes one temporary file when no writer holds it.  The lock is taken
// before the name is removed, and only the file that was locked is removed.
void RemoveIfStale(const std::string& path, long owner) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened;
    bool stale = false;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            stale = true;
        else if (errno != EWOULDBLOCK && errno != EINTR)
            stale = ProcessIsGone(owner);  // no locks on this file system
    }
    struct stat named;
    if (stale && ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(path.c_str());
    ::close(fd);
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long owner = TemporaryOwner(name);
        if (owner > 0) RemoveIfStale(folder + "/" + name, owner);
    }
    ::closedir(dir);
}

// The longest name the folder's file system takes.
size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? size_t(limit) : size_t(NAME_MAX);
}

// The target's name as the temporary name holds it: cut (never inside a
// UTF-8 character) so that the temporary name fits wherever the target's
// does, whatever its length.
std::string NameForTemporary(const std::string& name, size_t fixed, size_t limit) {
    if (fixed + name.size() <= limit) return name;
    size_t keep = limit > fixed ? limit - fixed : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep);
}

// Creates a temporary file of a fresh name beside `target` (the umask applies)
// and locks it.  A cleaner of another write may have removed the name in the
// moment before the lock was taken: then a fresh one is made.
int CreateTemporary(const std::string& target, std::string& temporary) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string folder = FolderOf(target);
    const std::string owner = kTag + std::to_string(::getpid()) + "-";
    const size_t fixed = 1 + owner.size() + 8;  // the dot, the tag and pid, the 8 hex digits
    const std::string stem = folder + "/." + NameForTemporary(NameOf(target), fixed, NameLimit(folder)) + owner;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "%08x", unsigned(random()));
        temporary = stem + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fd;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The write itself; `mode` < 0 keeps the old file's permissions (the umask
// applies to a new file).
bool WriteWithMode(const std::string& path, std::span<const uint8_t> bytes, int mode, std::string& error) {
    const std::string target = ResolveTarget(path);
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        error = SystemError("Cannot replace", target);
        return false;
    }
    RemoveStaleTemporaries(FolderOf(target));

    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        error = SystemError("Cannot create a file beside", target);
        return false;
    }
    if (mode >= 0)
        ::fchmod(fd, mode_t(mode));
    else if (existed)
        ::fchmod(fd, old.st_mode & 07777);

    // The file stays open (and locked) until it has been renamed, so that no
    // other write takes it for a left-over while it is being completed.
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (!ok) error = SystemError("Cannot write", temporary);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = SystemError("Cannot flush", temporary);
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = SystemError("Cannot replace", target);
    }
    if (!ok) ::unlink(temporary.c_str());
    ::close(fd);
    return ok;
}

}  // namespace

bool IsAtomicTemporaryName(const std::string& fileName) { return TemporaryOwner(NameOf(fileName)) > 0; }

std::string AtomicWriteTarget(const std::string& path) { return ResolveTarget(path); }

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    return WriteWithMode(path, bytes, -1, error);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, unsigned mode, std::string& error) {
    return WriteWithMode(path, bytes, int(mode & 0777), error);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    return WriteFileAtomically(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}
