// Scene-file chunk 0x1001: the view presets, each the 152 bytes of its view
// descriptor, after a count.
//
//   u32 id 0x1001, u32 payload size (4 + 152 x count), u32 count,
//   count x qlmViewDescriptor
#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include "sdk/viewdesc.h"

namespace layoutmemo {

inline constexpr uint32_t CH_VIEW_PRESETS = 0x1001;
inline constexpr size_t kPresetSize = sizeof(qlmViewDescriptor);

// The whole chunk; empty when there is no preset.
std::vector<uint8_t> EncodePresetChunk(const std::vector<qlmViewDescriptor>& presets);

struct tPresetRead {
    std::vector<qlmViewDescriptor> presets;
    size_t consumed = 0;  // the payload size when the chunk is sound
    uint32_t count = 0;   // the count the chunk gives
};

// The presets of a payload.  The count is checked against the payload: when
// it does not say exactly how many descriptors the payload holds, the
// descriptors that lie whole in the payload (at most count) are kept and
// `consumed` covers only the count (4), so that the host, comparing it with
// the payload size, reports the damaged chunk.  Nothing is read past the
// payload.
tPresetRead DecodePresetChunk(std::span<const uint8_t> payload);

}  // namespace layoutmemo
