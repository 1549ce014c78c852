// Scene-file chunks of the effects: 0x1021 smoke machines, 0x1026
// highlights.  Both hold whole records, newest first:
//
//   smoke record:     32-byte header (id, clouds, axis x y z, size factor,
//                     lifetime, key count), u8 L, L bytes of name with its
//                     zero, key count x 32 bytes of keys
//   highlight record: u32 id, u32 key count, u8 L, L bytes of name with its
//                     zero, u32 sample, f32 size factor, key count x 20 bytes
//                     of keys (colour, opacity, rotation, expansion, position)
//
// The reader checks each record against the chunk's bytes and the record's
// limits before it keeps it; at the first record that fails it stops and
// says why in `notes`.  Records read join the front of their list.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "ambience/logic/effects.h"

namespace ambience {

inline constexpr uint32_t CH_SMOKE_MACHINES = 0x1021;
inline constexpr uint32_t CH_HIGHLIGHTS = 0x1026;

// The whole chunk (id, size, payload); empty when the list is empty.
std::vector<uint8_t> EncodeSmokeChunk(const std::list<tSmokeMachine>& list);
std::vector<uint8_t> EncodeHighlightChunk(const std::list<tHighlight>& list);

struct tChunkRead {
    size_t consumed = 0;  // payload bytes of the records kept
    size_t records = 0;
    std::vector<std::string> notes;
};

tChunkRead DecodeSmokeChunk(std::span<const uint8_t> payload, tEffects& effects);
tChunkRead DecodeHighlightChunk(std::span<const uint8_t> payload, tEffects& effects);

}  // namespace ambience
