// The smoke and highlight chunk readers of ambience.qlp under the reader
// fuzz driver.  The first byte's lowest bit picks the chunk; the rest is its
// payload.  The reader puts each record in front, so the writer here writes
// the list back to front to give the same list again.
#include <optional>

#include "ambience/logic/effect_chunks.h"
#include "reader_fuzz.h"

namespace {

struct Records {
    bool smoke = true;
    ambience::tEffects effects;
};

std::optional<Records> Read(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    Records r;
    r.smoke = (bytes[0] & 1) != 0;
    r.effects.random = [] { return 0; };
    const std::span<const uint8_t> payload = bytes.subspan(1);
    const ambience::tChunkRead read =
        r.smoke ? ambience::DecodeSmokeChunk(payload, r.effects) : ambience::DecodeHighlightChunk(payload, r.effects);
    if (read.consumed != payload.size()) return std::nullopt;
    return r;
}

template <class Record>
std::list<Record> Reversed(const std::list<Record>& list) {
    return std::list<Record>(list.rbegin(), list.rend());
}

bool Write(const Records& r, std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> chunk = r.smoke ? ambience::EncodeSmokeChunk(Reversed(r.effects.smoke))
                                               : ambience::EncodeHighlightChunk(Reversed(r.effects.highlights));
    bytes.assign(1, r.smoke ? 1 : 0);
    if (chunk.size() > 8) bytes.insert(bytes.end(), chunk.begin() + 8, chunk.end());
    return true;
}

}  // namespace

QL_READER_FUZZ(Read, Write)
