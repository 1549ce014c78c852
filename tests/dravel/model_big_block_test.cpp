// Big blocks: blocks on both sides of the threshold hold every byte, and
// element tables on them keep the defaults and the copies of new T[n].
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "dravel/big_block.h"
#include "dravel/elements.h"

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
