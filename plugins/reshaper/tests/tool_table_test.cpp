// The procedure table every tool plug-in answers the host from: which rows
// are offered, the folder past them, the cursor kinds and the help box.
#include <gtest/gtest.h>

#include <QObject>

#include "common/tool_table.h"
#include "support/scripted_prompts.h"

namespace {

// The cases run the shared table functions against one fixed table of five rows, four of them
// offered. OfferProcs records the module from the table's cursor set, and FillProcCursors gives
// out handles only after that, so the offer has to come first. The record outlives a single call,
// which is why the fixture forgets it around each case. Message boxes go to scripted prompts,
// which take queued answers and keep what was shown for the checks.
void DrawDot(toolcommon::tCursorCanvas& c) { c.Plot(1, 1); }
const toolcommon::tToolCursorResource kResources[] = {
    {101, 0, 0, DrawDot}, {102, 0, 0, DrawDot}, {103, 0, 0, DrawDot}, {104, 0, 0, DrawDot}};
// The 4 is the number of entries in kResources and has to follow it when a cursor is added or
// removed.
const toolcommon::tToolCursorSet kCursorSet = {kResources, 4};

constexpr toolcommon::tProcHelp kHelpA = {"A tool:", "Text of A"};

// The cases address these rows by index, so their order matters. Each row has a different cursor
// kind, the last has none, and only row 0 has help text.
const toolcommon::tToolProc kRows[] = {
    {"A", "A name", "Folder A", "Comment A", kHelpA, toolcommon::LeftCursors(101, 102, 103)},
    {"B", "B name", "Folder B", "Comment B", {}, toolcommon::RightCursors(101, 0, 103)},
    {"C", "C name", "Folder C", "Comment C", {}, toolcommon::ToolCursors(104)},
    {"D", "D name", "Folder D", "Comment D", {}, toolcommon::LeftCursorsFinishOnCtrl(101, 104)},
    {"E", "E name", "Folder E", "Comment E", {}, {}},
};
// Four of the five rows are offered.
const toolcommon::tToolTable kTable = {kRows, 5, 4, "Past", &kCursorSet};

// Each case starts with the module unrecorded and leaves it so.
class ToolTable : public ::testing::Test {
protected:
    void SetUp() override { toolcommon::ForgetToolModule(); }
    // A case that offers kTable leaves the module recorded; without this a later test would start
    // with cursors already available.
    void TearDown() override { toolcommon::ForgetToolModule(); }
};

TEST_F(ToolTable, OffersItsRowsAndAnswersThePastFolderBeyondThem) {
    EXPECT_FALSE(toolcommon::ToolModuleRecorded());
    // The result is the offered count, 4, not the 5 rows in the array. Recording the module is a
    // side effect of this call.
    EXPECT_EQ(toolcommon::OfferProcs(kTable), 4u);
    EXPECT_TRUE(toolcommon::ToolModuleRecorded());
    EXPECT_STREQ(toolcommon::ProcName(kTable, 0), "A name");
    EXPECT_STREQ(toolcommon::ProcFolder(kTable, 3), "Folder D");
    EXPECT_STREQ(toolcommon::ProcComment(kTable, 1), "Comment B");
    // Index 4 is a real row of the array but is not offered, 5 is past the array, and 0xFFFFFFFF
    // would become -1 if it were compared as a signed number.
    for (DWORD past : {4u, 5u, 0xFFFFFFFFu}) {
        EXPECT_EQ(toolcommon::ProcName(kTable, past), nullptr) << past;
        EXPECT_EQ(toolcommon::ProcComment(kTable, past), nullptr) << past;
        EXPECT_STREQ(toolcommon::ProcFolder(kTable, past), "Past") << past;
    }
}

TEST_F(ToolTable, ATableWithoutCursorsLeavesTheModuleUnrecorded) {
    const toolcommon::tToolTable bare = {kRows, 5, 5, nullptr, nullptr};
    EXPECT_EQ(toolcommon::OfferProcs(bare), 5u);
    EXPECT_FALSE(toolcommon::ToolModuleRecorded());
    // All five rows are offered here, so 5 is the first index past them, and the null folder of
    // the table comes back as it is.
    EXPECT_EQ(toolcommon::ProcFolder(bare, 5), nullptr);
}

TEST_F(ToolTable, CursorsFillTheSlotsTheirKindNames) {
    qlmProcsSet set = {};
    // Row 0 does name cursors, so the empty slot can only come from the missing record.
    toolcommon::FillProcCursors(kTable, 0, &set);
    EXPECT_EQ(set.cursorIdle, nullptr) << "nothing before the module is recorded";

    toolcommon::OfferProcs(kTable);
    const QLCursor c101 = toolcommon::LoadToolCursor(101), c102 = toolcommon::LoadToolCursor(102);
    const QLCursor c103 = toolcommon::LoadToolCursor(103), c104 = toolcommon::LoadToolCursor(104);
    // A failed load would be null and would match the slots expected to be empty, so the case
    // stops here.
    ASSERT_TRUE(c101 && c102 && c103 && c104);

    struct tCase {
        int row;
        QLCursor idle, idleShift, idleCtrl, left, leftShift, leftCtrl, right, rightShift, rightCtrl;
    };
    // In row 1 the shift id is 0 and the shift slots fall back to 101. In row 3 cursor 104 appears
    // only in the idle Ctrl slot, while the left Ctrl slot keeps 101.
    const tCase cases[] = {
        {0, c101, c102, c103, c101, c102, c103, nullptr, nullptr, nullptr},
        {1, c101, c101, c103, nullptr, nullptr, nullptr, c101, c101, c103},
        {2, c104, c104, c104, nullptr, nullptr, nullptr, c104, c104, c104},
        {3, c101, c101, c104, c101, c101, c101, nullptr, nullptr, nullptr},
        {4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const tCase& k : cases) {
        // A fresh zeroed set for each case makes an untouched slot read as null instead of keeping
        // the previous row's handle.
        qlmProcsSet s = {};
        EXPECT_EQ(toolcommon::FillProcCursors(kTable, k.row, &s), 0u);
        EXPECT_EQ(s.cursorIdle, k.idle) << k.row;
        EXPECT_EQ(s.cursorIdleShift, k.idleShift) << k.row;
        EXPECT_EQ(s.cursorIdleCtrl, k.idleCtrl) << k.row;
        EXPECT_EQ(s.cursorLeft, k.left) << k.row;
        EXPECT_EQ(s.cursorLeftShift, k.leftShift) << k.row;
        EXPECT_EQ(s.cursorLeftCtrl, k.leftCtrl) << k.row;
        EXPECT_EQ(s.cursorRight, k.right) << k.row;
        EXPECT_EQ(s.cursorRightShift, k.rightShift) << k.row;
        EXPECT_EQ(s.cursorRightCtrl, k.rightCtrl) << k.row;
    }
    EXPECT_EQ(toolcommon::FillProcCursors(kTable, 0, nullptr), 0u);
}

TEST_F(ToolTable, HelpBoxOwnedByTheMainWindowOrShownAlways) {
    qltest::ScriptedPrompts prompts;
    const toolcommon::tToolTable always = {kRows, 5, 5, nullptr, nullptr, toolcommon::tHelpBox::kShownAlways};

    // Without a main window: the owned box is not shown, the other one is.
    EXPECT_EQ(toolcommon::ShowProcHelp(kTable, 0), 0u);
    EXPECT_TRUE(prompts.messages().empty());
    prompts.answer(IDOK);
    // The box shown always returns 0 although the prompt answered IDOK; the owned box further down
    // passes the answer on.
    EXPECT_EQ(toolcommon::ShowProcHelp(always, 0), 0u);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "A tool:");
    EXPECT_EQ(prompts.messages()[0].style, MB_OK | MB_ICONINFORMATION);

    QObject window;
    prompts.backend().setMainWindow(&window);
    prompts.answer(IDOK);
    EXPECT_EQ(toolcommon::ShowProcHelp(kTable, 0), static_cast<DWORD>(IDOK));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].caption, "A tool:");

    // Rows without help and rows past the table show nothing.
    for (int row : {1, 4, 5, -1}) {
        // The main window is still set, so the silence comes from the row alone. Row 4 is offered
        // by the second table but has no help.
        EXPECT_EQ(toolcommon::ShowProcHelp(kTable, row), 0u) << row;
        EXPECT_EQ(toolcommon::ShowProcHelp(always, row), 0u) << row;
    }
    EXPECT_EQ(prompts.messages().size(), 2u);
}

}  // namespace
