// Name forms, the version word, the log and file backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dravel/backup.h"
#include "dravel/log.h"
#include "dravel/names.h"
#include "dravel/paths.h"
#include "dravel/version.h"
#include "io_tempdir.h"

namespace {

// Both members are C strings, so a case cannot hold text with a NUL inside. A failed comparison is
// reported with its input and the loop goes on to the next case.
struct NameCase {
    const char* in;
    const char* out;
};

// Spaces, tabs and dots go wherever they stand, the rest stays: "1.5 Scale\t" loses the dot, the
// space and the tab and gives "15Scale", while "Weld&Merge" keeps its ampersand. A name of dots
// alone comes out empty, so callers can get an empty result from a non-empty name.
TEST(IoNames, ValidProcNameDropsBlanksAndDots) {
    const NameCase cases[] = {
        {"Move Object...", "MoveObject"},
        {"Extrude", "Extrude"},
        {" a . b ", "ab"},
        {"1.5 Scale\t", "15Scale"},
        {"", ""},
        {"...", ""},
        {"Weld&Merge", "Weld&Merge"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(GetValidProcName(c.in), c.out) << c.in;
}

TEST(IoNames, LabelsKeysAndFolders) {
    // Blanks at the ends are cut, but a tab inside becomes one space, so "a\tb" stays two words.
    const NameCase names[] = {{"  Move\n", "Move"}, {"a\tb", "a b"}, {"<separator>", "<separator>"}};
    for (const NameCase& c : names) EXPECT_EQ(GetValidName(c.in), c.out) << c.in;

    // The key form drops ampersands and whatever follows a tab, and turns a backslash into '/', so
    // a key holds no menu path separator. Both ampersands of "Save && Exit" go while the spaces
    // around them stay, which leaves two spaces in a row.
    const NameCase keys[] = {
        {"&File", "File"}, {"&Save\tCtrl+S", "Save"},  {" Tools ", "Tools"}, {"Save && Exit", "Save  Exit"},
        {"a\\b", "a/b"},   {"Import...", "Import..."},
    };
    for (const NameCase& c : keys) EXPECT_EQ(GetNameString(c.in), c.out) << c.in;

    const NameCase folders[] = {
        {"&Tools\\&Modify", "Tools\\Modify"},
        {"&View\\Tool Bars\\", "View\\Tool Bars\\"},
        {"\\\\A\\\\ \\B", "A\\B"},
        {"a/b\\c", "a/b\\c"},  // menu paths are split at '\\' only
        {"\\", ""},
        {"", ""},
    };
    for (const NameCase& c : folders) EXPECT_EQ(GetValidFolderName(c.in), c.out) << c.in;

    // Every form applied twice gives the same text (callers validate
    // already-validated prefixes).
    for (const char* s : {"&File\\Save && Exit\\", " &A \\ b\tx\\", "x..y z", "M&&M"}) {
        EXPECT_EQ(GetNameString(GetNameString(s)), GetNameString(s)) << s;
        EXPECT_EQ(GetValidFolderName(GetValidFolderName(s)), GetValidFolderName(s)) << s;
        EXPECT_EQ(GetValidName(GetValidName(s)), GetValidName(s)) << s;
        EXPECT_EQ(GetValidProcName(GetValidProcName(s)), GetValidProcName(s)) << s;
    }

    char buf[8];
    // Eight bytes hold seven characters and the terminator, and the return value counts the
    // characters without it. With a size of 0 there is no room even for the terminator, and the
    // count is 0.
    EXPECT_EQ(CopyName(buf, sizeof buf, "a long object name"), 7u);
    EXPECT_STREQ(buf, "a long ");
    EXPECT_EQ(CopyName(buf, 0, "x"), 0u);
}

// The cases fit one reading of the gate: equal high halves are enough, and otherwise the low half
// of the first word must not exceed the low half of the second.
TEST(IoVersion, EveryPluginWordPassesTheGate) {
    EXPECT_EQ(GetQLVersion(), 0x106E107Au);
    // The words with a zero high half do not match 0x106E, so they depend on the low half: 0x107A
    // equals the host's, 0x106F and 0 lie below it.
    for (DWORD word : {0x106E107Au, 0x107Au, 0x106Fu, 0u, GetQLVersion()})
        EXPECT_TRUE(IsVersionAccepted(word, GetQLVersion())) << std::hex << word;
    EXPECT_FALSE(IsVersionAccepted(0x1080u, GetQLVersion()));  // older generation, newer revision
    // The gate as stated for a tool plug-in's word.
    EXPECT_FALSE(IsVersionAccepted(0x106E107Au, 0x106F1079u));
    // The high halves differ here, 0x106E against 0x106F, and the equal low halves let the word
    // in; with 0x1079 above, the same word was one too high. In the next check the high halves
    // agree, so a low half of 0 does no harm.
    EXPECT_TRUE(IsVersionAccepted(0x106E107Au, 0x106F107Au));
    EXPECT_TRUE(IsVersionAccepted(0x106E107Au, 0x106E0000u));
}

// The log path is shared state that outlives the test, so the last step sets it to an empty text,
// which brings back the default file in the program's folder. Without that, later messages would
// go to a path in a removed folder.
TEST(IoLog, AppendsTextsAsGivenAndTruncates) {
    IoTempDir dir;
    const std::string log = dir.File("q.log");
    SetLogPath(log);
    EXPECT_EQ(GetLogPath(), log);
    EXPECT_TRUE(TruncateLog());
    EXPECT_TRUE(WriteMessage("Quillon executed "));
    // No line break is added between messages; the one in the expected text comes from the start
    // of this message.
    EXPECT_TRUE(WriteMessage("\nLocal path: "));
    EXPECT_TRUE(WriteMessage("x"));
    // A null message counts as written and adds nothing to the log.
    EXPECT_TRUE(WriteMessage(static_cast<const char*>(nullptr)));
    EXPECT_EQ(IoTempDir::Read(log), "Quillon executed \nLocal path: x");
    EXPECT_TRUE(TruncateLog());
    EXPECT_EQ(IoTempDir::Read(log), "");

    // The folders of this path do not exist and are not created for the log, so the write reports
    // failure.
    SetLogPath(dir.File("no/such/folder.log"));
    EXPECT_FALSE(WriteMessage("lost"));
    SetLogPath("");
    EXPECT_EQ(GetLogPath(), GetProgramFolder() + "Quillon.log");
}

TEST(IoBackup, KeepsACopyOfTheFileAboutToBeOverwritten) {
    IoTempDir dir;
    const std::string path = dir.File("car.3ds");
    EXPECT_EQ(GetFileBackupName(path), path + ".bak");

    EXPECT_TRUE(CreateFileBackup(path));  // nothing there: nothing to keep
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

    // The length of 11 is needed because a plain literal would end at the NUL: five bytes, the
    // NUL, five more. The copy must therefore work on bytes, not on text.
    IoTempDir::Write(path, std::string("first\0bytes", 11));
    ASSERT_TRUE(CreateFileBackup(path));
    EXPECT_EQ(IoTempDir::Read(path + ".bak"), std::string("first\0bytes", 11));
    EXPECT_EQ(IoTempDir::Read(path), std::string("first\0bytes", 11));

    // One backup is kept per file: the second call replaces "first\0bytes" with the contents at
    // that moment.
    IoTempDir::Write(path, "second");
    ASSERT_TRUE(CreateFileBackup(path));
    EXPECT_EQ(IoTempDir::Read(path + ".bak"), "second");

    // Files that differ only in their extension keep separate backups.
    IoTempDir::Write(dir.File("car.fce"), "fce");
    // The suffix is added to the full name, giving car.fce.bak, so car.3ds.bak keeps its contents.
    ASSERT_TRUE(CreateFileBackup(dir.File("car.fce")));
    EXPECT_EQ(IoTempDir::Read(path + ".bak"), "second");

    // A path without an extension backs up beside itself.
    IoTempDir::Write(dir.File("scene"), "plain");
    ASSERT_TRUE(CreateFileBackup(dir.File("scene")));
    EXPECT_EQ(IoTempDir::Read(dir.File("scene.bak")), "plain");
}

// The copy has the original's permissions, whatever an older backup had;
// through a link the file it leads to is copied, beside that file.
TEST(IoBackup, KeepsTheFilesModeAndFollowsLinks) {
    namespace fs = std::filesystem;
    IoTempDir dir;
    const std::string path = dir.File("car.fce");
    IoTempDir::Write(path, "private");
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0444)}) {
        // The mode shows up in decimal in a failure message, so 0600 reads as 384.
        SCOPED_TRACE(int(mode));
        fs::permissions(path, mode);
        ASSERT_TRUE(CreateFileBackup(path));
        EXPECT_EQ(fs::status(path + ".bak").permissions(), mode);
        // Widens the existing backup, so the next call fails the check if it merely rewrites that
        // file and keeps its mode.
        fs::permissions(path + ".bak", fs::perms(0666));
        ASSERT_TRUE(CreateFileBackup(path));
        EXPECT_EQ(fs::status(path + ".bak").permissions(), mode);
    }

