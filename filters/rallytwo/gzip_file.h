// The model and companion files are single gzip streams.  Reading goes
// through zlib's gzip file functions (which also pass a file that is not
// compressed through as it is); writing compresses in memory, so that the
// file itself is replaced in one step.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rallytwo {

enum class GzipRead { Ok, CannotOpen, Damaged };

// The whole uncompressed content, read in pieces of 16 384 bytes.  Damaged
// with `error` for a stream that ends early or fails its check.
GzipRead ReadGzipFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// One gzip stream of the bytes at compression level 7.
bool GzipBytes(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

}  // namespace rallytwo
