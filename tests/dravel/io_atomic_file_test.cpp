#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "io_tempdir.h"

namespace {

namespace fs = std::filesystem;

size_t CountEntries(const std::string& folder) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) (void)entry, ++n;
    return n;
}

TEST(IoAtomicFile, ReplacesContentAndKeepsPermissions) {
    IoTempDir dir;
    const std::string path = dir.File("scene.qlm");
    IoTempDir::Write(path, "old content that is longer");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, std::string("new"), error)) << error;
    EXPECT_EQ(IoTempDir::Read(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(CountEntries(dir.Path()), 1u);  // no temporary left
}

// A name the file system takes is written whatever its length: 120
// Cyrillic letters (244 bytes with ".qlm") and names of 254 and 255 bytes.
TEST(IoAtomicFile, ANameOfAnyLengthTheFileSystemTakesIsWritten) {
    IoTempDir dir;
    std::string cyrillic;
    for (int i = 0; i < 120; ++i) cyrillic += "\xD0\x96";  // Zhe
    for (const std::string& name : {cyrillic + ".qlm", std::string(250, 'a') + ".qlm", std::string(251, 'b') + ".qlm",
                                    "\xD0\x96" + std::string(249, 'c') + ".qlm"}) {
        SCOPED_TRACE(name.size());
        const std::string path = dir.File(name);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, std::string("first"), error)) << error;
        ASSERT_TRUE(WriteFileAtomically(path, std::string("second"), error)) << error;
        EXPECT_EQ(IoTempDir::Read(path), "second");
        fs::remove(path);
        EXPECT_EQ(CountEntries(dir.Path()), 0u);  // no temporary left
    }
}

TEST(IoAtomicFile, WritingThroughALinkReplacesItsTargetAndKeepsTheLink) {
    IoTempDir dir;
    fs::create_directory(dir.File("real"));
    const std::string target = dir.File("real/car.bin");
    IoTempDir::Write(target, "old");
    const std::string link = dir.File("car.bin");
    fs::create_symlink("real/car.bin", link);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, std::string("new"), error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(IoTempDir::Read(target), "new");
    EXPECT_EQ(CountEntries(dir.File("real")), 1u);
}

TEST(IoAtomicFile, FailuresLeaveTheOldFile) {
    IoTempDir dir;
    std::string error;
    // A folder in the target's place.
    fs::create_directory(dir.File("folder"));
    EXPECT_FALSE(WriteFileAtomically(dir.File("folder"), std::string("x"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    // A folder that can't be written (as root the mode is no obstacle).
    if (::geteuid() != 0) {
        fs::create_directory(dir.File("locked"));
        const std::string path = dir.File("locked/a.bin");
        IoTempDir::Write(path, "old");
        ::chmod(dir.File("locked").c_str(), 0555);
        EXPECT_FALSE(WriteFileAtomically(path, std::string("new"), error));
        EXPECT_EQ(IoTempDir::Read(path), "old");
        ::chmod(dir.File("locked").c_str(), 0755);
    }
    // A folder that does not exist.
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/a.bin"), std::string("x"), error));
}

TEST(IoAtomicFile, AKilledWritesTemporaryIsRemovedByTheNextWriteIntoItsFolder) {
    IoTempDir dir;
    // pid 2^22+1 lies beyond the kernel's pid range, so no process owns it.
    const std::string stale = dir.File(".scene.qlm.qltmp-4194305-0badf00d");
    const std::string live = dir.File(".scene.qlm.qltmp-" + std::to_string(::getpid()) + "-12345678");
    const std::string foreign = dir.File(".scene.qlm.tmp-4194305-0badf00d");
    for (const auto& p : {stale, live, foreign}) IoTempDir::Write(p, "x");
    // A running writer holds its temporary file locked.
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(IsAtomicTemporaryName(stale));
    EXPECT_FALSE(IsAtomicTemporaryName(foreign));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("scene.qlm"), std::string("new"), error)) << error;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));     // its writer still runs
    EXPECT_TRUE(fs::exists(foreign));  // not one of ours
    ::close(held);
}

// The temporary files of ours in a folder.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (IsAtomicTemporaryName(entry.path().filename().string())) found.push_back(entry.path().string());
    return found;
}

// A write killed halfway (the file size limit stops it with SIGXFSZ) leaves
// its temporary file.  That file goes with the next write even when its
// process id has been taken by a running process since, and a file a live
// writer holds stays until that writer is killed.
TEST(IoAtomicFile, LeftOversAreToldByTheirLockNotByTheirProcessId) {
    IoTempDir dir;
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<uint8_t> big(1 << 20, 0x5A);
        std::string error;
        WriteFileAtomically(dir.File("scene.qlm"), big, error);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    std::vector<std::string> left = Temporaries(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(fs::exists(dir.File("scene.qlm")));

    // Its process id now belongs to a live process (this one).
    const std::string reused = dir.File(".scene.qlm.qltmp-" + std::to_string(::getpid()) + "-0badf00d");
    fs::rename(left[0], reused);

    // A writer that runs and holds its file locked, killed later.
    const std::string running = dir.File(".other.bin.qltmp-4194305-12345678");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(running.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        while (true) ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(answer, 'y');

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("next.bin"), std::string("new"), error)) << error;
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(running));

    ::kill(holder, SIGKILL);
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WriteFileAtomically(dir.File("next.bin"), std::string("newer"), error)) << error;
    EXPECT_FALSE(fs::exists(running));
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
    EXPECT_EQ(IoTempDir::Read(dir.File("next.bin")), "newer");
}

}  // namespace
