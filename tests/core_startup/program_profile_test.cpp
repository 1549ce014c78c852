// The program's profile entries: the list holds each of the program's own
// values once, where the program has always kept it and with its default,
// and every entry reads and writes through the profile file.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/program_profile.h"
#include "platform/profile.h"
#include "support/temp_folders.h"

namespace {

using qlm::tProfileEntry;
using qlm::tProfileType;

// One expected row of the profile list. Only the field that belongs to the type is compared:
// intDefault for Int, binarySize for Binary. The other one is a filler 0 in the table, and a
// String is checked for an empty default text instead.
struct Expected {
    const char* section;
    const char* key;
    tProfileType type;
    int intDefault;
    size_t binarySize;
};

// The program's profile values: the main frame's (views layout, 3D view,
// modes), the material view's, the main window's placement and the kept
// scene of a session that ended unsaved.
const Expected kExpected[] = {
    {"Settings\\3DView\\", "Force Software", tProfileType::Int, 0, 0},
    {"Settings\\Views\\", "Layout", tProfileType::Binary, 0, 608},
    {"Settings\\Views\\", "Material Editor", tProfileType::Binary, 0, 152},
    {"Settings\\Modes\\", "Editor", tProfileType::Int, 0, 0},
    {"Settings\\Modes\\", "Normals: Auto", tProfileType::Int, 0, 0},
    {"Settings\\Modes\\", "Normals: Extended", tProfileType::Int, 1, 0},
    {"Settings\\Session\\", "Kept Scene", tProfileType::String, 0, 0},
    {"Main Window", "Left", tProfileType::Int, 0, 0},
    {"Main Window", "Top", tProfileType::Int, 0, 0},
    {"Main Window", "Width", tProfileType::Int, 0, 0},
    {"Main Window", "Height", tProfileType::Int, 0, 0},
    {"Main Window", "Maximized", tProfileType::Int, 1, 0},
};

// Joins section and key into one name, used both to find duplicates and to label failures. The key
// alone would not do, as it identifies a value only within its section.
std::string Name(const tProfileEntry& e) { return std::string(e.section) + "|" + e.key; }

TEST(ProgramProfile, TheListHoldsEachOfTheProgramsValuesOnceWithItsPlaceTypeAndDefault) {
    const auto entries = qlm::ProgramProfileEntries();
    // Three checks together make the list equal the table in any order: the same size, no name
    // twice, and each expected row found. A new program value therefore needs a row in kExpected
    // as well.
    ASSERT_EQ(entries.size(), std::size(kExpected));
    std::set<std::string> names;
    for (const tProfileEntry& e : entries) EXPECT_TRUE(names.insert(Name(e)).second) << Name(e);
    for (const Expected& x : kExpected) {
        SCOPED_TRACE(std::string(x.section) + "|" + x.key);
        // Points into entries, which stays alive for the whole test. Null after the loop means
        // that no entry has this section and key.
        const tProfileEntry* found = nullptr;
        for (const tProfileEntry& e : entries)
            if (std::strcmp(e.section, x.section) == 0 && std::strcmp(e.key, x.key) == 0) found = &e;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->type, x.type);
        if (x.type == tProfileType::Int) {
            EXPECT_EQ(found->intDefault, x.intDefault);
        } else if (x.type == tProfileType::String) {
            EXPECT_STREQ(found->textDefault, "");
        } else {
            EXPECT_EQ(found->binarySize, x.binarySize);
        }
    }
}

TEST(ProgramProfile, MissingEntriesReadTheirDefaults) {
    qltest::TempProfile temp;
    const platform::Profile& profile = temp.profile();
    for (const tProfileEntry& e : qlm::ProgramProfileEntries()) {
        SCOPED_TRACE(Name(e));
        EXPECT_FALSE(qlm::HasProfileEntry(profile, e));
        // Filled beforehand so that the check for an empty vector proves the failed read cleared
        // it, not that it was empty from the start.
        std::vector<BYTE> data{1, 2, 3};
        switch (e.type) {
            case tProfileType::Int: EXPECT_EQ(qlm::ReadProfileInt(profile, e), e.intDefault); break;
            case tProfileType::String: EXPECT_EQ(qlm::ReadProfileString(profile, e), e.textDefault); break;
            case tProfileType::Binary:
                EXPECT_FALSE(qlm::ReadProfileBinary(profile, e, data));
                EXPECT_TRUE(data.empty());
                break;
        }
    }
}

