// Chunk framing on top of the bounded byte reader and writer.
#pragma once
#include <string>
#include <string_view>
#include "core/scenefile/format.h"
#include "dravel/bytes.h"

namespace qlm {

// Writes chunks whose size is patched in once the payload is written.
// A payload beyond 4 GiB cannot be framed: the writer then reports overflow.
class tChunkWriter {
public:
    explicit tChunkWriter(ByteWriter& out) : out_(out) {}
    ByteWriter& Out() { return out_; }
    bool Overflowed() const { return overflow_; }

    // Writes the id and a size of 0; returns where the size goes.
    size_t Begin(DWORD id);
    // Patches the size of the chunk begun at `at`.
    void End(size_t at);
    // A whole string chunk: the characters and one NUL.
    void String(DWORD id, std::string_view text);

private:
    ByteWriter& out_;
    bool overflow_ = false;
};

// A chunk framing read from a stream.
struct tChunkHead {
    DWORD id = 0;
    DWORD size = 0;
};

// Reads the next framing and gives a reader over its payload (the outer
// reader moves past it).  False when fewer than 8 bytes remain or the
// payload reaches beyond the stream.
bool ReadChunk(ByteReader& in, tChunkHead& head, ByteReader& payload);

// The text of a string chunk: its bytes up to the first NUL, cut to fit a
// buffer of `buffer` bytes (terminator included).
std::string ReadText(ByteReader& payload, size_t buffer);

}  // namespace qlm