    fs::create_directory(dir.File("models"));
    const std::string target = dir.File("models/real.fce");
    IoTempDir::Write(target, "linked");
    fs::permissions(target, fs::perms(0600));
    // A relative link target is resolved from the link's own folder, so this leads to the file in
    // models whatever the working folder is.
    fs::create_symlink("models/real.fce", dir.File("link.fce"));
    ASSERT_TRUE(CreateFileBackup(dir.File("link.fce")));
    EXPECT_EQ(IoTempDir::Read(target + ".bak"), "linked");
    EXPECT_EQ(fs::status(target + ".bak").permissions(), fs::perms(0600));
    // symlink_status does not follow links, so even a dangling link left under this name would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("link.fce.bak"))));
}

TEST(IoBackup, AFailedBackupLosesNothing) {
    IoTempDir dir;
    std::string error;
    std::filesystem::create_directory(dir.File("folder"));
    // A folder exists but cannot be copied as a file, unlike a missing path, which counts as
    // success.
    EXPECT_FALSE(CreateFileBackup(dir.File("folder"), error));
    EXPECT_FALSE(error.empty());

    // The backup name is taken by a folder: the copy cannot replace it.
    const std::string path = dir.File("model.mts");
    IoTempDir::Write(path, "original");
    std::filesystem::create_directory(path + ".bak");
    // Emptied so that the text checked below can only come from the next call.
    error.clear();
    EXPECT_FALSE(CreateFileBackup(path, error));
    EXPECT_NE(error.find("model.mts.bak"), std::string::npos) << error;
    EXPECT_EQ(IoTempDir::Read(path), "original");
    EXPECT_TRUE(std::filesystem::is_directory(path + ".bak"));
    // The iterator lists this folder without going into subfolders, so a leftover temporary beside
    // the model would raise the count to 4.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3u);  // folder, model.mts, model.mts.bak: no temporary left behind
}

}  // namespace
