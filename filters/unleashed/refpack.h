// RefPack, the LZ77 packing of the game's files: a five-byte header (pack
// code 0x10 0xFB, the unpacked size as a 24-bit big-endian number) and a
// stream of commands, each copying literal bytes from the stream and/or
// bytes already unpacked from some distance back (byte by byte forward, so
// an overlapping copy repeats bytes).
//
// Every copy is bounded by the size the header states and by the stream
// left: a stream that would write past the stated size, copy from before
// the start, end inside a command or stop short of the stated size is
// refused.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace refpack {

constexpr uint8_t kPackCode0 = 0x10;
constexpr uint8_t kPackCode1 = 0xFB;
constexpr size_t kHeaderSize = 5;

// True when the bytes begin with the pack code.
bool IsPacked(std::span<const uint8_t> bytes);

// The unpacked image (`file`), or why the stream was refused.
using UnpackResult = filterkit::ReadResult<std::vector<uint8_t>>;

// The unpacked image of a whole packed file (header included).
UnpackResult Unpack(std::span<const uint8_t> packed);

}  // namespace refpack
