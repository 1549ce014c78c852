/*
 * Checks path functions on plain text and on disk. The text part covers splitting, joining and
 * changing extensions with both '/' and '\\' as separators, and turning arbitrary names into a
 * single path component; what MakePathComponent yields must also pass IsSafePathComponent. The
 * disk part looks up files regardless of case in a temporary folder and compares the program's
 * folder with what the system reports.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dravel/paths.h"
#include "io_tempdir.h"

namespace {

TEST(IoPaths, SplittingAtBothSeparators) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
        const char* stem;
    };
    // The folder keeps its closing separator, so folder and name put together give the path again.
    // Only a dot inside the file name starts an extension, so "my.dir" adds none. A leading dot as
    // in ".hidden" does not count, while "name." has an empty extension and its stem loses the
    // dot.
    const Case cases[] = {
        {"C:\\cars\\car.qlm", "C:\\cars\\", "car.qlm", "qlm", "C:\\cars\\car"},
        {"/home/u/car.QLM", "/home/u/", "car.QLM", "QLM", "/home/u/car"},
        {"a/b\\c.tar.gz", "a/b\\", "c.tar.gz", "gz", "a/b\\c.tar"},
        {"C:\\my.dir\\scene", "C:\\my.dir\\", "scene", "", "C:\\my.dir\\scene"},
        {"tex/.hidden", "tex/", ".hidden", "", "tex/.hidden"},
        {"name.", "", "name.", "", "name"},
        {"folder/", "folder/", "", "", "folder/"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(GetExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(RemoveExtension(c.path), c.stem) << c.path;
    }
    EXPECT_EQ(ReplaceExtension("scene", "xyz"), "scene.xyz");
    EXPECT_EQ(ReplaceExtension("d.x\\scene.txt", "abc"), "d.x\\scene.abc");
    // An empty extension takes the dot away too.
    EXPECT_EQ(ReplaceExtension("scene.txt", ""), "scene");
    EXPECT_EQ(JoinPath("dir", "f"), "dir/f");
    // A separator of either kind at the end is reused. An empty folder adds none, since "/f" would
    // mean the root.
    EXPECT_EQ(JoinPath("dir\\", "f"), "dir\\f");
    EXPECT_EQ(JoinPath("", "f"), "f");
}

TEST(IoPaths, SafeComponentsFromNames) {
    struct Case {
        std::string name;
        std::optional<std::string> component;
    };
    // What follows the last '/', '\\' or drive colon is kept. The name is cut at a NUL before
    // that: "ab\0/../cd" gives "ab", where cutting at the separators first would give "cd". If
    // nothing usable is left, as with "dir/" or "..", there is no component at all.
    const Case cases[] = {
        {"car.tga", "car.tga"},
        {"textures\\car.tga", "car.tga"},
        {"../x", "x"},
        {"..\\..\\etc\\passwd", "passwd"},
        {"a/b", "b"},
        {"C:\\x", "x"},
        {"C:x", "x"},
        {"/abs/path.fsh", "path.fsh"},
        {std::string("ab\0/../cd", 9), "ab"},
        {"", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"C:", std::nullopt},
        {"dir/", std::nullopt},
        {"tex\\..", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakePathComponent(c.name), c.component) << c.name;
        if (c.component) {
            EXPECT_TRUE(IsSafePathComponent(*c.component));
        }
    }
    for (const char* unsafe : {"", ".", "..", "a/b", "a\\b", "C:x"})
        EXPECT_FALSE(IsSafePathComponent(unsafe)) << unsafe;
    EXPECT_FALSE(IsSafePathComponent(std::string("a\0b", 3)));

    // Here the whole name is kept and the unsuitable characters are replaced one for one: in
    // "C:\\x\n" the colon, the backslash and the line break each become '_'.
    EXPECT_EQ(SanitizePathComponent("Wheel/FL"), "Wheel_FL");
    EXPECT_EQ(SanitizePathComponent("C:\\x\n"), "C__x_");
    EXPECT_EQ(SanitizePathComponent("a/b", '/'), "a_b");  // an unsafe replacement is not used
    // Dots are not replaced, so ".." has no usable form and yields nothing.
    EXPECT_EQ(SanitizePathComponent(".."), std::nullopt);
    EXPECT_EQ(SanitizePathComponent(""), std::nullopt);
}

TEST(IoPaths, SideFilesAreFoundIgnoringCase) {
    IoTempDir dir;
    IoTempDir::Write(dir.File("Car.TGA"), "1");
    // This name and the next differ only in case, so the test needs a file system that tells them
    // apart.
    IoTempDir::Write(dir.File("both.txt"), "exact");
    IoTempDir::Write(dir.File("BOTH.TXT"), "other");
    std::filesystem::create_directory(dir.File("Sub.Dat"));

    EXPECT_EQ(FindFileNoCase(dir.Path(), "car.tga"), dir.File("Car.TGA"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "Car.TGA"), dir.File("Car.TGA"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "both.txt"), dir.File("both.txt"));  // exact name first
    // Neither file matches exactly, and 'B' (0x42) sorts before 'b' (0x62), so the choice does not
    // depend on the order in which the folder is listed.
    EXPECT_EQ(FindFileNoCase(dir.Path(), "Both.txt"), dir.File("BOTH.TXT"));  // first in byte order
    // The result carries the name as stored on disk, and the closing slash is not doubled.
    EXPECT_EQ(FindFileNoCase(dir.Path() + "/", "CAR.tga"), dir.Path() + "/Car.TGA");
    EXPECT_EQ(FindFileNoCase(dir.Path(), "sub.dat"), std::nullopt);  // a folder is not a side file
    EXPECT_EQ(FindFileNoCase(dir.Path(), "missing.tga"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.Path(), "../Car.TGA"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.File("nofolder"), "car.tga"), std::nullopt);
}

TEST(IoPaths, ProgramFolderIsTheExecutablesFolder) {
    const std::string folder = GetProgramFolder();
    // Stops the test here on an empty text, as front and back below need at least one character.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // canonical resolves the link in /proc to the real executable, so the folder is free of links
    // as well.
    EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

}  // namespace
