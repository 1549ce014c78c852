// Chunk 0x1001: the presets' bytes, and a count that does not fit its chunk.
#include <gtest/gtest.h>

#include <cstring>
#include "layoutmemo/logic/preset_chunk.h"

namespace {

using namespace layoutmemo;

qlmViewDescriptor Preset(const char* caption, float scale) {
    qlmViewDescriptor d{};
    std::memset(&d, 0xA5, sizeof(d));  // every byte travels, padding included
    std::strncpy(d.caption, caption, sizeof(d.caption));
    d.scale = scale;
    return d;
}

std::vector<uint8_t> Payload(uint32_t count, size_t presets) {
    std::vector<uint8_t> p(4 + presets * kPresetSize, 0x11);
    std::memcpy(p.data(), &count, 4);
    return p;
}

TEST(PresetChunk, KeepsEveryByteInOrder) {
    const std::vector<qlmViewDescriptor> presets = {Preset("front close", 250), Preset("top", 20)};
    const std::vector<uint8_t> chunk = EncodePresetChunk(presets);
    ASSERT_EQ(chunk.size(), 12 + 2 * kPresetSize);
    const std::vector<uint8_t> head = {0x01, 0x10, 0, 0, 0x34, 0x01, 0, 0, 2, 0, 0, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), chunk.begin()));
    EXPECT_EQ(std::memcmp(chunk.data() + 12, &presets[0], kPresetSize), 0);

    const tPresetRead read = DecodePresetChunk(std::span(chunk).subspan(8));
    EXPECT_EQ(read.consumed, 4 + 2 * kPresetSize);
    ASSERT_EQ(read.presets.size(), 2u);
    EXPECT_EQ(std::memcmp(&read.presets[1], &presets[1], kPresetSize), 0);
    EXPECT_TRUE(EncodePresetChunk({}).empty()) << "no preset, no chunk";
}

// The count is checked against the payload: whole descriptors only, never
// past the end; a count that does not fit leaves `consumed` at the count.
TEST(PresetChunk, CountIsCheckedAgainstThePayload) {
    struct {
        uint32_t count;
        size_t presets;
        size_t kept;
        size_t consumed;
    } cases[] = {
        {0, 0, 0, 4},          {2, 2, 2, 4 + 2 * kPresetSize}, {3, 2, 2, 4},  // count beyond the payload
        {0xFFFFFFFF, 1, 1, 4},                                                // a count that would overflow a size
        {1, 2, 1, 4},                                                         // bytes left over
    };
    for (const auto& c : cases) {
        const tPresetRead read = DecodePresetChunk(Payload(c.count, c.presets));
        EXPECT_EQ(read.presets.size(), c.kept) << c.count;
        EXPECT_EQ(read.consumed, c.consumed) << c.count;
    }
    std::vector<uint8_t> partial = Payload(1, 1);
    partial.pop_back();
    EXPECT_EQ(DecodePresetChunk(partial).presets.size(), 0u) << "a cut descriptor is not taken";
    EXPECT_EQ(DecodePresetChunk(std::vector<uint8_t>{1, 0}).consumed, 0u);
}

}  // namespace