// Each entry written through the list is in the file under its section and
// key, reads back through the list from a fresh profile on the same file,
// and goes again when deleted.
TEST(ProgramProfile, EveryEntryIsWrittenUnderItsSectionAndKeyAndReadsBack) {
    qltest::TempProfile temp;
    const auto entries = qlm::ProgramProfileEntries();
    int n = 0;
    for (const tProfileEntry& e : entries) {
        ++n;
        switch (e.type) {
            // Each entry gets its own value from its position, 1001 for the first, 1002 for the
            // second and so on. Two entries that shared a place would overwrite each other and
            // show up, and none of these numbers equals a default of 0 or 1.
            case tProfileType::Int: qlm::WriteProfileInt(temp.profile(), e, 1000 + n); break;
            case tProfileType::String:
                qlm::WriteProfileString(temp.profile(), e, "/tmp/scene " + std::to_string(n));
                break;
            case tProfileType::Binary: {
                const std::vector<BYTE> bytes(e.binarySize, static_cast<BYTE>(n));
                // The call takes no length, so the buffer must hold at least binarySize bytes of
                // the entry.
                qlm::WriteProfileBinary(temp.profile(), e, bytes.data());
                break;
            }
        }
    }
    // The second profile below is opened on the same path, so the values have to be in the file
    // before it is constructed.
    ASSERT_TRUE(temp.profile().Flush());
    platform::Profile reopened(temp.path());
    // Counting restarts so that walking the entries in the same order yields the same number for
    // each as when it was written.
    n = 0;
    for (const tProfileEntry& e : entries) {
        ++n;
        SCOPED_TRACE(Name(e));
        ASSERT_TRUE(reopened.HasEntry(e.section, e.key));
        std::vector<BYTE> data;
        switch (e.type) {
            case tProfileType::Int:
                // Read directly by section and key first, which proves where the value is stored;
                // the read through the entry follows. The fallback of -1 cannot be mistaken for a
                // written value.
                EXPECT_EQ(reopened.GetProfileInt(e.section, e.key, -1), 1000 + n);
                EXPECT_EQ(qlm::ReadProfileInt(reopened, e), 1000 + n);
                break;
            case tProfileType::String:
                EXPECT_EQ(reopened.GetProfileString(e.section, e.key), "/tmp/scene " + std::to_string(n));
                EXPECT_EQ(qlm::ReadProfileString(reopened, e), "/tmp/scene " + std::to_string(n));
                break;
            case tProfileType::Binary:
                ASSERT_TRUE(reopened.GetProfileBinary(e.section, e.key, data));
                EXPECT_EQ(data, std::vector<BYTE>(e.binarySize, static_cast<BYTE>(n)));
                EXPECT_TRUE(qlm::ReadProfileBinary(reopened, e, data));
                EXPECT_EQ(data.size(), e.binarySize);
                break;
        }
        // Deleting comes last in each round because the reads above need the entry. It touches
        // only this one, so the entries still to come are found as written.
        qlm::DeleteProfileEntry(reopened, e);
        EXPECT_FALSE(qlm::HasProfileEntry(reopened, e));
    }
}

TEST(ProgramProfile, ABinaryEntryOfAnotherSizeReadsAsMissing) {
    qltest::TempProfile temp;
    for (const tProfileEntry& e : qlm::ProgramProfileEntries()) {
        if (e.type != tProfileType::Binary) continue;
        SCOPED_TRACE(Name(e));
        // The sizes lie just around the only accepted one: for an entry of 152 bytes they are 0,
        // 151 and 153. A stored block must match exactly; a longer one is not cut and a shorter
        // one is not padded.
        for (const size_t size : {size_t(0), e.binarySize - 1, e.binarySize + 1}) {
            const std::vector<BYTE> bytes(size, 7);
            // Written through the profile itself, because the entry's own write function has no
            // size parameter and could not store a block of the wrong length.
            temp.profile().WriteProfileBinary(e.section, e.key, bytes.data(), bytes.size());
            std::vector<BYTE> data{1};
            EXPECT_FALSE(qlm::ReadProfileBinary(temp.profile(), e, data)) << size;
            EXPECT_TRUE(data.empty());
        }
    }
}

}  // namespace
