/*
 * Checks the settings store, which keeps integers, strings and byte blocks under entry names in
 * sections separated by backslashes. Where the file itself matters, a test flushes the profile,
 * copies its file and opens the copy, so that the values read back were parsed from disk. The
 * tests also fix what callers get for missing or mistyped entries and how far a deletion reaches.
 * The last two cover the default location and the report of a failed write.
 */
#include <gtest/gtest.h>

#include <QFile>
#include "platform/profile.h"
#include "support/temp_folders.h"

namespace {

using platform::Profile;

// A copy of the file opened under another name, so its values come from disk.
std::unique_ptr<Profile> reread(qltest::TempProfile& temp, const std::string& copyName) {
    // Flushing comes first because the copy is made from the file, and a write still held in
    // memory would be missing from it.
    temp.profile().Flush();
    const std::string copy = temp.path() + "." + copyName;
    // QFile::copy does not overwrite, so a file left under that name would make it fail.
    QFile::remove(QString::fromStdString(copy));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(temp.path()), QString::fromStdString(copy)));
    return std::make_unique<Profile>(copy);
}

TEST(Profile, ValuesSurviveTheFile) {
    qltest::TempProfile temp;
    Profile& p = temp.profile();
    // The pattern runs through all byte values: i * 7 is cut to eight bits, so i = 37 gives 259 -
    // 256 = 3, and the first 256 steps hit each value once. The fixed bytes then put a zero, 0xFF,
    // a newline and a backslash right at the start, where a text format is most easily upset.
    std::vector<BYTE> layout(608);
    for (size_t i = 0; i < layout.size(); ++i) layout[i] = static_cast<BYTE>(i * 7);
    layout[0] = 0x00;
    layout[1] = 0xFF;
    layout[2] = '\n';
    layout[3] = '\\';

    // The names and values hold characters that mean something in an INI file or a path: colon,
    // equals sign, semicolon, quotes, slash, percent and spaces. They have to come back unchanged.
    EXPECT_TRUE(p.WriteProfileInt("Settings\\Modes\\", "Normals: Auto", 1));
    EXPECT_TRUE(p.WriteProfileInt("Settings\\Modes\\", "Editor", -5));
    EXPECT_TRUE(p.WriteProfileInt("Plugins settings\\switchboard\\Hot Keys\\", "Active", 0x03FFFFFF));
    EXPECT_TRUE(p.WriteProfileString("Plugins settings\\sightline\\Unit0", "FullName", "Metre = 100 cm; \"m\""));
    EXPECT_TRUE(p.WriteProfileString("Plugins settings\\sightline\\Unit0", "ShortName", ""));
    EXPECT_TRUE(p.WriteProfileBinary("Settings\\Views\\", "Layout", layout.data(), layout.size()));
    // A block of no bytes is still an entry. Reading it back succeeds, unlike reading one that is
    // missing.
    EXPECT_TRUE(p.WriteProfileBinary("Settings\\Views\\", "Empty", nullptr, 0));
    EXPECT_TRUE(p.WriteProfileInt("Toolbars\\Move/Rotate 100%", "Left", 12));
    EXPECT_TRUE(p.WriteProfileString("Toolbars\\Move/Rotate 100%", "", "unnamed value"));

    auto back = reread(temp, "copy");
    EXPECT_EQ(back->GetProfileInt("Settings\\Modes\\", "Normals: Auto", 0), 1);
    EXPECT_EQ(back->GetProfileInt("Settings\\Modes", "Editor", 0), -5);  // trailing separator optional
    EXPECT_EQ(back->GetProfileInt("Plugins settings\\switchboard\\Hot Keys", "Active", 0), 0x03FFFFFF);
    EXPECT_EQ(back->GetProfileString("Plugins settings\\sightline\\Unit0", "FullName"), "Metre = 100 cm; \"m\"");
    EXPECT_EQ(back->GetProfileString("Plugins settings\\sightline\\Unit0", "ShortName", "x"), "");
    std::vector<BYTE> read;
    ASSERT_TRUE(back->GetProfileBinary("Settings\\Views\\", "Layout", read));
    EXPECT_EQ(read, layout);
    // The vector still holds the 608 bytes of the previous read, so finding it empty afterwards
    // shows that the getter replaces the contents.
    EXPECT_TRUE(back->GetProfileBinary("Settings\\Views\\", "Empty", read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(back->GetProfileInt("Toolbars\\Move/Rotate 100%\\", "Left", 0), 12);
    EXPECT_EQ(back->GetProfileString("Toolbars\\Move/Rotate 100%", ""), "unnamed value");
    // Only the backslash separates sections. The slash belongs to the name, so this is one child
    // and not a Move with a Rotate below it.
    EXPECT_EQ(back->Sections("Toolbars"), (std::vector<std::string>{"Move/Rotate 100%"}));
    EXPECT_EQ(back->Entries("Toolbars\\Move/Rotate 100%"), (std::vector<std::string>{"", "Left"}));
    EXPECT_EQ(back->Sections("Settings"), (std::vector<std::string>{"Modes", "Views"}));
}

// A wrong type is treated like a missing entry and gives the caller's default, with one exception:
// a number can be read as a string.
TEST(Profile, MissingOrMistypedValuesGiveDefaults) {
    qltest::TempProfile temp;
    Profile& p = temp.profile();
    p.WriteProfileString("S", "text", "abc");
    p.WriteProfileInt("S", "number", 42);
    p.WriteProfileBinary("S", "bytes", "\x01\x02", 2);

    // Runs the same checks on the live profile and on one read from disk, since a type could be
    // lost on the way through the file. The second pointer is released from its unique_ptr and
    // deleted at the end of its pass; the first belongs to temp.
    for (Profile* q : {&p, reread(temp, "copy").release()}) {
        SCOPED_TRACE(q == &p ? "in memory" : "from disk");
        EXPECT_EQ(q->GetProfileInt("S", "missing", 255), 255);
        EXPECT_EQ(q->GetProfileInt("Other", "number", 7), 7);
        EXPECT_EQ(q->GetProfileInt("S", "text", 7), 7);
        EXPECT_EQ(q->GetProfileInt("S", "bytes", 7), 7);
        EXPECT_EQ(q->GetProfileString("S", "missing", "dflt"), "dflt");
        EXPECT_EQ(q->GetProfileString("S", "number"), "42");
        // Starts with a byte in it, so that the check below proves a failed read clears the
        // vector.
        std::vector<BYTE> data{9};
        EXPECT_FALSE(q->GetProfileBinary("S", "text", data));
        EXPECT_TRUE(data.empty());
        EXPECT_FALSE(q->GetProfileBinary("S", "missing", data));
        if (q != &p) delete q;
    }
}

// Names that differ only in case are different entries, so the lookup in lower case misses and
// gives its default of 0.
TEST(Profile, KeysKeepTheirCase) {
    qltest::TempProfile temp;
    Profile& p = temp.profile();
    p.WriteProfileInt("Settings\\3DView\\", "Force Software", 1);
    EXPECT_EQ(p.GetProfileInt("Settings\\3DView\\", "Force Software", 0), 1);
    EXPECT_EQ(p.GetProfileInt("Settings\\3DView\\", "force software", 0), 0);
    EXPECT_EQ(p.Entries("Settings\\3DView"), (std::vector<std::string>{"Force Software"}));
}

TEST(Profile, DeletingSectionsRemovesEverythingBelow) {
    qltest::TempProfile temp;
    Profile& p = temp.profile();
    p.WriteProfileInt("Settings\\Modes\\", "Editor", 1);
    p.WriteProfileInt("Settings\\3DView\\", "Force Software", 1);
    p.WriteProfileInt("Settings", "Top", 1);
    p.WriteProfileInt("Toolbars\\Main", "Visible", 1);
    p.WriteProfileInt("Floating bars\\Side MenuBar", "Visible", 1);
    p.WriteProfileInt("Plugins settings\\announcer", "Enabled", 0);
    p.WriteProfileInt("Plugins settings\\announcer", "Other", 3);
    p.WriteProfileInt("SettingsX", "Kept", 1);  // a sibling whose name starts alike

    // Takes the section's own entry Top and the subsections Modes and 3DView with it. SettingsX
    // has to stay, so the match must end at a separator; comparing the first eight letters alone
    // would delete it too.
    p.DeleteSection("Settings");
    EXPECT_FALSE(p.HasSection("Settings"));
    EXPECT_FALSE(p.HasSection("Settings\\Modes\\"));
    EXPECT_EQ(p.GetProfileInt("Settings\\Modes\\", "Editor", 0), 0);
    EXPECT_TRUE(p.HasSection("SettingsX"));

    p.DeleteSection("Toolbars\\");
    p.WriteProfileString("Floating bars\\", nullptr, nullptr);  // null entry: the whole section
    EXPECT_FALSE(p.HasSection("Toolbars"));
    EXPECT_FALSE(p.HasSection("Floating bars"));

    p.WriteProfileString("Plugins settings\\announcer", "Enabled", nullptr);  // null value: the entry
    EXPECT_FALSE(p.HasEntry("Plugins settings\\announcer", "Enabled"));
    EXPECT_TRUE(p.HasEntry("Plugins settings\\announcer", "Other"));

    // Repeats the checks on a copy of the file, because a deletion made only in memory would bring
    // the old sections back at the next start.
    auto back = reread(temp, "copy");
    EXPECT_FALSE(back->HasSection("Settings"));
    EXPECT_EQ(back->GetProfileInt("Plugins settings\\announcer", "Other", 0), 3);

    p.Clear();
    EXPECT_FALSE(p.HasSection(""));
}

TEST(Profile, DefaultPathFollowsTheConfigFolder) {
    qltest::TempProfile temp;
    EXPECT_EQ(Profile::defaultPath(), temp.path());
    {
        // The inner block ends the profile's life before the file is looked at. Flush is not
        // called, so the value has to be on disk by the time the destructor is done.
        Profile user;
        user.WriteProfileInt("Settings\\Modes\\", "Editor", 3);
        EXPECT_EQ(user.path(), temp.path());
    }
    // Either grouping will do: the entry may stand under [Settings] with the rest of the path in
    // its key, or under a heading for the full section.
    EXPECT_TRUE(temp.contents().contains("[Settings]") || temp.contents().contains("[Settings/Modes]"));
}

// Folders cannot be created under /proc, even by root, so this path fails for any user. The
// failure is expected from Flush; the result of the write before it is not checked.
TEST(Profile, UnwritableFileIsReported) {
    Profile p("/proc/quillon-no-such-dir/Quillon.ini");
    p.WriteProfileInt("S", "k", 1);
    EXPECT_FALSE(p.Flush());
}

}  // namespace
