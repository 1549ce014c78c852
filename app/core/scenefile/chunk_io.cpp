/*
 * Frames chunks as a 4-byte id, a 4-byte payload size and the payload, all little-endian, and
 * takes such framing apart again.
 */
#include "core/scenefile/chunk_io.h"

#include <cstring>
#include <limits>

namespace qlm {

size_t tChunkWriter::Begin(DWORD id) {
    out_.WriteU32LE(id);
    const size_t at = out_.Position();
    out_.WriteU32LE(0);
    return at;
}

void tChunkWriter::End(size_t at) {
    // The size field itself does not count: with the field at 104 and the output now at 120, the
    // payload is 12 bytes.
    const size_t size = out_.Position() - (at + 4);
    if (size > std::numeric_limits<uint32_t>::max()) {
        overflow_ = true;
        return;
    }
    out_.PatchU32LE(at, uint32_t(size));
}

void tChunkWriter::String(DWORD id, std::string_view text) {
    const size_t at = Begin(id);
    out_.WriteCString(text);
    End(at);
}

bool ReadChunk(ByteReader& in, tChunkHead& head, ByteReader& payload) {
    if (in.Remaining() < kChunkHeadSize) return false;
    head.id = in.ReadU32LE();
    head.size = in.ReadU32LE();
    if (head.size > in.Remaining()) return false;
    payload = in.ReadSub(head.size);
    return true;
}

std::string ReadText(ByteReader& payload, size_t buffer) {
    const std::span<const uint8_t> bytes = payload.ReadSpan(payload.Remaining());
    const char* text = reinterpret_cast<const char*>(bytes.data());
    size_t n = bytes.empty() ? 0 : strnlen(text, bytes.size());
    // A buffer of 16 keeps at most 15 characters; a buffer of 0 means no limit.
    if (buffer > 0 && n > buffer - 1) n = buffer - 1;
    return std::string(text ? text : "", n);
}

}  // namespace qlm
