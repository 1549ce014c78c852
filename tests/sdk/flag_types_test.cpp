// Result words and requirement flags as distinct flag types.
#include <gtest/gtest.h>

#include <type_traits>

#include "dravel/elements.h"
#include "dravel/object.h"
#include "sdk/procparams.h"
#include "sdk/results.h"

namespace {

// These concepts turn "does this expression compile" into a true or false value, so a forbidden
// mix can be asserted below instead of breaking the build.
template <class A, class B>
concept Combines = requires(A a, B b) {
    a | b;
    a& b;
};
template <class To, class From>
concept AssignsTo = requires(To& to, From from) {
    to = from;
};
template <class A, class B>
concept Compares = requires(A a, B b) {
    a == b;
};
// Asks whether DoWhatRequire accepts the argument; only requirement flags should pass.
template <class Arg>
concept RequiresObjectWork = requires(tObject& o, Arg a) {
    o.DoWhatRequire(a);
};
// What a procedure (tProcedure) may hand back.
template <class R>
concept ProcedureReturns = std::is_convertible_v<R, std::invoke_result_t<tProcedure, tProcParams*>>;

// Each type combines with itself only.
static_assert(Combines<tResult, tResult> && Combines<tRequire, tRequire>);
// Both orders are checked, as an operator could accept the pair in one order only.
static_assert(!Combines<tResult, tRequire> && !Combines<tRequire, tResult>);
// Plain integers must not slip in as the second operand either.
static_assert(!Combines<tRequire, DWORD> && !Combines<tResult, int>);
// A requirement flag is no result: not where a result is kept, compared or
// returned, and no result is where a requirement is due.
static_assert(!std::is_convertible_v<tRequire, tResult> && !std::is_convertible_v<tResult, tRequire>);
static_assert(!AssignsTo<tResult, tRequire> && !AssignsTo<tRequire, tResult>);
static_assert(!AssignsTo<tRequire, DWORD> && !Compares<tRequire, tResult>);
// A procedure may still return a plain DWORD, but a requirement flag must not convert to what it
// returns.
static_assert(!ProcedureReturns<tRequire> && ProcedureReturns<DWORD>);
static_assert(RequiresObjectWork<tRequire>);
static_assert(!RequiresObjectWork<tResult> && !RequiresObjectWork<DWORD>);
// RequiredBy leads one way, from a result to a requirement, so it must not take a requirement.
static_assert(!std::is_invocable_v<decltype(&RequiredBy), tRequire>);
// Not a number on its own: the plug-in boundary converts explicitly.
static_assert(!std::is_convertible_v<tResult, DWORD> && !std::is_convertible_v<DWORD, tResult>);
// The flags replace DWORDs one for one, so their size has to match.
static_assert(sizeof(tResult) == sizeof(DWORD) && sizeof(tRequire) == sizeof(DWORD));

TEST(FlagTypes, OperatorsWorkBitByBit) {
    // Redraw is 0x80000 and Overlay 0x10, together 0x80010; the next checks mask out one or the
    // other.
    tResult r = tResult::Redraw | tResult::Overlay;
    EXPECT_EQ(ResultWord(r), 0x80010u);
    EXPECT_EQ(ResultWord(r & tResult::Overlay), 0x10u);
    EXPECT_EQ(ResultWord(r & ~tResult::Overlay), 0x80000u);
    EXPECT_EQ(ResultWord(r ^ tResult::Redraw), 0x10u);
    // Stop adds 0x1000, giving 0x81010. The mask of Stop and Cursor then leaves 0x1000 alone, and
    // the last XOR clears it to None.
    r |= tResult::Stop;
    EXPECT_EQ(ResultWord(r), 0x81010u);
    r &= tResult::Stop | tResult::Cursor;
    EXPECT_EQ(r, tResult::Stop);
    r ^= tResult::Stop;
    EXPECT_EQ(r, tResult::None);

    // StatusText is 0x80000000, which a signed "greater than zero" test would miss.
    EXPECT_TRUE(AnyOf(tResult::StatusText));  // the top bit counts
    EXPECT_FALSE(NoneOf(tResult::StatusText));
    EXPECT_TRUE(NoneOf(tResult::None));
    EXPECT_FALSE(AnyOf(RQ_NONE));
    // HasAny needs one common bit, not all of them: Rebuild alone matches Update or Rebuild.
    EXPECT_TRUE(HasAny(RQ_REBUILD, RQ_UPDATE | RQ_REBUILD));
    EXPECT_FALSE(HasAny(RQ_REFRESH, RQ_UPDATE | RQ_REBUILD));
    // Rebuild is two bits: either one is a part of it.
    EXPECT_TRUE(HasAny(tRequire(1), RQ_REBUILD));
}

// Words keep bits that have no name here, such as those in 0x12345678, through AsResult and back.
TEST(FlagTypes, WordsCrossTheBoundaryUnchanged) {
    for (DWORD word : {0u, 0x3u, 0x80743u, 0x20000000u, 0xFFFFFFFFu, 0x12345678u})
        EXPECT_EQ(ResultWord(AsResult(word)), word) << std::hex << word;
    // The expected values are written out as numbers, so a changed constant fails here instead of
    // changing both sides.
    const struct {
        DWORD word;
        DWORD expected;
    } words[] = {
        {PR_REBUILD, 0x3},
        {PR_UPDATE_BLOCKS, 0x4},
        {PR_REFRESH_BLOCKS, 0x8},
        {PR_OVERLAY, 0x10},
        {PR_NO_HOVER, 0x20},
        {PR_LEVEL_CHANGED, 0x40},
        {PR_EDITMODE_CHANGED, 0x80},
        {PR_SELECTION_CHANGED, 0x100},
        {PR_MARKAGE_CHANGED, 0x200},
        {PR_VISIBILITY_CHANGED, 0x400},
        {PR_MISC_CHANGED, 0x800},
        {PR_STOP, 0x1000},
        {PR_MENU_ENABLED, 0x2000},
        {PR_MENU_CHECKED, 0x4000},
        {PR_END_TOOL, 0x8000},
        {PR_DEVICE_CHANGED, 0x10000},
        {PR_RESET_3D, 0x20000},
        {PR_REDRAW_3D, 0x40000},
        {PR_REDRAW, 0x80000},
        {PR_UPDATE_MASK, 0x80743},
        {PR_VIEW_ONLY, 0x20000000},
        {PR_CURSOR, 0x40000000},
        {PR_STATUS_TEXT, 0x80000000},
    };
    for (const auto& w : words) EXPECT_EQ(w.word, w.expected) << std::hex << w.expected;
}

// Only the low block bits lead to work. UpdateMask (0x80743) holds 0x1 and 0x2 but neither 0x4 nor
// 0x8, so it asks for a rebuild alone; redraw, selection and status bits ask for nothing.
TEST(FlagTypes, ResultAsksForTheBlockWorkOfItsBlockBits) {
    const struct {
        tResult result;
        tRequire required;
    } rows[] = {
        {tResult::None, RQ_NONE},
        {tResult::Rebuild, RQ_REBUILD},
        {tResult::UpdateBlocks | tResult::RefreshBlocks, RQ_UPDATE | RQ_REFRESH},
        {tResult::UpdateMask, RQ_REBUILD},
        {tResult::Redraw | tResult::SelectionChanged | tResult::StatusText, RQ_NONE},
        {AsResult(0xFFFFFFFF), RQ_REBUILD | RQ_UPDATE | RQ_REFRESH},
    };
    // Compared as plain bits, so a missing or an extra flag fails alike.
    for (const auto& row : rows) EXPECT_EQ(FlagBits(RequiredBy(row.result)), FlagBits(row.required));
}

}  // namespace
