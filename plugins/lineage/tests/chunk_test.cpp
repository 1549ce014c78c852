// Chunk 0x8020: the bytes written, and what the reader makes of damaged or
// crafted payloads.
#include <gtest/gtest.h>

#include "dravel/bytes.h"
#include "lineage/logic/link_chunk.h"
#include "lineage_support.h"

namespace lineage {
namespace {

using test::Dump;

// A payload of (parent, child) pairs; nullptr gives length 0.  `end` adds
// the two zero lengths.
std::vector<uint8_t> Payload(std::initializer_list<std::pair<const char*, const char*>> links, bool end = true) {
    ByteWriter w;
    for (const auto& [parent, child] : links) {
        // The parent comes before the child, each as a 32-bit little-endian length without a
        // terminator and then the bytes, so {"p", "c"} takes 4+1+4+1 = 10 bytes.
        for (const char* name : {parent, child}) {
            const std::string s = name ? name : "";
            w.WriteU32LE(static_cast<uint32_t>(s.size()));
            w.WriteBytes(s.data(), s.size());
        }
    }
    // Without the end mark the payload stops right after the last name, so a test can append
    // damaged bytes of its own.
    if (end) {
        w.WriteU32LE(0);
        w.WriteU32LE(0);
    }
    return w.Take();
}

// A root link is written with parent length 0; its child length, here 3 for "car", tells it from
// the end mark, where both lengths are 0.
TEST(LinkChunk, BytesAreTheLayout) {
    tLinkStore store;
    store.PushBack({"car", "wheel"});
    store.PushBack({std::nullopt, "car"});
    const std::vector<uint8_t> expected = {0x20, 0x80, 0,   0,   35,  0,   0,   0,  // id, payload 8 + (8+3+5) + (8+0+3)
                                           3,    0,    0,   0,   'c', 'a', 'r', 5, 0, 0, 0, 'w',
                                           'h',  'e',  'e', 'l', 0,   0,   0,   0, 3, 0, 0, 0,
                                           'c',  'a',  'r', 0,   0,   0,   0,   0, 0, 0, 0};
    EXPECT_EQ(EncodeLinkChunk(store), expected);
    // An empty store still gives a chunk, with the end mark as its whole payload.
    const std::vector<uint8_t> empty = {0x20, 0x80, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EncodeLinkChunk(tLinkStore{}), empty);
}

TEST(LinkChunk, ReadsBackInOrderAtTheBack) {
    tLinkStore store;
    store.PushBack({std::nullopt, "existing"});
    const auto payload = Payload({{"car", "wheel"}, {nullptr, "car"}});
    const tChunkRead read = DecodeLinkChunk(payload, store);
    EXPECT_TRUE(read.complete);
    // The count of consumed bytes takes in the 8 bytes of the end mark.
    EXPECT_EQ(read.consumed, payload.size());
    EXPECT_TRUE(read.notes.empty());
    EXPECT_EQ(Dump(store), "->existing car>wheel ->car");
}

TEST(LinkChunk, RefusesDuplicatesAndLoopsWithoutHanging) {
    tLinkStore store;
    const auto payload = Payload({{"b", "a"},
                                  {"c", "b"},
                                  {"a", "c"},  // closes a -> b -> c -> a
                                  {"x", "a"},  // a second link of a
                                  {"s", "s"},  // onto itself
                                  {"c", "d"}});
    // A refused link is skipped and reading goes on, so c>d after the three bad ones is still
    // stored, and each refusal leaves one note.
    const tChunkRead read = DecodeLinkChunk(payload, store);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.consumed, payload.size());
    EXPECT_EQ(Dump(store), "b>a c>b c>d");
    EXPECT_EQ(read.notes.size(), 3u);
    // The walk goes a, b, c and ends there, because c got no link; had a>c been stored, the chain
    // would run in a circle.
    EXPECT_FALSE(store.IsAncestor("a", tName("zz")));
}

TEST(LinkChunk, EveryLengthIsCheckedAgainstThePayload) {
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        size_t consumed;
        size_t links;
    };
    std::vector<uint8_t> huge = Payload({{"p", "c"}}, false);
    // This is 10, the end of the one whole link; the damaged cases must report it, not a place
    // inside the broken link.
    const size_t firstLink = huge.size();
    for (int b : {0xFF, 0xFF, 0xFF, 0x7F, int('x')}) huge.push_back(uint8_t(b));  // parent length beyond the chunk
    std::vector<uint8_t> cutName = Payload({{"p", "c"}, {"parent", "child"}});
    // Keeps the length 6 of "parent" but only three of its letters.
    cutName.resize(firstLink + 4 + 3);
    std::vector<uint8_t> cutLength = Payload({{"p", "c"}});
    // Leaves two of the four bytes of the end mark's first length.
    cutLength.resize(firstLink + 2);
    std::vector<uint8_t> noEnd = Payload({{"p", "c"}}, false);
    // The 300-letter name is refused but its bytes are stepped over, so p>d is the one link stored
    // and the payload is read to its end. The temporary string lives until this full expression
    // ends, after Payload has copied it.
    std::vector<uint8_t> longName = Payload({{std::string(300, 'n').c_str(), "c"}, {"p", "d"}});
    const std::vector<Case> cases = {
        {"length beyond the chunk", huge, firstLink, 1},
        {"name cut short", cutName, firstLink, 1},
        {"length cut short", cutLength, firstLink, 1},
        {"no end mark", noEnd, firstLink, 1},
        {"name longer than an object name", longName, longName.size(), 1},
        {"nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
        tLinkStore store;
        const tChunkRead read = DecodeLinkChunk(c.payload, store);
        EXPECT_EQ(read.consumed, c.consumed) << c.what;
        EXPECT_EQ(store.Count(), c.links) << c.what;
    }
}

TEST(LinkChunk, ChildlessLinkIsRefused) {
    tLinkStore store;
    // A zero child length alone is no end mark, as the parent length is 1: the link is dropped and
    // the next one read.
    const auto payload = Payload({{"p", nullptr}, {"p", "c"}});
    const tChunkRead read = DecodeLinkChunk(payload, store);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(Dump(store), "p>c");
}

}  // namespace
}  // namespace lineage
