#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>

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
    EXPECT_TRUE(IsAtomicTemporaryName(stale));
    EXPECT_FALSE(IsAtomicTemporaryName(foreign));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("scene.qlm"), std::string("new"), error)) << error;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));     // its writer still runs
    EXPECT_TRUE(fs::exists(foreign));  // not one of ours
}

}  // namespace
