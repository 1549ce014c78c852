// Big blocks: blocks on both sides of the threshold hold every byte, room
// filled whole is in memory when it is handed out, element tables on them
// keep the defaults and the copies of new T[n], and in the sanitizer build a
// read past a big table's end is caught.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dravel/big_block.h"
#include "dravel/elements.h"
#include "dravel/table_room.h"

TEST(BigBlock, BlocksOnEitherSideOfTheThresholdHoldTheirBytes) {
    const size_t sizes[] = {
        0, 1, 4095, kBigBlockThreshold - 1, kBigBlockThreshold, kBigBlockThreshold + (size_t(6) << 20) + 5};
    std::vector<uint8_t*> blocks;
    for (size_t size : sizes) {
        auto* block = static_cast<uint8_t*>(AllocateBigBlock(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(uintptr_t(block) % 16, 0u) << size;
        for (size_t i = 0; i < size; ++i) block[i] = uint8_t(i * 7 + size);
        blocks.push_back(block);
    }
    // All live at once: no block overlaps another.
    for (size_t k = 0; k < blocks.size(); ++k) {
        const size_t size = sizes[k];
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i) wrong += blocks[k][i] != uint8_t(i * 7 + size);
        EXPECT_EQ(wrong, 0u) << size;
        FreeBigBlock(blocks[k]);
    }
    FreeBigBlock(nullptr);
    EXPECT_THROW(AllocateBigBlock(SIZE_MAX - 8), std::bad_alloc);
}

// The pages of [block, block + size) not in memory.
size_t PagesNotResident(const uint8_t* block, size_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = uintptr_t(block) / page * page, to = (uintptr_t(block) + size + page - 1) / page * page;
    std::vector<unsigned char> resident((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) return resident.size();
    size_t missing = 0;
    for (unsigned char r : resident) missing += (r & 1) == 0;
    return missing;
}

TEST(BigBlock, RoomFilledWholeIsInMemoryWhenHandedOut) {
    // One huge page's worth, and blocks faulted in by parts (a part each
    // side of a huge page's edge).
    const size_t sizes[] = {kFilledBlockThreshold, (size_t(8) << 20) + 5, (size_t(41) << 20) + 3};
    for (size_t size : sizes) {
        auto* block = static_cast<uint8_t*>(AllocateFilledBlock(size));
        EXPECT_EQ(PagesNotResident(block, size), 0u) << size;
        for (size_t i = 0; i < size; ++i) block[i] = uint8_t(i * 13 + 1);
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i) wrong += block[i] != uint8_t(i * 13 + 1);
        EXPECT_EQ(wrong, 0u) << size;
        FreeBigBlock(block);
    }
}

TEST(BigBlock, TablesOnBigBlocksKeepDefaultsAndCopies) {
    const int n = int(kBigBlockThreshold / sizeof(tFace)) * 2;
    tFaceTable faces;
    ASSERT_EQ(faces.Init(n, 0), 1);
    for (int i : {0, n / 2, n - 1}) {
        EXPECT_EQ(faces.items[i].extra, 0xFFFFFFFFu);
        EXPECT_EQ(faces.items[i].vertexIndex[2], 0);
        EXPECT_EQ(faces.items[i].flags, 0u);
    }
    for (int i = 0; i < n; ++i) faces.items[i].MakeFace(i, i + 1, i + 2);
    // Grown past a small start, copied, and put in place as a module's own new[] array.
    ASSERT_EQ(faces.Init(n + 1000, 1), 1);
    EXPECT_EQ(faces.items[n - 1].vertexIndex[0], n - 1);
    EXPECT_EQ(faces.items[n + 999].extra, 0xFFFFFFFFu);
    const tFaceTable copy(faces);
    EXPECT_EQ(copy.items[n / 2].vertexIndex[1], n / 2 + 1);
    tFaceTable small;
    for (int i = 0; i < 100; ++i) small.AddFace(i, 0, 0);
    small.Free();
    small.items = new tFace[3];
    small.count = 3;
    EXPECT_EQ(small.items[2].extra, 0xFFFFFFFFu);

    tVertexTable vertices;
    ASSERT_EQ(vertices.Init(int(kBigBlockThreshold / sizeof(tNormalVertex)) + 1, 0), 1);
    vertices.items[vertices.count - 1].position = {1, 2, 3};
    EXPECT_EQ(tVertexTable(vertices).items[vertices.count - 1].position.z, 3.0f);
    const std::unique_ptr<tNormalVertex[]> loose(new tNormalVertex[5]);
    EXPECT_EQ(loose[4].normal.x, 0.0f);
}

// Room made without defaults, on either side of the threshold: elements
// written whole into it read back whole, the table grows, copies and frees
// as one of Init's, and the elements it held before go.
TEST(BigBlock, TablesFilledWithoutDefaultsHoldWhatWasWritten) {
    for (const int n : {5, int(kBigBlockThreshold / sizeof(tFace)) + 3}) {
        SCOPED_TRACE(n);
        tFaceTable faces;
        ASSERT_EQ(faces.Init(7, 0), 1);
        ASSERT_EQ(InitForOverwrite(faces, n), 1);
        ASSERT_EQ(faces.count, n);
        for (int i = 0; i < n; ++i) (new (&faces.items[i]) tFace)->MakeFace(i, 1, 2);
        faces.items[n - 1].extra2[2] = 9;
        tFace last;
        last.MakeFace(n - 1, 1, 2);
        last.extra2[2] = 9;
        EXPECT_EQ(std::memcmp(&faces.items[n - 1], &last, sizeof last), 0);
        EXPECT_EQ(faces.items[0].extra, 0xFFFFFFFFu);
        EXPECT_EQ(faces.AddFace(3, 4, 5), n);
        const tFaceTable copy(faces);
        EXPECT_EQ(copy.items[n - 1].extra2[2], 9u);
        EXPECT_EQ(copy.items[n].vertexIndex[2], 5);
    }
    tVertexTable vertices;
    EXPECT_EQ(InitForOverwrite(vertices, -1), 0);
    ASSERT_EQ(InitForOverwrite(vertices, 0), 1);
    EXPECT_EQ(vertices.items, nullptr);
    EXPECT_EQ(vertices.count, 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The sanitizer build lets AddressSanitizer watch the bytes around big
// blocks: a read one element past a table of a few megabytes, or just
// before a block, is reported (the mapping holds room behind the table that
// would otherwise read as zeros).
TEST(BigBlockDeathTest, SanitizerSeesPastTheEndsOfABigTable) {
    if (!kAddressSanitizer) GTEST_SKIP() << "not built with AddressSanitizer";
    const int n = int(kBigBlockThreshold / sizeof(tFace)) + 10;
    EXPECT_DEATH(
        {
            tFaceTable faces;
            faces.Init(n, 0);
            volatile const DWORD* flags = &faces.items[n].flags;
            std::printf("%u\n", unsigned(*flags));
        },
        "use-after-poison");
    // A block whose end meets a huge-page boundary has a watched end too.
    const size_t exact = (size_t(8) << 20) - 16;
    for (const ptrdiff_t at : {ptrdiff_t(exact), ptrdiff_t(-1)}) {
        SCOPED_TRACE(at);
        EXPECT_DEATH(
            {
                auto* block = static_cast<volatile uint8_t*>(AllocateBigBlock(exact));
                std::printf("%u\n", unsigned(block[at]));
            },
            "use-after-poison");
    }
    // Given back, the addresses carry no poison into the next blocks.
    for (int round = 0; round < 3; ++round) {
        auto* block = static_cast<uint8_t*>(AllocateBigBlock(exact));
        std::memset(block, round, exact);
        EXPECT_EQ(block[exact - 1], round);
        FreeBigBlock(block);
    }
}
