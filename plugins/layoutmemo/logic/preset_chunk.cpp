/*
 * Turns the preset list into chunk bytes and back, copying descriptors as raw memory, so the
 * layout of qlmViewDescriptor is the file format.
 */
#include "layoutmemo/logic/preset_chunk.h"

#include <algorithm>
#include <cstring>
#include "dravel/bytes.h"

namespace layoutmemo {

std::vector<uint8_t> EncodePresetChunk(const std::vector<qlmViewDescriptor>& presets) {
    if (presets.empty()) return {};
    ByteWriter out;
    out.WriteU32LE(CH_VIEW_PRESETS);
    // The size leaves out the 8 bytes of id and size: two presets give 4 + 304 = 308.
    out.WriteU32LE(static_cast<uint32_t>(4 + kPresetSize * presets.size()));
    out.WriteU32LE(static_cast<uint32_t>(presets.size()));
    for (const qlmViewDescriptor& d : presets) out.WriteBytes(&d, kPresetSize);
    return out.Take();
}

tPresetRead DecodePresetChunk(std::span<const uint8_t> payload) {
    tPresetRead read;
    if (payload.size() < 4) return read;
    ByteReader in(payload);
    const uint32_t count = in.ReadU32LE();
    read.count = count;
    // The division drops a partial descriptor: 400 bytes give 396 / 152 = 2. Taking the smaller of
    // this and the count also keeps a huge count from driving the allocation.
    const size_t room = (payload.size() - 4) / kPresetSize;
    const size_t n = std::min<size_t>(count, room);
    read.presets.resize(n);
    for (size_t i = 0; i < n; ++i) std::memcpy(&read.presets[i], payload.data() + 4 + i * kPresetSize, kPresetSize);
    const bool exact = n == count && payload.size() == 4 + n * kPresetSize;
    read.consumed = exact ? payload.size() : 4;
    return read;
}

}  // namespace layoutmemo
