// The readers' list arena: lists hold their arena, so none outlives its room
// and none gives its room back after the arena's blocks are gone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

#include "dravel/big_block.h"
#include "filtercommon/list_arena.h"

namespace {

using filterkit::List;
using filterkit::ListAllocator;
using filterkit::ListArena;

TEST(ListArena, ListsKeepTheirArenaUntilTheLastOneGoes) {
    constexpr size_t kBig = size_t(1) << 20;  // 4 MiB of numbers: a mapped block
    std::optional<List<uint32_t>> kept;
    {
        auto arena = std::make_shared<ListArena>();
        List<uint32_t> small{ListAllocator<uint32_t>(arena)}, big{ListAllocator<uint32_t>(arena)};
        small.assign(100, 7);
        big.resize(kBig);
        for (size_t i = 0; i < kBig; ++i) big[i] = uint32_t(i);
        kept.emplace(std::move(big));
        // The arena's handle and the small list go first, in either order.
    }
    size_t wrong = 0;
    for (size_t i = 0; i < kBig; ++i) wrong += (*kept)[i] != uint32_t(i);
    EXPECT_EQ(wrong, 0u);
    kept.reset();
    // The room the blocks had is clean for what is mapped next: a list
    // that gave its room back after its arena went would leave it marked
    // (a sanitized build then stops at the first write).
    for (int round = 0; round < 3; ++round) {
        void* block = AllocateFilledBlock(kBig * 4);
        std::memset(block, round, kBig * 4);
        FreeBigBlock(block);
    }
}

}  // namespace
