// The shared declarations keep the byte layouts stored in files and the profile.
#include <gtest/gtest.h>

#include <cstring>

#include "sdk/sdk.h"

// Moving, resizing or inserting a field shifts the offsets after it. The total covers the end:
// backImageScale starts at 148 and its four bytes reach 152.
TEST(SdkLayout, ViewDescriptorIs152BytesWithFixedOffsets) {
    EXPECT_EQ(sizeof(qlmViewDescriptor), 152u);
    struct Case {
        size_t actual;
        size_t expected;
    };
    // Not every field starts on a multiple of four: stateByte1 sits at 73, and backTexture follows
    // at 76.
    const Case cases[] = {
        {offsetof(qlmViewDescriptor, caption), 0},
        {offsetof(qlmViewDescriptor, viewMode), 16},
        {offsetof(qlmViewDescriptor, flags), 20},
        {offsetof(qlmViewDescriptor, backImageWidth), 24},
        {offsetof(qlmViewDescriptor, backImageHeight), 28},
        {offsetof(qlmViewDescriptor, backImageUnit), 32},
        {offsetof(qlmViewDescriptor, rect), 36},
        {offsetof(qlmViewDescriptor, scale), 52},
        {offsetof(qlmViewDescriptor, offset), 56},
        {offsetof(qlmViewDescriptor, engineState.deviceFlags), 64},
        {offsetof(qlmViewDescriptor, engineState.stateByte1), 73},
        {offsetof(qlmViewDescriptor, engineState.backTexture), 76},
        {offsetof(qlmViewDescriptor, engineState.colour0), 80},
        {offsetof(qlmViewDescriptor, engineState.colour1), 84},
        {offsetof(qlmViewDescriptor, engineState.background), 88},
        {offsetof(qlmViewDescriptor, engineState.colour2), 92},
        {offsetof(qlmViewDescriptor, engineState.cameraFrom), 96},
        {offsetof(qlmViewDescriptor, engineState.cameraAt), 108},
        {offsetof(qlmViewDescriptor, engineState.cameraUp), 120},
        {offsetof(qlmViewDescriptor, engineState.fieldOfView), 132},
        {offsetof(qlmViewDescriptor, engineState.backImageOffset), 140},
        {offsetof(qlmViewDescriptor, engineState.backImageScale), 148},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Sizes are given in pointers, not bytes, so the test holds for 32-bit and 64-bit builds: 30
// pointers are 120 or 240 bytes.
TEST(SdkLayout, ParameterBlockAndHandlerSetArePointerSized) {
    // 27 pointer-sized fields after the size word.
    EXPECT_EQ(offsetof(tProcParams, dc), sizeof(void*));
    // The lists must start on a pointer boundary.
    EXPECT_EQ(offsetof(tProcParams, procLists) % sizeof(void*), 0u);
    EXPECT_EQ(sizeof(qlmProcsSet), 30 * sizeof(void*));
    EXPECT_EQ(offsetof(qlmProcsSet, onLButtonDown), 4 * sizeof(void*));
    EXPECT_EQ(offsetof(qlmProcsSet, cursorIdle), 21 * sizeof(void*));
}

// EL_CLOSE_POST is the one list without a bit; its mask must be zero, and it is skipped before the
// other checks.
TEST(SdkEventLists, EveryListButTwentyFiveHasItsOwnBit) {
    DWORD seen = 0;
    for (int i = 0; i < EVENT_LIST_COUNT; ++i) {
        DWORD m = kEventListMask[i];
        if (i == EL_CLOSE_POST) {
            EXPECT_EQ(m, 0u);
            continue;
        }
        // Zero has to be ruled out first, because it would pass the single-bit test below.
        ASSERT_NE(m, 0u) << "list " << i;
        // m & (m - 1) clears the lowest set bit: 0x8 leaves 0, while 0xC would leave 0x8 and fail.
        EXPECT_EQ(m & (m - 1), 0u) << "list " << i << " has more than one bit";
        EXPECT_EQ(seen & m, 0u) << "list " << i << " shares its bit";
        // Gathers the bits taken so far, so a later list that reuses one is caught.
        seen |= m;
    }
    // Place bits never select a list.
    EXPECT_EQ(seen & PT_PLACE_BITS, 0u);
}

TEST(SdkResults, UpdateMaskHoldsTheSevenUpdateBits) {
    // The word plug-ins built elsewhere test against: 0x80000, 0x400, 0x200,
    // 0x100, 0x40, 0x2 and 0x1.
    EXPECT_EQ(PR_UPDATE_MASK, 0x80743u);
    // Six names give seven bits, since PR_REBUILD is 0x3.
    EXPECT_EQ(PR_UPDATE_MASK, PR_REDRAW | PR_VISIBILITY_CHANGED | PR_MARKAGE_CHANGED | PR_SELECTION_CHANGED |
                                  PR_LEVEL_CHANGED | PR_REBUILD);
}
