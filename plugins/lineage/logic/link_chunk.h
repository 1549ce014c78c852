// Chunk 0x8020 of the scene file: the link store in store order.
//
//   u32 id 0x8020, u32 payload size, then per link: u32 parent length,
//   parent bytes (0 for a root link), u32 child length, child bytes; the
//   end is two zero lengths.  No terminating zeros.
//
// The reader appends the links it reads at the back of the store.  Every
// length is checked against the bytes of the chunk; a link that would give
// a child a second link, or close a loop, is refused, as is one whose name is
// longer than an object name can be.  Each refusal is described in `notes`.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "lineage/logic/link_store.h"

namespace lineage {

inline constexpr uint32_t CH_HIERARCHY_LINKS = 0x8020;
// The longest name a link may carry (an object's name buffer less its zero).
inline constexpr size_t kMaxLinkName = 255;

// The whole chunk (id, size and payload).
std::vector<uint8_t> EncodeLinkChunk(const tLinkStore& store);

struct tChunkRead {
    size_t consumed = 0;    // payload bytes taken, up to and including the end mark
    bool complete = false;  // the end mark was found within the payload
    std::vector<std::string> notes;
};

tChunkRead DecodeLinkChunk(std::span<const uint8_t> payload, tLinkStore& store);

}  // namespace lineage
