// sPlugin: loading around uses, owned texts, handing a record over.
#include <gtest/gtest.h>

#include <string>

#include "dravel/plugin.h"
#include "dravel/state.h"
#include "dravel/undata.h"

namespace {

// Any shared library of the build serves as a module to load.
std::string ModulePath() { return std::string(QUILLON_BIN_DIR) + "/libdravel.so"; }

TEST(Plugin, DynamicPluginIsLoadedAroundEachUse) {
    sPlugin p;
    p.SetPath(ModulePath().c_str());
    p.dynamic = 1;
    ASSERT_EQ(p.Preload(1), 1);  // probing
    EXPECT_NE(p.GetProc("stdVisual"), nullptr);
    // The entry is never called, so any exported address will do; it gives Release something to
    // clear.
    p.readChunk = reinterpret_cast<tProcedure>(p.GetProc("CurrentState"));
    p.Release(0);
    EXPECT_EQ(p.module, nullptr);
    EXPECT_EQ(p.readChunk, nullptr);  // entries must be looked up again
    ASSERT_EQ(p.Preload(0), 1);
    // Uses are counted: after two Preload calls the first Release keeps the module and the second
    // unloads it.
    ASSERT_EQ(p.Preload(0), 1);  // nested use
    p.Release(0);
    EXPECT_NE(p.module, nullptr);
    p.Release(0);
    EXPECT_EQ(p.module, nullptr);
}

TEST(Plugin, StaticPluginStaysUntilForced) {
    sPlugin p;
    p.SetPath(ModulePath().c_str());
    ASSERT_EQ(p.Preload(1), 1);
    // Without the dynamic flag an ordinary release leaves the module loaded; only the argument 1
    // unloads it.
    p.Release(0);
    EXPECT_NE(p.module, nullptr);
    p.Release(1);
    EXPECT_EQ(p.module, nullptr);
    sPlugin missing;
    missing.SetPath("/nonexistent/none.qlp");
    EXPECT_EQ(missing.Preload(1), 0);
}

TEST(Plugin, OwnMovesTheRecord) {
    sPlugin a;
    a.SetPath(ModulePath().c_str());
    a.SetFilterMask("Some files (*.x)|*.x|");
    a.SetFilterExtension("x");
    a.supports = 0x3;
    a.Preload(1);
    sPlugin b;
    // The source must give up its module and texts, or both records would release the same ones
    // when destroyed.
    b.Own(a);
    EXPECT_STREQ(b.filterExtension, "x");
    EXPECT_NE(b.module, nullptr);
    EXPECT_EQ(a.module, nullptr);
    EXPECT_EQ(a.path, nullptr);
    EXPECT_EQ(b.supports, 0x3u);
}

TEST(State, MessagesAndFoldersAreBounded) {
    tState& s = CurrentState;
    std::string huge(5000, 'm');
    s.SetMessage(huge.c_str());
    EXPECT_EQ(std::string(s.GetMessageA()).size(), static_cast<size_t>(STATE_MESSAGE_SIZE - 1));
    s.SetProgramFolder("/opt/quillon");
    // A missing trailing slash is added, so a file name can be appended directly. For an overlong
    // folder the limit still holds.
    EXPECT_STREQ(s.programFolder, "/opt/quillon/");
    s.SetProgramFolder(huge.c_str());
    EXPECT_LT(std::string(s.programFolder).size(), static_cast<size_t>(STATE_FOLDER_SIZE));
    EXPECT_EQ(s.params.size, sizeof(tProcParams));
    // CurrentState is global, so the mode is kept here and put back after the checks.
    DWORD mode = s.GetMode();
    s.SetMode(MODE_SELECTED | MODE_EXTENDED);
    EXPECT_TRUE(s.IsSelectedMode() && s.IsExtendedMode() && !s.IsMultyMode());
    // Toggles the bit: MODE_SELECTED was set just above, so this call clears it.
    s.SwitchMode(MODE_SELECTED);
    EXPECT_FALSE(s.IsSelectedMode());
    s.SetMode(mode);
    s.SetAlternateMode(1);
    EXPECT_EQ(IsAlternateMode(), 1);
    s.SetAlternateMode(0);
    EXPECT_EQ(IsAlternateMode(), 0);
}

TEST(UnData, RecordsCopyTheirBytes) {
    tUnDataSet set;
    unsigned char bytes[3] = {1, 2, 3};
    // Both limits show here: the 300-character name is cut to fit with its terminator, and the
    // data is copied, so changing bytes[0] later has no effect.
    tUnrecognizedData* r = set.CreateRec(std::string(300, 'n').c_str(), 7, 9, bytes, 3);
    bytes[0] = 0;
    EXPECT_EQ(r->GetDataPtr()[0], 1);
    EXPECT_EQ(std::string(r->name).size(), static_cast<size_t>(UNDATA_NAME_SIZE - 1));
    EXPECT_EQ(r->word, 9u);
    set.CreateRec("empty", 8, 0, nullptr, 0);
    tUnDataSet copy(set);
    // Clearing the source before reading the copy shows that the copy holds records of its own.
    set.Clear();
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetRec(0)->GetSize(), 3u);
    EXPECT_EQ(copy.FindRec("empty", 8), copy.GetRec(1));
    // Name and number must both match; "empty" was stored under 8, so 9 finds nothing.
    EXPECT_EQ(copy.FindRec("empty", 9), nullptr);
    EXPECT_EQ(copy.GetRec(5), nullptr);
}

}  // namespace
